// The invoice line editor TFaktura_Edycja_Towaru, caption "Talvena - Edycja pozycji
// faktury": corrects the quantity, unit net price and VAT rate of one line of the invoice
// the editor shows, keeping the unit VAT, unit gross and the line's values in step (or,
// with "Nie obliczaj kwot automatycznie", lets them be typed), and writes the line back.
#pragma once

#include "ModuleWindow.h"
#include "RachunekFaktury.h"
#include "Rekordy.h"
#include "Sasiad.h"

#include <memory>

class Database;
class Dialogs;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TFaktura;

class TFaktura_Edycja_Towaru : public ModuleWindow
{
    Q_OBJECT
public:
    TFaktura_Edycja_Towaru(Database &db, Dialogs &dialogs, QWidget *parent = nullptr);

    // Peers, each made when first used.
    void polacz(Sasiad<TFaktura> faktura) { m_faktura = std::move(faktura); }

    // Refills the list of VAT rates, nothing chosen.
    void odswiezStawki(const QStringList &stawki);
    // Shows the window on the line `idDetalu`; nothing when it is gone.
    void otworz(qint64 idDetalu);

    QTabWidget *PageControl1 = nullptr;
    QLabel *Label2 = nullptr;    // shows the line key
    QLineEdit *Edit1 = nullptr;  // quantity
    QLineEdit *Edit2 = nullptr;  // unit net
    QComboBox *ComboBox1 = nullptr; // VAT rate, a list that also takes typing
    QLineEdit *Edit3 = nullptr;  // unit VAT
    QLineEdit *Edit4 = nullptr;  // unit gross
    QLineEdit *Edit5 = nullptr;  // line net
    QLineEdit *Edit6 = nullptr;  // line VAT
    QLineEdit *Edit7 = nullptr;  // line gross
    QCheckBox *CheckBox1 = nullptr; // "Nie obliczaj kwot automatycznie"
    QLineEdit *Edit8 = nullptr;     // discount (P_10) in zł, empty: none
    QCheckBox *CheckBox2 = nullptr; // the line has its own delivery date
    QDateEdit *DateEdit1 = nullptr; // that date (P_6A), used only with CheckBox2
    QComboBox *ComboBox2 = nullptr; // GTU code, the empty choice: none
    QCheckBox *CheckBox3 = nullptr; // "załącznik nr 15"
    QPushButton *Button1 = nullptr; // "zapisz"
    QPushButton *Button2 = nullptr; // "anuluj"

    // Handlers
    void Olicz_sumaryczne();
    void Edit1Change();
    void Edit2Change();
    void Edit4Change();
    void ComboBox1Change();
    void Edit2Exit();
    void Edit4Exit();
    void CheckBox1Click();
    void CheckBox2Click();
    void Button1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Unit VAT and unit gross from the unit net price and the rate.
    void przeliczOdNetto();
    // How the invoice of the line is computed (a gross-priced invoice's prices are gross).
    RachunekFaktury::Metoda metoda() const;
    // What the fields and the switch hold now, to tell whether anything was changed.
    QStringList wartosci() const;

    std::unique_ptr<Rekordy> m_rekordy;
    Dialogs &m_dialogs;
    // The line shown: its key and its goods' name.
    qint64 m_idDetalu = 0;
    QString m_towar;
    Sasiad<TFaktura> m_faktura;
    QStringList m_otwarte; // wartosci() as the line was opened
};
