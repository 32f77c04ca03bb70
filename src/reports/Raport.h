// A report object: loads a template, takes data sets and variables, then shows the
// preview (or the designer while design mode is on).
#pragma once

#include <QObject>
#include <QString>

class Database;
class Query;
class QWidget;

class Raport : public QObject
{
    Q_OBJECT
public:
    // zEdycjaSzablonu: the preview also offers loading, saving and editing a template.
    Raport(Database *db, bool zEdycjaSzablonu, QObject *parent = nullptr);
    ~Raport() override;

    // The switch "Pracuj z wydrukami w trybie projektowania.": read by every print.
    static void setDesignMode(bool on);
    static bool designMode();

private:
    Database *m_db;
    bool m_zEdycja;
};
