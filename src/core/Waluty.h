// Invoices in a foreign currency: the invoice's currency and exchange rate (the NBP table A
// average rate of the last working day before the tax point, art. 31a of the VAT act, or
// before the day of revenue or cost for the book, art. 11a of the income tax act), the
// conversion of amounts to złote, and the NBP's yearly CSV archive of table A read from a
// file the user saved (the program has no network).
//
// A rate is an exact decimal: złote for one unit of the currency, at most six places (FA(3)
// holds six). An amount converts as amount × rate rounded half up to the grosz, never
// through binary floating point. The złoty VAT of an invoice is worked per rate: the
// currency VAT of the rate times the exchange rate, rounded to the grosz (FA(3) P_14_xW);
// the złoty net of a rate is its currency net times the rate, likewise.
#pragma once

#include "Kwota.h"
#include "RachunekFaktury.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

namespace Waluty {

inline const QString kPln = QStringLiteral("PLN");

// The currency of an invoice and the rate it is converted at.
struct Kurs
{
    QString waluta = kPln; // ISO 4217
    Dziesietna kurs;       // złote for one unit; 0: not given
    QString tabela;        // the NBP table's number, "123/A/NBP/2026"
    QDate data;            // the table's date
    bool obca() const { return !waluta.isEmpty() && waluta != kPln; }
    bool jestKurs() const { return kurs > Dziesietna(); }
    bool operator==(const Kurs &) const = default;
};

// A typed or written rate ("4,2512", "4.2512"): positive, at most six decimals; Error with
// a Polish text otherwise.
Dziesietna kursZTekstu(const QString &tekst);
// The rate as FA(3) writes it ("4.2512").
QString kursXml(const Dziesietna &kurs);
// The rate as the program shows it ("4,2512", at least four places).
QString kursTekst(const Dziesietna &kurs);

// The lines of the failed checks of an invoice's currency, each ending in a line break
// ("\r"); empty when it may be saved. A foreign currency needs a code of three capital
// letters; a sale (wymagany) also its rate, the table's number and its date (a purchase
// may wait for them: a received file often has none); a table's date must come before the
// tax point (see dzienObowiazku).
QString bledy(const Kurs &k, const QDate &dzienObowiazku, bool wymagany = true);

// The day the tax point is taken from: the sale (delivery) date, or the issue date when
// the invoice was issued earlier; the rate is that of the last working day before it.
QDate dzienObowiazku(const QDate &sprzedaz, const QDate &wystawienie);

// amount × rate, rounded half up to the grosz.
Kwota naZlote(Kwota kwota, const Dziesietna &kurs);

// The złoty figures of each rate of an invoice (net and VAT per rate code), with their sum.
struct Zlote
{
    QHash<QString, Kwota> netto, vat; // by rate code
    Kwota razemNetto, razemVat;
    Kwota brutto() const { return razemNetto + razemVat; }
};
// The złoty figures of currency figures at a rate.
Zlote przelicz(const RachunekFaktury::Sumy &sumy, const Dziesietna &kurs);

// --- Stored with an invoice --------------------------------------------------------------

// The currency of a stored invoice (PLN when it has none).
Kurs odczytaj(Database &db, qint64 id);
// Stores the currency of an invoice (its header only); runs in the caller's transaction.
void zapisz(Database &db, qint64 id, const Kurs &k);
// Stores the złoty net and VAT of each of the invoice's stored rates: those given (the
// figures of a received file, by rate code) or else its currency figures at its rate; none
// for an invoice in złote or one without a rate. Runs in the caller's transaction, after
// SumyFaktury::zapisz.
void zapiszZlote(Database &db, qint64 id, const QHash<QString, Kwota> &vatDany = {});
// The złoty figures of a stored invoice: for an invoice in złote its own figures; for one in
// a foreign currency those stored by zapiszZlote (none while it has no rate).
std::optional<Zlote> zlote(Database &db, qint64 id);

// --- The NBP archive of table A ----------------------------------------------------------

// One day of table A: its date, its number and the rates (per one unit) by currency.
struct DzienNbp
{
    QDate data;
    QString numer;
    QHash<QString, Dziesietna> kursy;
};
struct TabelaNbp
{
    QStringList waluty;    // the codes of the file's columns, in its order
    QList<DzienNbp> dni;   // by date
};
// Reads the NBP's CSV archive of table A (semicolons; a header line "data;1THB;1USD;…;nr
// tabeli;pełny numer tabeli" where a column of 100 or 10 000 units says so, "100HUF";
// rows "20260102;0,1207;3,6123;…"; a line of the currencies' names and the closing lines
// of codes, names and units are passed over), in UTF-8 or Windows-1250. A rate of
// several units is divided down to one unit. Error with a Polish text for a file that is
// no such archive or has a malformed row.
TabelaNbp czytajArchiwum(const QByteArray &bajty);
// The same from a file.
TabelaNbp wczytajArchiwum(const QString &plik);
// The rate of `waluta` of the last day of the table strictly before `dzien` (the tax point,
// or the day of revenue or cost): the file's day, number and rate. Error (Polish) when the
// file has no such day: the currency is not in the file, the file begins on or after that
// day (the previous year's file is needed), or it ends more than a week before it (a later
// table may exist that the file does not hold).
Kurs kursNaDzien(const TabelaNbp &tabela, const QString &waluta, const QDate &dzien);

} // namespace Waluty
