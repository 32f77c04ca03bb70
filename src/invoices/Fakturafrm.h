// The invoice editor TFaktura, caption "Talvena - Faktura": one invoice's header (number,
// type, seller, buyer, place and dates, payment, paid flag, kind of revenue or expense,
// VAT register flag) held in its controls until it is saved, and a grid of its lines,
// rows of Faktury_Detale that the pickers and the line editor write directly: a new
// invoice's under the temporary key 0, a saved invoice's as a copy under its key of held
// changes, so that nothing of the saved invoice changes before "zapisz fakturę". The
// contractor picker fills the seller or the buyer, the goods picker adds lines.
#pragma once

#include "Query.h"
#include "StronaFaktury.h"
#include "ModuleWindow.h"

#include <functional>

class DataGrid;
class Database;
class Dialogs;
class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TFaktura_Edycja_Towaru;
class TListaFaktur;
class Zmiany;

class TFaktura : public ModuleWindow
{
    Q_OBJECT
public:
    TFaktura(Database &db, Dialogs &dialogs, QWidget *parent = nullptr);

    // Peers, given once after all windows exist, and the current employee's "surname
    // first-name" that a sales invoice names as its issuer.
    struct Peers
    {
        TListaFaktur *ListaFaktur = nullptr;
        Zmiany *zmiany = nullptr; // told of a saved invoice and the advanced counter
        // Shows the contractor picker for "Sprzedajacy" or "Kupujacy"; its choice comes back
        // through wpiszSprzedajacego, wpiszKupujacego and wpiszMiejsceWystawienia.
        std::function<void(const QString &)> wybierzKontrahenta;
        TFaktura_Edycja_Towaru *Faktura_Edycja_Towaru = nullptr;
        // The goods picker, shown for a new line and closed with the editor.
        std::function<void()> wybierzTowar;
        QWidget *WyborTowaru = nullptr;
        std::function<QString()> pracownik;
    };
    void polacz(const Peers &peers);

    // The company record's columns that a new invoice takes.
    struct DaneFirmy
    {
        QString nazwa, kod, miasto, ulica, nip, numer_konta, nazwa_banku;
        static DaneFirmy z(const Query &firma);
    };
    // The three starts: a new sales invoice with its number and running number, a new
    // purchase invoice, and an invoice opened for editing from its header row.
    void nowaSprzedaz(const DaneFirmy &firma, const QString &numer, int numer_faktury);
    void nowyZakup(const DaneFirmy &firma);
    void otworz(const Query &naglowek);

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
    // The invoice type of the type label: "FS" or "FZ".
    QString typFaktury() const;
    // The key the shown lines are kept under (ID_Faktury of Faktury_Detale): 0, the
    // temporary invoice, for a new invoice; for a saved one the key of its held changes,
    // which "zapisz fakturę" stores and "anuluj fakturę" drops.
    qint64 kluczPozycji() const;

    // State
    QString tryb_pracy;                           // "Nowa" or "Edycja"
    QString ID_edytowanej_faktury = QStringLiteral("0"); // "0": the temporary invoice
    int numer_faktury_obecnej = 0;

    // Header
    QTabWidget *PageControl1 = nullptr;
    QLineEdit *Edit8 = nullptr; // number, typed text in capitals
    QLabel *LabelTyp = nullptr; // "FS" or "FZ"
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

    // Lines
    Query ADOQuery1;  // the lines data set
    Query ADOQuery2;  // gross sum of the lines, column "sumka"
    DataGrid *DBGrid1 = nullptr;
    QMenu *PopupListyPozycji = nullptr;
    QAction *Poprawpozycjfaktury1 = nullptr;
    QAction *Usupozycjfaktury1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "dodaj towar"
    QPushButton *BitBtn2 = nullptr; // "zapisz fakturę"
    QPushButton *BitBtn3 = nullptr; // "anuluj fakturę"
    // Menu "&Narzędzia": the saved sales invoice to an FA(3) e-invoice file.
    QAction *EksportKsef1 = nullptr;

    // Handlers
    void ComboBox1Change(); // the due-date rule, also on a change of the sale date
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
    void FormCreate();
    void utworzMenuKsef();
    void Button1Click();
    void Button2Click();
    void ustawPozycje(const QString &id);
    // What both new invoices start with: mode, the temporary lines, dates and payment.
    void zacznijNowa();
    void ustawRodzajKosztu(bool sprzedaz);
    // The receipt date as given (the issue date follows into it while they are equal), and
    // the field shown for a purchase only.
    void ustawWplyw(const QDate &dzien);
    void pokazWplyw(bool zakup);
    // The selected line's key, 0 when none.
    qint64 wybranaPozycja() const;

    Database &m_db;
    Dialogs &m_dialogs;
    Peers m_peers;
};
