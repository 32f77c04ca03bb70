// The window TEwidencje, caption "Talvena - Ewidencje i Raporty": builds the VAT register
// of sales or of purchases of one month or a whole year from the invoices marked for it
// into the connection's temporary table Ewidencja_Vat (the last build of this program),
// shows it and prints it through its own report object.
#pragma once

#include "Query.h"
#include "ModuleWindow.h"

#include <QDate>

#include <functional>

class DataGrid;
class Database;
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
    TEwidencje(Database &db, ReportService &raporty, const QString &sciezka_dane,
               QWidget *parent = nullptr);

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

    Database &m_db;
    QString m_sciezka_dane;
    // The period of the last build: the "miesiąc:" choice and the year, which name it on
    // the printout as the kind does.
    QString m_miesiac_ewidencji;
    QString m_rok_ewidencji;
    bool m_budowa = false;
};
