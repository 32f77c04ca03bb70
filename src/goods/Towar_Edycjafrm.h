// The goods editor TTowar_Edycja: shows one item of the catalogue, takes its changes or a
// new item, and keeps net price, VAT and gross price in step with the VAT rate. It serves
// the goods list and the goods picker and, after saving, says so through the change
// service; the list and the picker, where they show, then find the item saved.
#pragma once

#include "RachunekFaktury.h"
#include "Rekordy.h"
#include "ModuleWindow.h"

#include <memory>

class Database;
class Dialogs;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Zmiany;

class TTowar_Edycja : public ModuleWindow
{
    Q_OBJECT
public:
    TTowar_Edycja(Database &db, Dialogs &dialogs, QWidget *parent = nullptr);

    // The change service, given once after all windows exist: told of every saved item.
    void polacz(Zmiany *zmiany) { m_zmiany = zmiany; }

    // Refills the lists of VAT rates and units and selects the usual choices (23, "szt.",
    // "Towar") where the lists hold them.
    void odswiezListy(const QStringList &stawki, const QStringList &jednostki);

    // What the window was opened for: a stored item (shown, and saved as its change) or a
    // new one (saved as a new item).
    enum class Tryb { Podglad, Dodawanie };
    // Who opened it: the goods list, or the goods picker of an invoice (a new item saved
    // from there closes the window).
    enum class Okno { Towary, Faktura };

    // Shows the window on item `id` (Podglad) or on a new one (Dodawanie, `id` unused).
    void Wyswietl_towar(qint64 id, Tryb tryb, Okno okno);
    // The view look or the edit look.
    void Zmiana_trybu(bool podglad);
    void Oblicz_kwoty_z_netto();
    void Oblicz_kwoty_z_brutto();

    // State
    Tryb tryb_uruchomienia = Tryb::Podglad;
    Okno okno_wywolujace = Okno::Towary;
    qint64 id_towaru = 0; // the item shown; 0 for a new one
    bool towar_wczytany = false; // filled: a change by the user shows the edit look

    // Controls
    QLabel *ID_Towaru_Label = nullptr; // shows id_towaru
    QLineEdit *Edit2 = nullptr;     // name
    QComboBox *ComboBox2 = nullptr; // unit of measure
    QComboBox *ComboBox3 = nullptr; // kind: "Inny", "Koszt", "Towar", "Usługa"
    QLineEdit *Edit3 = nullptr;     // PKWiU
    QComboBox *ComboGTU = nullptr;  // "", "GTU_01" … "GTU_13"
    QCheckBox *Zalacznik15 = nullptr; // goods of annex 15 (split payment above 15 000 zł)
    QComboBox *ComboBox1 = nullptr; // VAT rate
    QLineEdit *Edit4 = nullptr;     // net
    QLineEdit *Edit5 = nullptr;     // gross
    QLineEdit *Edit6 = nullptr;     // VAT, computed only
    QPushButton *Button1 = nullptr; // "zapisz" (Podglad) or "dodaj" (Dodawanie)
    QPushButton *Button2 = nullptr; // "anuluj"

    // Handlers
    void Button1Click();
    void Button2Click();
    void Edit4Exit();
    void Edit5Exit();
    void Edit4Enter();
    void Edit5Enter();
    void ComboBox1Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void zmiana();
    bool m_zmieniony = false; // something typed since the item was shown
    // Puts the three amounts into their fields, each from its own unrounded value.
    void wpiszKwoty(const RachunekFaktury::WartosciLinii &w);

    std::unique_ptr<Rekordy> m_rekordy;
    Dialogs &m_dialogs;
    Zmiany *m_zmiany = nullptr;
};
