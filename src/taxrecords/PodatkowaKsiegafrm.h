// The window TPodatkowaKsiega, caption "Talvena - Podatkowa Księga Przychodów i
// Rozchodów": the entries of the revenue and expense book of a month or a year, the entry
// editor started from it to add an entry or look at one, the printout of a whole year in
// the standard or the A4 layout through the main window's report object, the book of the
// chosen year or month as a JPK_PKPIR file, and on a second tab the stocktakings (spis z
// natury) that file takes: dated records added and deleted there.
#pragma once

#include "Okres.h"
#include "Query.h"
#include "Rekordy.h"
#include "ModuleWindow.h"
#include "Sasiad.h"

#include <memory>

class DataGrid;
class Database;
class Dialogs;
class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class QLabel;
class QMenu;
class QPushButton;
class Raport;
class TPodatkowaKsiega_Edycja;

class TPodatkowaKsiega : public ModuleWindow
{
    Q_OBJECT
public:
    // sciezka_dane: the data folder with its trailing separator (the templates);
    // frxReport1: the main window's report object, which prints the book.
    TPodatkowaKsiega(Database &db, Dialogs &dialogs, const QString &sciezka_dane,
                     Raport *frxReport1, QWidget *parent = nullptr);

    // Peers, each made when first used.
    void polacz(Sasiad<TPodatkowaKsiega_Edycja> edycja) { m_edycja = std::move(edycja); }

    // Controls
    QComboBox *ComboBox1 = nullptr; // "rok:"
    QComboBox *ComboBox2 = nullptr; // "miesiąc:"
    QPushButton *Button1 = nullptr; // "ustaw"
    QPushButton *Button2 = nullptr; // "dodaj nowy wpis do Księgi"
    DataGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *podgladedycjaWpisuKsiegi1 = nullptr; // "podgląd/edycja Wpisu Księgi"
    QLabel *Label4 = nullptr; // row count
    QComboBox *ComboBox3 = nullptr; // "Wybierz rodzaj Księgi:"
    QPushButton *Button3 = nullptr; // "podgląd/wydruk"
    // Menu "&Narzędzia": "Eksportuj Księgę do pliku JPK_PKPIR…" (the period of the filter).
    QAction *EksportJpk1 = nullptr;
    Query ADOQuery1; // the list, data set "KsiegaPodatkowa"

    // The tab "Spisy z natury": every stocktaking by date, and a new one's date, kind and
    // value.
    QTabWidget *PageControl1 = nullptr;
    DataGrid *DBGrid2 = nullptr;
    Query ADOQuery2;
    QDateEdit *DateTimePicker1 = nullptr; // "Data spisu:"
    QComboBox *ComboBox4 = nullptr;       // "Rodzaj spisu:"
    QLineEdit *Edit1 = nullptr;           // "Wartość spisu:", an amount
    QPushButton *Button4 = nullptr;       // "dodaj spis"
    QPushButton *Button5 = nullptr;       // "usuń spis"

    // Handlers
    void Button1Click(); // "ustaw"
    void Button2Click(); // new entry
    void podgladedycjaWpisuKsiegi1Click();
    void Button3Click(); // print the year
    void EksportJpk1Click();
    void Button4Click(); // add the stocktaking
    void Button5Click(); // delete the stocktaking of the current row
    void ComboBox4Change(); // a kind proposes its date


protected:
    void FormShow() override;
    void FormHide() override;

private:
    void FormCreate();
    QWidget *utworzSpisy();
    void otworzSpisy();

    Database &m_db;
    std::unique_ptr<Rekordy> m_rekordy;
    Dialogs &m_dialogs;
    QString m_sciezka_dane;
    Raport *m_raport;
    Sasiad<TPodatkowaKsiega_Edycja> m_edycja;
};
