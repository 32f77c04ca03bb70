// The data export window TExportDanych, caption "Talvena - Export danych z bazy": writes
// the contractors, or the goods with their stock, to a CSV file with the columns the user
// ticks. Each of its two pages is a three-step form: columns, file, export.
#pragma once

#include "Rekordy.h"
#include "ModuleWindow.h"

#include <QList>

#include <memory>

class Database;
class Dialogs;
class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
namespace EksportCsv { struct Kolumna; }

class TExportDanych : public ModuleWindow
{
    Q_OBJECT
public:
    TExportDanych(Database &db, Dialogs &dialogs, QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;

    // "Eksport danych kontrahentów"; the boxes in the file's column order.
    QList<QCheckBox *> KontrahenciPola;
    QLineEdit *Edit1 = nullptr; // target file
    QPushButton *Button1 = nullptr; // "..."
    QPushButton *Button2 = nullptr; // export
    QProgressBar *ProgressBar1 = nullptr;

    // "Eksport danych towarów i stanów magazynowych"; the boxes in the file's column order.
    QList<QCheckBox *> TowaryPola;
    QLineEdit *Edit2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QProgressBar *ProgressBar2 = nullptr;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    static inline const QString kBrakPliku = QStringLiteral("nie wybrano pliku docelowego...");

private:
    struct Strona
    {
        QList<QCheckBox *> *pola;
        QLineEdit *plik;
        QPushButton *eksport;
        QProgressBar *postep;
    };

    QWidget *utworzStrone(const QStringList &etykiety, const QList<int> &kolejnoscNaEkranie,
                          Strona strona, QPushButton *&wybor);
    void wybierzPlik(QLineEdit *plik, const QString &nazwa);
    void eksportuj(const Strona &strona, const QList<EksportCsv::Kolumna> &kolumny,
                   Rekordy::Eksport eksport);

    std::unique_ptr<Rekordy> m_rekordy;
    Dialogs &m_dialogs;
};
