// The goods picker TWyborTowaru, caption "Talvena - Wybór Towaru": how lines get onto an
// invoice. The user finds an item, sees its purchase price, VAT rate and stock, sets the
// sale net unit price and the quantity, and inserts a line into the invoice the invoice
// editor is working on. Stock is only compared here (on sales invoices), never moved. The
// picker also adds and edits items through the goods editor and reaches the warehouse.
#pragma once

#include "ListaTowarow.h"
#include "RachunekFaktury.h"
#include "Query.h"
#include "ModuleWindow.h"

#include <functional>

class DataGrid;
class Database;
class Dialogs;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TMagazyn;
class TTowar_Edycja;

class TWyborTowaru : public ModuleWindow
{
    Q_OBJECT
public:
    TWyborTowaru(Database &db, Dialogs &dialogs, QWidget *parent = nullptr);

    // Peers, each made when first used.
    // The invoice the picker writes lines into: its type ("FS" or "FZ"), the key its
    // lines are kept under, and the editor's refresh after a line was written.
    struct Faktura
    {
        std::function<QString()> typ;
        std::function<qint64()> kluczPozycji;
        std::function<void()> odswiezPozycje;
        // How the invoice is computed: on a gross-priced one a line's price is gross.
        std::function<RachunekFaktury::Metoda()> metoda;
    };
    void polacz(const Faktura &faktura, Sasiad<TTowar_Edycja> towar_edycja, Sasiad<TMagazyn> magazyn);

    // The largest quantity one invoice line holds (with up to six decimals).
    static constexpr std::int64_t kNajwiekszaIlosc = RachunekFaktury::kNajwiekszaIlosc;
    // The longest name an invoice line holds.
    static constexpr int kNajdluzszaNazwa = 150;

    // Operations of the invoice editor, the goods editor and the automatic invoice.
    // Shows the picker with the quantity it proposes ("dodaj towar" of the invoice editor:
    // one).
    void pokaz(const Dziesietna &ilosc = Dziesietna::zCalkowitej(1));
    // Puts a text into the search field and searches.
    void szukaj(const QString &tekst);
    // "wstaw wszystko z magazynu": the quantity proposed is the whole stock, not 1.
    void wstawWszystkoZMagazynu(bool tak);
    int liczbaTowarow() const;
    // Makes a row of the list current; the row display follows it.
    void wybierzTowar(int wiersz);
    // The current row (an empty Towar when the list is empty) and the quantity field.
    ListaTowarow::Towar wybranyTowar() const;
    QString ilosc() const;
    // "wstaw do faktury": inserts the current item as a line and shows it in the invoice
    // editor (a caller inserting many lines refreshes the editor once, at the end); false
    // when nothing was written.
    bool wstawDoFaktury(bool odswiezFakture = true);

    // State: the stock text of the last row shown whose kind is "Towar".
    QString stan_towaru;

    // Controls
    QLineEdit *Edit1 = nullptr;     // search
    QPushButton *Button1 = nullptr; // "szukaj"
    QPushButton *Button3 = nullptr; // "dodaj nowy towar"
    DataGrid *DBGrid1 = nullptr;
    QLabel *Label6 = nullptr;       // the stock line
    QLineEdit *Edit3 = nullptr;     // quantity
    QCheckBox *CheckBox1 = nullptr; // "wstaw wszystko z magazynu"
    QLabel *LabelNetto = nullptr;   // purchase net price of the current row
    QLabel *LabelStawka = nullptr;  // VAT rate of the current row
    QLineEdit *Edit2 = nullptr;     // sale net unit price
    QLabel *Label11 = nullptr;      // sale gross unit price
    // The captions that name what the fields hold on the invoice's kind (sale or purchase).
    QGroupBox *GroupBoxCena = nullptr;
    QLabel *PodpisNetto = nullptr;  // of LabelNetto: the catalogue's net price
    QLabel *PodpisCeny = nullptr;   // of Edit2
    QLabel *PodpisBrutto = nullptr; // of Label11
    QPushButton *Button2 = nullptr; // "wstaw do faktury"
    QMenu *PopupMenu1 = nullptr;
    Query ADOQuery1; // the list

    // Handlers
    void Button1Click();
    void WyswietlTowar();
    void Button2Click();
    void Edit2Change();
    void Edit2Exit();
    void dodajnowytowar1Click();
    void edytujtowar1Click();
    void pokazwMagazynie1Click();
    void utworzwMagazynie1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The captions for the invoice's kind, and the name of the price field in refusals.
    void opiszPola();
    bool naZakup() const;
    QString poleCeny() const;
    // The item's stock level as it stands now (0 without a stock record).
    double stanMagazynowy(qint64 id) const;

    std::unique_ptr<Rekordy> m_rekordy;
    Dialogs &m_dialogs;
    Faktura m_faktura;
    Sasiad<TTowar_Edycja> m_towar_edycja;
    Sasiad<TMagazyn> m_magazyn;
};
