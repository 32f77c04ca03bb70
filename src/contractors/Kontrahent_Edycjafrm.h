// The contractor editor TKontrahent_Edycja: shows one contractor of Kontraheci, edits it in
// place and adds new ones. Two looks: view (grey fields, no buttons) and edit (yellow
// fields, "zapisz"/"dodaj" and "anuluj"); typing into a shown contractor switches to the
// edit look. While a new contractor is typed in, a complete postal code fills in the city
// and the tax number is checked and looked up for duplicates. A save is said through the
// change service; the contractor list and the picker, where they show, search for the
// saved name.
#pragma once

#include "ModuleWindow.h"
#include "Rekordy.h"

#include <functional>
#include <memory>

class Database;
class Dialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Zmiany;

class TKontrahent_Edycja : public ModuleWindow
{
    Q_OBJECT
public:
    // miastoZKodu: the city of a postal code, empty when the code is not known.
    using MiastoZKodu = std::function<QString(const QString &kod_pocztowy)>;
    TKontrahent_Edycja(Database &db, Dialogs &dialogs, MiastoZKodu miastoZKodu,
                       QWidget *parent = nullptr);

    // The change service, given once after all windows exist: told of every save.
    void polacz(Zmiany *zmiany) { m_zmiany = zmiany; }

    // What the window was opened for: a stored contractor (shown, saved as its change) or
    // a new one; and who opened it: the contractors' list or an invoice's picker (a new
    // contractor saved from there hides the window).
    enum class Tryb { Podglad, Dodawanie };
    enum class Okno { Kontrahenci, Faktura };
    // Opens the window on contractor `id` (Podglad) or on a new one (Dodawanie).
    void Wyswietl_kontrahenta(qint64 id, Tryb tryb, Okno okno);
    // The look: view (grey fields, no buttons) or edit (yellow fields with the buttons).
    enum class Wyglad { Podglad, Edycja };
    void Zmiana_trybu(Wyglad w);
    // Shows "Błędny!" for a wrong tax number (a NIP, or an EU VAT number of a wrong form);
    // while a new contractor is typed in, warns of a contractor with the same tax number.
    void Sprawdz_NIP();

    // State
    Tryb tryb_uruchomienia = Tryb::Podglad;
    Wyglad wyglad = Wyglad::Podglad;
    Okno okno_wywolujace = Okno::Kontrahenci;
    qint64 id_kontrahenta = 0; // the contractor shown; 0 for a new one
    bool kontrahent_wczytany = false;

    // Controls
    QLabel *Label6 = nullptr;         // the key, "automatycznie nadawany" for a new one
    QPlainTextEdit *Memo1 = nullptr;  // Nazwa
    QLineEdit *EditKraj = nullptr;    // Kraj: ISO code, "PL" for a new contractor
    QComboBox *ComboRodzajId = nullptr; // the kind of identifier (Identyfikator::nazwy())
    QLabel *LabelId = nullptr;        // the identifier's label: "NIP:", "VAT UE:", "NIP zagr.:"
    QLineEdit *Edit1 = nullptr;       // NIP (the identifier of its kind)
    QLabel *Panel1 = nullptr;         // "Błędny!" beside the tax number
    QLineEdit *Edit2 = nullptr;       // Kod
    QLineEdit *Edit3 = nullptr;       // Miasto
    QLineEdit *Edit4 = nullptr;       // Ulica
    QComboBox *ComboBox1 = nullptr;   // Typ: "Dostawca", "Odbiorca", "Ogólny"
    QPushButton *Button1 = nullptr;   // "zapisz" for an existing contractor, "dodaj" for a new one
    QPushButton *Button2 = nullptr;   // "anuluj"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Button1Click();
    void Button2Click();
    void Edit2Change();
    // The identifier's label and box as its kind asks: none for a private person.
    void pokazRodzaj();
    // The kind chosen, "NIP" … "BRAK".
    QString rodzajId() const;
    void zmiana();
    bool m_zmieniony = false; // something typed since the contractor was shown
    // Says that the contractor `nazwa` was saved.
    void odswiezWywolujace(const QString &nazwa);
    // The mode the window now holds, and Button1's caption for it.
    void ustawTryb(Tryb tryb);

    std::unique_ptr<Rekordy> m_rekordy;
    Dialogs &m_dialogs;
    MiastoZKodu m_miastoZKodu;
    Zmiany *m_zmiany = nullptr;
};
