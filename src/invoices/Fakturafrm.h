// The invoice editor TFaktura, caption "Talvena - Faktura": one invoice's header (number,
// type, seller, buyer, place and dates, payment, paid flag, kind of revenue or expense,
// VAT register flag) held in its controls until it is saved, and a grid of its lines,
// rows of Faktury_Detale that the pickers and the line editor write directly under the
// key of the editor's own draft (SzkiceFaktur): a new invoice's, or a saved invoice's
// copy of its lines, so that nothing of the saved invoice changes before "zapisz
// fakturę". No other editor sees or takes these lines. A new sales invoice shows the
// number it would get; the save gives the number and says so when it is another. The
// contractor picker fills the seller or the buyer, the goods picker adds lines.
#pragma once

#include "FaktyFa3.h"
#include "PowiazaniaFaktur.h"
#include "Query.h"
#include "RachunekFaktury.h"
#include "Rekordy.h"
#include "StronaFaktury.h"
#include "Waluty.h"
#include "ModuleWindow.h"
#include "Sasiad.h"

#include <QVariantMap>

#include <functional>
#include <memory>

class DataGrid;
class Database;
class Dialogs;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TFaktura_Edycja_Towaru;
class Zmiany;

class TFaktura : public ModuleWindow
{
    Q_OBJECT
public:
    TFaktura(Database &db, Dialogs &dialogs, QWidget *parent = nullptr);

    // Peers, the windows made when first used, and the current employee's "surname
    // first-name" that a sales invoice names as its issuer.
    struct Peers
    {
        Zmiany *zmiany = nullptr; // told of a saved invoice and the advanced counter
        // Shows the contractor picker for the seller or the buyer; its choice comes back
        // through wpiszSprzedajacego, wpiszKupujacego and wpiszMiejsceWystawienia.
        std::function<void(KtoraStrona)> wybierzKontrahenta;
        Sasiad<TFaktura_Edycja_Towaru> Faktura_Edycja_Towaru;
        // The goods picker, shown for a new line and closed with the editor.
        std::function<void()> wybierzTowar;
        Sasiad<QWidget> WyborTowaru;
        std::function<QString()> pracownik;
    };
    void polacz(const Peers &peers);

    // The company as a new invoice takes it.
    using DaneFirmy = RekordyFaktur::Firma;
    // The three starts: a new sales invoice (showing the number it would get; a counter
    // that is no whole number stops it), a new purchase invoice, and an invoice opened for
    // editing from its header row. A new invoice continues the editor's own unsaved one,
    // if it holds one; otherwise it offers back, once, a new invoice another run of the
    // program left unsaved, or starts empty.
    void nowaSprzedaz(const DaneFirmy &firma);
    void nowyZakup(const DaneFirmy &firma);
    void otworz(const Query &naglowek);
    // A correcting invoice of the saved invoice `id` ("Wystaw korektę"): its lines as they
    // stand are shown before the correction (read-only, tab "Korekta") and are the first
    // lines after it, which the user changes, adds and removes as on any invoice; the tab
    // takes the reason and the kind of the correction and shows the differences per rate
    // and the amount to pay or to return. The save gives the number of the corrections'
    // series (a purchase's correction keeps the number typed).
    void zacznijKorekte(qint64 id);
    // A new purchase invoice becomes the correction of a purchase that is not in the program
    // ("Korekta zakupu spoza programu"): the corrected invoice's number, date and KSeF number
    // are typed on the tab "Korekta", the lines typed are the differences (after minus
    // before). The lines typed so far stay.
    void zacznijKorekteSpoza();

    // One side of the invoice as the contractor picker writes it: the name, the line of
    // postal code and city, the street and the tax number.
    using Strona = StronaFaktury;
    void wpiszSprzedajacego(const Strona &strona);
    void wpiszKupujacego(const Strona &strona);
    // The place of issue (Edit9).
    void wpiszMiejsceWystawienia(const QString &miejsce);
    // Closes and reopens the lines after another window wrote them.
    void odswiezPozycje();
    // "dodaj towar": shows the goods picker with the quantity 1.
    void dodajTowar();
    // The invoice's type, "FS" or "FZ", as the type label shows it.
    QString typFaktury() const;
    // How the invoice is computed: from net or, priced gross, from gross (ComboBox5).
    RachunekFaktury::Metoda metoda() const;
    // The key the shown lines are kept under (ID_Faktury of Faktury_Detale): the editor's
    // draft of its new invoice or of the changes of the saved one, which "zapisz fakturę"
    // stores and "anuluj fakturę" drops; 0 when it shows no invoice to be written.
    qint64 kluczPozycji() const;
    // Drops the editor's unsaved new invoice (the automatic invoice starts afresh).
    void porzucNowa();
    // Shows again the number a new sales invoice would get (the counter changed).
    void odswiezNumer();

