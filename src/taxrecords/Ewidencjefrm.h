// The window TEwidencje, caption "Talvena - Ewidencje i Raporty": builds the VAT register
// of sales or of purchases of one month or a whole year from the invoices marked for it
// into the connection's temporary table Ewidencja_Vat (the last build of this program),
// shows it and prints it through its own report object. Its second page, "JPK_V7M", shows
// a month's declaration positions and row counts as the file will have them ("przygotuj")
// and then writes the file ("Eksportuj JPK_V7M…"); the files kept of the month are listed.
#pragma once

#include "Query.h"
#include "Rekordy.h"
#include "ModuleWindow.h"

#include <QDate>

#include <functional>
#include <memory>

class DataGrid;
class Database;
class Dialogs;
class QLineEdit;
class QTableWidget;
namespace JpkV7m {
struct Plik;
}
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class Raport;
class ReportService;

class TEwidencje : public ModuleWindow
{
    Q_OBJECT
public:
    // sciezka_dane: the data folder with its trailing separator (the templates).
    TEwidencje(Database &db, Dialogs &dialogs, ReportService &raporty, const QString &sciezka_dane,
               QWidget *parent = nullptr);
    ~TEwidencje() override;

    // Its own report object: the preview also loads, saves and edits templates.
    Raport *RaportEwidencji = nullptr;

    // State: the kind chosen at the last build ("dla sprzedaży", "dla zakupów"), "brak"
    // before the first one.
    QString rodzaj_ewidencji = QStringLiteral("brak");

    // Controls
    QComboBox *ComboBox1 = nullptr; // "rok:"
    QComboBox *ComboBox2 = nullptr; // "miesiąc:"
    QComboBox *ComboBox3 = nullptr; // "rodzaj:"
    QPushButton *Button1 = nullptr; // "przygotuj"
    DataGrid *DBGrid1 = nullptr;
    QLabel *Label5 = nullptr; // row count
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *Button2 = nullptr; // "podgląd/wydruk ewidencji"
    Query ADOQuery1; // the register data set "Ewidencja"

    // The page "JPK_V7M".
    QComboBox *ComboBoxJpkRok = nullptr;
    QComboBox *ComboBoxJpkMiesiac = nullptr; // the twelve months
    QLineEdit *EditP39 = nullptr;            // the surplus from the month before, whole złote
    QLabel *LabelP39 = nullptr;              // where P_39 came from
    QPushButton *ButtonJpkPrzygotuj = nullptr; // "przygotuj"
    QTableWidget *TabelaDeklaracji = nullptr;  // the positions: "Pozycja", "Kwota (zł)"
    QLabel *LabelJpk = nullptr;                // purpose, row counts, control sums
    QLabel *LabelJpkPliki = nullptr;           // the month's kept files
    QPushButton *ButtonJpkEksport = nullptr;   // "Eksportuj JPK_V7M…"
    void ButtonJpkPrzygotujClick();
    void ButtonJpkEksportClick();

    // Month number "01".."12" to its name; any other text gives an empty name.
    static QString zamien_miesiac(const QString &miesiac);

    // Handlers
    void Button1Click(); // build
    void Button2Click(); // print
    void ADOQuery1AfterOpen();

protected:
    void FormShow() override;
    void FormHide() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void otworzEwidencje();

    void JpkMiesiacZmieniony();
    void pokazPlikiMiesiaca();

    Database &m_db;
    std::unique_ptr<Rekordy> m_rekordy;
    Dialogs &m_dialogs;
    QString m_sciezka_dane;
    // The month's document as "przygotuj" made it; "Eksportuj JPK_V7M…" writes it.
    std::unique_ptr<JpkV7m::Plik> m_jpk;
    // The period of the last build: the "miesiąc:" choice and the year, which name it on
    // the printout as the kind does.
    QString m_miesiac_ewidencji;
    QString m_rok_ewidencji;
    bool m_budowa = false;
};
