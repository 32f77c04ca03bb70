// The invoice editor TFaktura, caption "Talvena - Faktura": one invoice's header (number,
// type, seller, buyer, place and dates, payment, paid flag, kind of revenue or expense,
// VAT register flag) held in its controls until it is saved, and a grid of its lines,
// rows of Faktury_Detale that the pickers and the line editor write directly. The
// contractor picker fills the seller or the buyer, the goods picker adds lines.
#pragma once

#include "datastore/Query.h"
#include "platform/ModuleWindow.h"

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
class TWyborKontrahenta;

class TFaktura : public ModuleWindow
{
    Q_OBJECT
public:
    TFaktura(Database &db, Dialogs &dialogs, QWidget *parent = nullptr);

    // Peers, given once after all windows exist.
    void polacz(TWyborKontrahenta *wyborKontrahenta);

    // One side of the invoice as the contractor picker writes it: the name, the line of
    // postal code and city, the street and the tax number.
    struct Strona
    {
        QString nazwa;
        QString kod_miasto;
        QString ulica;
        QString nip;
    };
    void wpiszSprzedajacego(const Strona &strona);
    void wpiszKupujacego(const Strona &strona);
    // The place of issue (Edit9).
    void wpiszMiejsceWystawienia(const QString &miejsce);
    // Closes and reopens the lines after another window wrote them.
    void odswiezPozycje();

    // State
    QString tryb_pracy;                           // "Nowa" or "Edycja"
    QString ID_edytowanej_faktury = QStringLiteral("0"); // "0": the temporary invoice
    int numer_faktury_obecnej = 0;

    // Header
    QTabWidget *PageControl1 = nullptr;
    QLineEdit *Edit8 = nullptr; // number, typed text in capitals
    QLabel *LabelTyp = nullptr; // "FS" or "FZ"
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

protected:
    void FormShow() override;
    void FormHide() override;

private:
    void FormCreate();
    void Button1Click();
    void Button2Click();

    Database &m_db;
    Dialogs &m_dialogs;
    TWyborKontrahenta *m_wyborKontrahenta = nullptr;
};
