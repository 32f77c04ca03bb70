// The dialog TZmianaStanuMag, caption "Talvena - Zmiana stanu magazynowego": sets an item's
// stock level to a counted value (the level is replaced, not adjusted) and says so through
// the change service, which refreshes the warehouse list.
#pragma once

#include "Rekordy.h"
#include "ModuleWindow.h"

#include <memory>

class Database;
class Dialogs;
class QLabel;
class QLineEdit;
class QPushButton;
class Zmiany;

class TZmianaStanuMag : public ModuleWindow
{
    Q_OBJECT
public:
    TZmianaStanuMag(Database &db, Dialogs &dialogs, QWidget *parent = nullptr);

    // The change service, given once after all windows exist.
    void polacz(Zmiany *zmiany) { m_zmiany = zmiany; }

    // Shows the dialog on an item: its identifier, name, unit and current level; the input
    // starts at the current level.
    void pokaz(qint64 id_towaru, const QString &nazwa, const QString &jednostka, const QString &stan);

    QLabel *LabelId = nullptr;
    QLabel *LabelNazwa = nullptr;
    QLabel *LabelJednostka = nullptr;
    QLabel *LabelStan = nullptr;
    QLineEdit *Edit1 = nullptr;      // the new level
    QLabel *LabelJednostka2 = nullptr; // the unit after the input
    QPushButton *Button1 = nullptr;  // "zmień stan"
    QPushButton *Button2 = nullptr;  // "anuluj"

    void Button1Click();

private:
    std::unique_ptr<Rekordy> m_rekordy;
    Dialogs &m_dialogs;
    Zmiany *m_zmiany = nullptr;
    QString m_nazwa; // the item's name and its level as shown
    QString m_stan;
    qint64 m_id = 0;
};
