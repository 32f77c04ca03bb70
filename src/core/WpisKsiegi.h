// One entry of the revenue and expense book as its editor holds it (texts, amounts with the
// decimal comma), the checks before it is stored, the entry an invoice posts, and the write
// of an entry. The editor window and the crash run of saving both go through here.
#pragma once

#include "Waluty.h"

#include <QString>
#include <QStringList>

#include <optional>

class Database;

namespace WpisKsiegi {

struct Wpis
{
    QString data; // yyyy-mm-dd
    QString numer, nazwa, adres, opis;
    // The eight amounts in the column order Przychod_wartosc, Przychod_pozostale,
    // Przychod_razem, Zakup, Koszty, Wynagrodzenia, Pozostale, Razem_wydatki. The two
    // totals are never taken as given: zapisz stores revenue 7 + 8 and expenses 14 + 15
    // (see razem).
    QStringList kwoty = QStringList(8, QStringLiteral("0,00"));
    // The columns of the book's 2026 form; an empty text is stored as none.
    QString ksef, nip, opisBR, uwagi;
    QString wartoscBR = QStringLiteral("0,00"); // research and development costs
    // An entry of an invoice in a foreign currency: the currency, the amount in it that the
    // entry converts and the NBP rate used (kurs, tabela, data); stored with the entry.
    struct Waluta
    {
        Waluty::Kurs kurs;
        ::Kwota kwota;
    };
    std::optional<Waluta> waluta;
    // The entry of a correcting invoice: its amounts (the differences) may be negative.
    bool korekta = false;
};

// The captions of the eight amount fields in the order of Wpis::kwoty, as refusals name
// them: each field's heading of three lines, read as one.
const QStringList &naglowkiKwot();
// The caption of the research and development value.
QString naglowekWartosciBR();

// The positions of the two totals in Wpis::kwoty and of the parts each adds up.
enum Kwota { PrzychodWartosc = 0, PrzychodPozostale = 1, PrzychodRazem = 2, Wynagrodzenia = 5,
             Pozostale = 6, RazemWydatki = 7 };
// A total of two amount texts to the grosz, as an amount text ("0,00" for none); empty
// while either is no number (a field being typed).
QString razem(const QString &a, const QString &b);

// The message that refuses an entry (missing basic data, a text longer than its column, a
// KSeF number of the wrong form, a research value without its description), empty when
// the entry may be stored. The texts are taken as they stand.
QString blad(const Wpis &w);

// Stores an entry that passed blad(): id 0 inserts a new one, any other id updates that
// entry. Every amount converts before anything is written (a negative amount is refused
// but in the entry of a correction). Returns the entry's id.
qint64 zapisz(Database &db, const Wpis &w, qint64 id);

// Posting an invoice to the book.
struct Ksiegowanie
{
    QString numer, data; // the invoice's number and sale date
    // The book already holds an entry of that number and date: nothing is to be posted.
    bool wKsiedze = false;
    // Not posted, and why: an advance invoice of a sale is no revenue (art. 14 ust. 3 pkt 1
    // of the PIT act); the delivery's whole value is posted with its final invoice.
    QString odmowa;
    Wpis wpis; // the new entry filled from the invoice, while not wKsiedze
    // An invoice in a foreign currency whose rate for the book could not be worked out
    // (its VAT rate is of another day and no NBP table was given): what the user is told.
    QString uwagaKursu;
};
// The posting of an invoice (its ID_Faktury); none when there is no such invoice. A
// correction is posted with its differences on the day its VAT rule places it
// (Korekty::dzienRejestru): a decrease on its own date, an increase mending the sale on the
// corrected invoice's. An invoice in a foreign currency is converted at the NBP rate of the
// last working day before the entry's day (art. 11a of the income tax act): its own VAT rate
// when that is of the same day, else the rate of `tabela` (an NBP archive) when given; the
// entry keeps the currency amount and the rate (Wpis::waluta) and says both in its notes.
std::optional<Ksiegowanie> zFaktury(Database &db, qint64 id_faktury, const Waluty::TabelaNbp *tabela = nullptr);
// The notes text of an entry in a foreign currency: "2 000,00 EUR po kursie 4,2512 (tabela
// 123/A/NBP/2026 z 2026-01-09)".
QString opisWaluty(const Wpis::Waluta &w);
// Whether the book entry of number `numer` is that of a correcting invoice (whose amounts
// may be negative).
bool korekty(Database &db, const QString &numer);

} // namespace WpisKsiegi
