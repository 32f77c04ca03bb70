// The invoice list window TListaFaktur, caption "Talvena - Lista Faktur": at most 1000
// invoice headers with their totals, a search in the number, the seller, the buyer or the
// KSeF number, a
// simple filter (year, month, kind, paid), sorting by a column, the unpaid rows in colour
// and the book and VAT register marks. From it invoices are started, opened, printed,
// marked as paid and deleted. Its size goes to the configuration file, its columns to
// "tabela_faktur.dat".
#pragma once

#include "Query.h"
#include "ModuleWindow.h"
#include "Sasiad.h"
#include "Rekordy.h"

#include <functional>
#include <memory>

class DataGrid;
class Database;
class Dialogs;
class Konfiguracja;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class Raport;
class TFaktura;
class TFakturaZaliczkowa;

class TListaFaktur : public ModuleWindow
{
    Q_OBJECT
public:
    // Where the window finds what it uses: the connection, the dialog service, the
    // configuration file (its size), the layout file of its grid, the data folder (the
    // invoice templates) and the shared report object that prints.
    struct Uslugi
    {
        Database &db;
        Dialogs &dialogs;
        Konfiguracja &konfiguracja;
        QString sciezka_tabela_faktur;
        QString sciezka_dane;
        Raport *frxReport1 = nullptr;
    };
    explicit TListaFaktur(const Uslugi &uslugi, QWidget *parent = nullptr);

    // Peers, made when first used; dodajDoKsiegi posts an invoice (its key) to the book.
    void polacz(Sasiad<TFaktura> faktura, std::function<void(qint64)> dodajDoKsiegi = {},
                Sasiad<QWidget> automatycznaFs = {});

    // Controls
    QLineEdit *Edit1 = nullptr; // search
    QPushButton *Button4 = nullptr;
    QRadioButton *RadioButton1 = nullptr; // "w numerze faktury"
    QRadioButton *RadioButton2 = nullptr; // "w sprzedającym"
    QRadioButton *RadioButton3 = nullptr; // "w kupującym"
    QRadioButton *RadioButton4 = nullptr; // "w numerze KSeF"
    QComboBox *ComboBox1 = nullptr; // year
    QComboBox *ComboBox2 = nullptr; // month
    QComboBox *ComboBox3 = nullptr; // kind
    QComboBox *ComboBox4 = nullptr; // paid
    QPushButton *Button5 = nullptr; // "ustaw"
    QLabel *Label3 = nullptr;       // row count
    QPushButton *BitBtn1 = nullptr; // "dodaj fakturę Sprzedaży"
    QPushButton *BitBtn2 = nullptr; // "dodaj fakturę Zakupu"
    QPushButton *ButtonEdycja = nullptr;
    QPushButton *BitBtn3 = nullptr; // "podgląd/wydruk faktury"
    DataGrid *DBGrid1 = nullptr;
    QMenu *PopupMenuListyFaktur = nullptr;
    QAction *Oznaczfakturjakoopacon1 = nullptr;
    QAction *EdytujFakture1 = nullptr;
    QAction *WystawKorekte1 = nullptr; // "Wystaw korektę" of the selected invoice
    QAction *WydrukujFakture1 = nullptr;
    // "Usuń fakturę z bazy danych programu": hidden unless the settings allow deleting.
    QAction *Usufakturzbazydanychprogramu1 = nullptr;
    // "Dodaj fakturę do Podatkowej Księgi Przychodów i Rozchodów"
    QAction *DodajfakturedoKsiegi1 = nullptr;
    // "Wystaw fakturę zaliczkową", and "Wystaw fakturę rozliczającą" on an advance invoice.
    QAction *WystawZaliczkowa1 = nullptr;
    QAction *WystawRozliczajaca1 = nullptr;
    // FA(3) e-invoice files: the selected sales invoice out, a purchase invoice in.
    QAction *EksportKsef1 = nullptr;
    QAction *ImportKsef1 = nullptr;
    QAction *ImportFolderKsef1 = nullptr; // every file of a folder
    QAction *OfflineKsef1 = nullptr; // the latest file issued offline (checkable)
    Query ADOQuery1; // the list
    Query Faktura;   // the print data set "Faktura"

    // What the list shows now (set by "szukaj", "ustaw" and the column titles).
    const RekordyFaktur::Filtr &filtr() const { return m_filtr; }
    // Fills the list from the records by the filter and reloads the grid.
    void WyswietlFaktury();
    // Reloads the list with the last query (after an invoice was saved elsewhere).
    void odswiez();
    // Starts a new sales or purchase invoice in the editor; opens the selected one.
    void nowaFakturaSprzedazy() { BitBtn1Click(); }
    void nowaFakturaZakupu() { BitBtn2Click(); }
    void BitBtn1Click();
    void BitBtn2Click();
    void ButtonEdycjaClick();
    void WystawKorekte1Click();
    // Prints the selected invoice (preview, or the designer in design mode; Wydruki::faktura).
    void BitBtn3Click();
    void Button4Click();
    void Button5Click();
    void DBGrid1TitleClick(const QString &pole);
    void Oznaczfakturjakoopacon1Click();
    void Usufakturzbazydanychprogramu1Click();
    // Posts the selected invoice to the revenue and expense book (through its entry editor).
    void DodajfakturedoKsiegi1Click();
    // The advance invoice window: a new advance invoice; the final invoice of the selected one.
    void WystawZaliczkowa1Click();
    void WystawRozliczajaca1Click();
    void polaczZaliczki(Sasiad<TFakturaZaliczkowa> zaliczkowa) { m_zaliczkowa = std::move(zaliczkowa); }
    // Writes the selected sales invoice to an FA(3) file; imports a purchase invoice from one.
    void EksportKsef1Click();
    void ImportKsef1Click();
    void OfflineKsef1Click();
    void ImportFolderKsef1Click();
    // Shows or hides the delete item.
    void pozwolUsuwanieFaktur(bool pozwol);
    // Writes the grid's current columns to the layout file.
    void zapiszUkladTabeli(const QString &sciezka);

    // The colour of a row's cells, invalid for the grid's own: red when an unpaid
    // invoice's due day has come, light orange while it is unpaid and not yet due.
    static QColor kolorWiersza(const QString &zaplacono, const QDate &termin, const QDate &dzis);
    // The range of sale dates of the simple filter: a month of a year ("01".."12"), or
    // the whole year for "wszystkie".
    static std::pair<QDate, QDate> zakresDat(int rok, const QString &miesiac);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void FormShow() override;
    void FormHide() override;

private:
    void FormCreate(const QString &sciezka_tabela_faktur);
    QWidget *utworzFiltr(QWidget *parent);
    void PopupMenuListyFakturPopup();
    void utworzMenuKsef(QMenu *narzedzia);
    // The selected row's key, 0 when the list is empty.
    qint64 wybranaFaktura() const;
    QVariant wybranePole(const QString &pole) const;

    Database &m_db;
    std::unique_ptr<Rekordy> m_rekordy;
    Dialogs &m_dialogs;
    Konfiguracja &m_konfiguracja;
    QString m_sciezka_dane;
    Raport *m_raport;
    Sasiad<TFaktura> m_faktura;
    Sasiad<TFakturaZaliczkowa> m_zaliczkowa;
    std::function<void(qint64)> m_dodajDoKsiegi;
    Sasiad<QWidget> m_automatycznaFs; // the automatic invoice of the whole stock
    // What the list shows: the filter or the search, and the order.
    RekordyFaktur::Filtr m_filtr;
};