    // State
    // What the editor shows: nothing yet, a new invoice, or a saved one (from its save on,
    // a new one too).
    enum class Tryb { Brak, Nowa, Edycja, Korekta };
    Tryb tryb_pracy = Tryb::Brak;
    qint64 ID_edytowanej_faktury = 0; // 0: a new invoice

    // Header
    QTabWidget *PageControl1 = nullptr;
    QLineEdit *Edit8 = nullptr; // number, typed text in capitals
    QLabel *LabelTyp = nullptr; // "FS" or "FZ"
    QLabel *LabelSumy = nullptr; // the running net, VAT and gross of the lines shown
    // The invoice's number in the national e-invoicing system (KSeF): typed, or filled by
    // the import of a purchase; typed text in capitals.
    QLineEdit *Edit10 = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // seller
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr; // seller's bank
    QLabel *LabelBank = nullptr;
    QPushButton *Button1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr; // buyer
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QPushButton *Button2 = nullptr;
    // The labels of the sides' identifiers: "NIP:", "VAT UE (DE):", "NIP zagr. (US):".
    QLabel *LabelNipSprz = nullptr;
    QLabel *LabelNipKup = nullptr;
    QLineEdit *Edit9 = nullptr; // place of issue
    QDateEdit *DateTimePicker1 = nullptr; // issue date
    QDateEdit *DateTimePicker2 = nullptr; // sale date
    QDateEdit *DateTimePicker3 = nullptr; // due date
    QDateEdit *DateTimePicker4 = nullptr; // receipt date (purchases only)
    QLabel *LabelWplyw = nullptr;
    // The receipt date follows the issue date until the user sets another.
    bool m_wplywJakWystawienie = true;
    QComboBox *ComboBox1 = nullptr; // payment method
    QComboBox *ComboBox2 = nullptr; // paid
    QComboBox *ComboBox3 = nullptr; // kind of revenue or expense
    QComboBox *ComboBox4 = nullptr; // VAT register entry
    QComboBox *ComboBox5 = nullptr; // prices "netto" or "brutto" (the invoice's method)
    // The legal basis of exempt ("zw") lines: which kind (ComboBox6: the Polish act, the EU
    // directive, another) and its text (Edit11).
    QComboBox *ComboBox6 = nullptr;
    QLineEdit *Edit11 = nullptr;
    // The currency (PLN by default, or another ISO 4217 code typed in capitals) and for a
    // foreign one the NBP rate, the table's number and date, typed or read from a saved NBP
    // file ("Pobierz z pliku NBP…").
    QComboBox *ComboWaluta = nullptr;
    QLineEdit *EditKurs = nullptr;
    QLineEdit *EditTabelaKursu = nullptr;
    QDateEdit *DataKursu = nullptr;
    QPushButton *PobierzKurs = nullptr;
    Waluty::Kurs waluta() const;
    void pokazWalute(const Waluty::Kurs &k);
    void walutaZmieniona();
    void PobierzKursClick();

    // Lines
    Query ADOQuery1;  // the lines data set
    DataGrid *DBGrid1 = nullptr;
    QMenu *PopupListyPozycji = nullptr;
    QAction *Poprawpozycjfaktury1 = nullptr;
    QAction *Usupozycjfaktury1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "dodaj towar"
    QPushButton *BitBtn2 = nullptr; // "zapisz fakturę"
    QPushButton *BitBtn3 = nullptr; // "anuluj fakturę"
    // Menu "&Narzędzia": the saved sales invoice to an FA(3) e-invoice file.
    QAction *EksportKsef1 = nullptr;
    // Menu "&Narzędzia": "Wystaw korektę" of the saved invoice shown.
    QAction *WystawKorekte1 = nullptr;
    // Menu "&Narzędzia": a new purchase invoice as the correction of one not in the program.
    QAction *KorektaSpoza1 = nullptr;

    // Tab "Korekta", shown for a correction only.
    QWidget *ZakladkaKorekty = nullptr;
    QLabel *KorygowanaOpis = nullptr;          // the corrected invoice's number, date, KSeF number
    // A corrected purchase not in the program: its number, issue date and KSeF number typed.
    QWidget *PanelKorygowanej = nullptr;
    QLineEdit *EditNrKorygowanej = nullptr;
    QDateEdit *DataKorygowanej = nullptr;
    QLineEdit *EditKsefKorygowanej = nullptr;
    // A correction of an advance invoice: the advance's gross amount after it.
    QLabel *LabelZaliczkaPo = nullptr;
    QLineEdit *EditZaliczkaPo = nullptr;
    QLabel *LabelPrzed = nullptr;              // what the grid below shows
    QPlainTextEdit *PrzyczynaKorekty = nullptr;
    QComboBox *TypKorekty = nullptr;           // 1, 2, 3 (Typ_korekty)
    DataGrid *DBGridPrzed = nullptr;           // the lines before, read-only
    Query ADOQueryPrzed;
    QLabel *LabelRoznice = nullptr;            // the differences per rate and the amount due

