// The window TPodatkowaKsiega_Edycja: one entry of the revenue and expense book (a row of
// Ksiega_podatkowa) shown, edited or added. Three states: adding (edit look, save button
// "dodaj"), viewing (view look, "zapisz", buttons hidden) and editing (edit look,
// "zapisz"), entered by a start for adding or viewing and by typing into a shown entry. An invoice is posted to the book by filling a new entry from it; nothing is
// written until the user saves.
#pragma once

#include "Rekordy.h"
#include "ModuleWindow.h"
#include "WpisKsiegi.h"

#include <optional>

#include <memory>

class AmountKeyFilter;
class Zmiany;
class Database;
class Dialogs;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TPodatkowaKsiega_Edycja : public ModuleWindow
{
    Q_OBJECT
public:
    TPodatkowaKsiega_Edycja(Database &db, Dialogs &dialogs, QWidget *parent = nullptr);

    enum class Tryb { Dodawanie, Podglad, Edycja };

    // Starts the window on an entry: id its ID_Ksiegi (0 for a new one), adding or viewing.
    void Uruchom_wpis(qint64 id, Tryb tryb_uruchomienia);
    // Viewing gives the view look, adding and editing the edit look.
    void Zmiana_trybu(Tryb tryb);
    // Posts an invoice (its ID_Faktury): refused with a message when the book holds an
    // entry of its number and sale date; otherwise a new entry filled from the invoice.
    void Dodaj_fakture(qint64 id_faktury);
    // The change service, told of every entry saved (the invoice list marks what is posted).
    void polacz(Zmiany *zmiany) { m_zmiany = zmiany; }

    // State
    Tryb tryb_wpisu = Tryb::Dodawanie; // mode of the last start: a save adds only when adding
    qint64 id_wpisu = 0;               // ID_Ksiegi of the entry shown; 0 while adding
    bool wpis_wczytany = false;  // false while a start fills the fields

    // Controls
    QLineEdit *Edit1 = nullptr;  // date, read-only
    QDateEdit *DateTimePicker1 = nullptr;
    QPushButton *Button1 = nullptr; // "..." / "OK"
    QLineEdit *Edit2 = nullptr;  // number
    QLineEdit *Edit12 = nullptr; // the invoice's KSeF number, typed text in capitals
    QLineEdit *Edit13 = nullptr; // the contractor's tax number
    QPlainTextEdit *Memo1 = nullptr; // name
    QLineEdit *Edit3 = nullptr;  // address
    QComboBox *ComboBox1 = nullptr; // description
    // Amounts: Przychod_wartosc, Przychod_pozostale, Przychod_razem, Zakup, Koszty,
    // Wynagrodzenia, Pozostale, Razem_wydatki.
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;  // razem przychód: Edit4 + Edit5, read-only
    QLineEdit *Edit7 = nullptr;
    QLineEdit *Edit8 = nullptr;
    QLineEdit *Edit9 = nullptr;
    QLineEdit *Edit10 = nullptr;
    QLineEdit *Edit11 = nullptr; // razem wydatki: Edit9 + Edit10, read-only
    QLineEdit *Edit14 = nullptr; // research and development costs: description
    QLineEdit *Edit15 = nullptr; // research and development costs: value (an amount field)
    QLineEdit *Edit16 = nullptr; // notes
    QPushButton *Button2 = nullptr; // save: "dodaj" or "zapisz"
    QPushButton *Button3 = nullptr; // "anuluj"

    // The eight amount fields in the column order above.
    QList<QLineEdit *> kwoty() const;

    // Handlers
    void Button1Click(); // the date button
    void Button2Click(); // save
    void Button3Click(); // "anuluj"
    void KwotaExit(QLineEdit *pole); // leaving an amount field reformats it
    void KwotaEnter(); // Enter in an amount field reformats all of them
    void PoleChange(); // a change in any field

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Zmiany *m_zmiany = nullptr;
    // The entry of a correcting invoice (by its number): its amounts may be negative.
    bool korekta();
    QList<AmountKeyFilter *> m_filtryKwot;
    void FormCreate();
    QList<QWidget *> pola() const;
    // The eight amounts and the research and development value.
    QList<QLineEdit *> wszystkieKwoty() const;
    // Shows the totals of the parts: revenue 7 + 8, expenses 14 + 15.
    void dodajRazem();

    Database &m_db;
    std::unique_ptr<Rekordy> m_rekordy;
    // The currency and rate of the entry being posted from a foreign-currency invoice.
    std::optional<WpisKsiegi::Wpis::Waluta> m_waluta;
    Dialogs &m_dialogs;
    // The date is being picked in the calendar (Button1 shows "OK" then, "..." otherwise).
    bool m_wyborDaty = false;
};
