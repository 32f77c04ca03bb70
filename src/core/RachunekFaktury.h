// The one computation of an invoice's figures (art. 106e ust. 1 pkt 11-15 of the VAT act):
// - a line's net value is its quantity times its unit net price, rounded to the grosz;
// - per rate, the net is the sum of its lines' net values and the tax is that sum times the
//   rate, rounded to the grosz; the gross is net plus tax;
// - the invoice's net, tax and gross are the sums of the per-rate figures.
// A line may still show its own tax and gross (`linia`), but the per-rate table, the
// totals, the amount due and the words are the per-rate figures. Every place that shows or
// writes an invoice's figures takes them from here, or from what was stored of them at save.
#pragma once

#include "Kwota.h"

#include <QList>
#include <QString>

namespace RachunekFaktury {

// How an invoice is computed: from its lines' net values (per rate the tax is the rate on
// the sum of the nets, rounded), or from their gross values (a gross-priced invoice: per
// rate the tax is the sum of the gross values × rate / (100 + rate), rounded half up, and
// the net is the gross less that tax).
enum class Metoda { OdNetto, OdBrutto };
// The texts the invoice keeps of a method ("netto", "brutto") and back (anything else is
// from net).
QString nazwa(Metoda metoda);
Metoda metoda(const QString &nazwa);

// A line's rate as a code, the values of the structured invoice's P_12: 23, 22, 8, 7, 5, 4
// and 3 per cent, "0 KR" (0 % at home), "0 WDT" (intra-EU supply), "0 EX" (export), "zw"
// (exempt), "oo" (reverse charge: the buyer accounts for the tax), "np I" and "np II" (not
// taxable in Poland; II: services of art. 100 ust. 1 pkt 4). A whole percent that is none of
// these (a rate a user added in the settings of an older version) is kept as its number.
// The codes without a percent carry no tax on the invoice.
struct Stawka
{
    QString kod;

    // A typed or stored text as its code: blanks around, a "%" after a percent and the
    // letters' case do not count, a bare 0 is "0 KR"; empty when the text is no rate.
    static QString normalizuj(const QString &tekst);
    // The rate of a text (Stawka{normalizuj(tekst)}); an empty code when it is none.
    static Stawka zTekstu(const QString &tekst) { return Stawka{normalizuj(tekst)}; }
    static Stawka zProcentu(int procent);
    // Every code of the structure, in the order invoices and registers show them.
    static const QStringList &kody();

    bool poprawna() const { return !kod.isEmpty(); }
    // The percent of a code that has one (0 for the three zero rates); -1 for zw, oo, np.
    int procent() const;
    // The percent the tax is computed at: 0 for a code without one.
    int procentPodatku() const { return qMax(0, procent()); }
    // Whether the code is one of the structure's (a kept older percent is not).
    bool zFa3() const;
    bool zwolniona() const { return kod == QLatin1String("zw"); }
    bool odwrotneObciazenie() const { return kod == QLatin1String("oo"); }
    // As a grid or printout shows it: "23%", "0% KR", "zw", "np I".
    QString tekst() const;
    // The place in the order of kody(): higher percents first, then the codes without one.
    int kolejnosc() const;
    bool operator==(const Stawka &) const = default;
};

// A line as the computation takes it: its rate and net value.
struct Linia
{
    Stawka stawka;
    Kwota netto;
    Kwota brutto; // a gross-priced invoice's line value (what Metoda::OdBrutto adds up)
};

// A line's own figures as the grid shows them.
struct WartosciLinii
{
    Kwota netto, vat, brutto;
};
// quantity × unit net price rounded, its tax at the rate rounded, and their sum.
WartosciLinii linia(const Dziesietna &ilosc, const Dziesietna &cena, int procent);
// The same of a net value already known (typed, or read from a file).
WartosciLinii linia(Kwota netto, int procent);
// A line of an invoice computed by `metoda`: `cena` is the unit net price, or the unit
// gross price of a gross-priced invoice (whose line then has gross = quantity × price
// rounded, and its own tax and net split off it).
WartosciLinii linia(const Dziesietna &ilosc, const Dziesietna &cena, const Stawka &stawka, Metoda metoda);
// A gross value split as the gross-priced method splits it: the tax is gross × rate /
// (100 + rate) rounded, the net the rest (the goods editor's price typed gross).
WartosciLinii liniaOdBrutto(Kwota brutto, int procent);

// A typed quantity of a line: at most six decimals, from 0 to kNajwiekszaIlosc; a
// ConversionError that names the field otherwise.
constexpr std::int64_t kNajwiekszaIlosc = 999999999; // whole units; a REAL column keeps 15 digits
Dziesietna ilosc(const QString &tekst, const QString &pole);
// A typed unit price: at most eight decimals, not negative.
Dziesietna cena(const QString &tekst, const QString &pole);
// A quantity as the program shows it: its decimals, none when whole ("288,52", "3").
inline QString tekstIlosci(const Dziesietna &d) { return d.tekst(); }

// The figures of one rate.
struct SumaStawki
{
    Stawka stawka;
    Kwota netto, vat, brutto;
};

// An invoice's figures: one row per rate in the order of Stawka::kody(), and the totals.
struct Sumy
{
    QList<SumaStawki> stawki;
    Kwota netto, vat, brutto;
    // The totals as the sums of the rows (for figures stored or read from a file).
    void zsumuj();
    // The rows in the order of Stawka::kody().
    void uporzadkuj();
};

Sumy policz(const QList<Linia> &linie, Metoda metoda = Metoda::OdNetto);

// The figures of `od` less those of `odjac`, rate by rate (a rate of either is a row), and
// their totals: a correction's differences, a final invoice's remainder after its advances.
Sumy roznica(const Sumy &od, const Sumy &odjac);

// The half of an invoice's tax that may be deducted for a car used also privately: each
// rate's tax halved, rounded half up to the grosz, and added (the purchase register shows
// these halves).
Kwota polowaPodatku(const Sumy &sumy);

} // namespace RachunekFaktury