    // Tab "KSeF (FA(3))": what the FA(3) file says beyond the header (see FaktyFa3.h).
    QDateEdit *DataZaplaty = nullptr;      // with "Zapłacono" Tak
    QComboBox *FormaPlatnosci = nullptr;   // "", "1 gotówka" … "7 mobilna"
    QCheckBox *MPP = nullptr;              // "mechanizm podzielonej płatności"
    QCheckBox *MetodaKasowa = nullptr;     // "metoda kasowa", a new sales invoice takes the company's
    QCheckBox *Samofakturowanie = nullptr; // "samofakturowanie"
    QCheckBox *NabywcaBezId = nullptr;     // a private person
    QCheckBox *Okres = nullptr;            // a billing period in place of the sale date
    QDateEdit *OkresOd = nullptr;
    QDateEdit *OkresDo = nullptr;
    QLabel *Niezgodnosci = nullptr;        // the import's warning, when it gave one
    // The facts the tab shows, and shows.
    FaktyFa3::Naglowek faktyFa3() const;
    void pokazFaktyFa3(const FaktyFa3::Naglowek &f);

    // Handlers
    void ComboBox1Change(); // the due-date rule, also on a change of the sale date
    void ComboBox5Change(); // the method changes only while the invoice has no lines
    void PopupListyPozycjiPopup();
    void Poprawpozycjfaktury1Click();
    void Usupozycjfaktury1Click();
    void BitBtn2Click(); // save
    void BitBtn3Click(); // cancel
    void EksportKsef1Click();

    // The due date a payment method gives for a sale date; invalid when it gives none.
    static QDate terminZaplaty(const QString &sposob, const QDate &sprzedaz);

protected:
    void FormShow() override;
    void FormHide() override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The sides' countries and kinds of identifier as the picker or the stored invoice gave
    // them (empty: taken from the number at the save).
    QString m_sprzKraj, m_sprzRodzaj, m_kupKraj, m_kupRodzaj;
    static QString etykietaNip(const Strona &strona);
    // The lines' figures by the one computation, under the grid.
    void pokazSumy();
    qint64 m_kluczSum = 0;
    void FormCreate();
    void utworzMenuKsef();
    void utworzZakladkeFa3();
    void utworzZakladkeKorekty();
    // Leaves a correction being written: its draft is dropped.
    void porzucKorekte();
    // The tab "Korekta" for a correction of this kind, of an invoice in the program or not.
    void ustawRodzajKorekty(PowiazaniaFaktur::Typ typ, bool wProgramie);
    void zapiszKorekte(const ZapisFaktury::Naglowek &n);
    // The advance's amount after the correction typed (none: unchanged or not an advance's).
    std::optional<Kwota> zaliczkaPo(bool sprawdz) const;
    // Split payment required and not marked: the marker is ticked and the user told; true
    // when the save must wait.
    bool brakMpp();
    void Button1Click();
    void Button2Click();
    void ustawPozycje(qint64 id);
    // What both new invoices start with: mode, the draft of the lines, dates and payment.
    void zacznijNowa(const QString &rodzaj);
    // Drops the draft of the saved invoice's changes, if the editor holds one.
    void porzucZmiany();
    void ustawRodzajKosztu(bool sprzedaz);
    // The method and the exemption's basis shown: from a header row or the company's defaults.
    void ustawModel(const QString &metoda, const QString &podstawa, const QString &tekst);
    // The receipt date as given (the issue date follows into it while they are equal), and
    // the field shown for a purchase only.
    void ustawWplyw(const QDate &dzien);
    void pokazWplyw(bool zakup);
    // The selected line's key, 0 when none.
    qint64 wybranaPozycja() const;
    // The header of a new invoice kept with its draft (SzkiceFaktur::zapiszNaglowek) each
    // time its lines change, and put back when a draft left by another run is taken over.
    QList<std::pair<QString, QWidget *>> polaNaglowka() const;
    void zachowajNaglowek();
    void przywrocNaglowek();
    QVariantMap m_naglowekPrzejety; // the header of the draft just taken over
    // The invoice's type ("FS", "FZ"; empty: none shown), shown by the type label.
    QString m_rodzaj;
    void ustawRodzaj(const QString &rodzaj);

    Database &m_db;
    std::unique_ptr<Rekordy> m_rekordy;
    Dialogs &m_dialogs;
    Peers m_peers;
    // The editor's drafts (keys of SzkiceFaktur; 0: none): its new invoice, kept while the
    // editor shows a saved one, and the changes of the saved one it shows.
    qint64 m_szkicNowej = 0;
    qint64 m_szkicZmian = 0;
    // A correction being written: its draft of the lines after it, its kind and link.
    qint64 m_szkicKorekty = 0;
    PowiazaniaFaktur::Dane m_korekta;
};
