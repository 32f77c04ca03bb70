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

// How an invoice is computed. From gross (per rate the tax is the sum of the lines' gross
// values × rate / (100 + rate), rounded; net = gross - tax) belongs to the invoice model's
// rate codes and gross-priced invoices and is not offered yet.
enum class Metoda { OdNetto };

// A rate as the invoice names it: today a whole percent; its code is the text the stored
// per-rate figures keep ("23"), so codes such as "zw" or "np I" can join later.
struct Stawka
{
    int procent = 0;
    QString kod() const { return QString::number(procent); }
    bool operator==(const Stawka &) const = default;
};

// A line as the computation takes it: its rate and net value.
struct Linia
{
    Stawka stawka;
    Kwota netto;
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
// A gross value split as the gross-priced method splits it: the tax is gross × rate /
// (100 + rate) rounded, the net the rest (the goods editor's price typed gross).
WartosciLinii liniaOdBrutto(Kwota brutto, int procent);

// The figures of one rate.
struct SumaStawki
{
    Stawka stawka;
    Kwota netto, vat, brutto;
};

// An invoice's figures: one row per rate, highest rate first, and the totals.
struct Sumy
{
    QList<SumaStawki> stawki;
    Kwota netto, vat, brutto;
    // The totals as the sums of the rows (for figures stored or read from a file).
    void zsumuj();
};

Sumy policz(const QList<Linia> &linie, Metoda metoda = Metoda::OdNetto);

// The half of an invoice's tax that may be deducted for a car used also privately: each
// rate's tax halved, rounded half up to the grosz, and added (the purchase register shows
// these halves).
Kwota polowaPodatku(const Sumy &sumy);

} // namespace RachunekFaktury
