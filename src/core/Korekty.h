// Correcting invoices (KOR) issued in the program, and corrections of purchases typed by
// hand. A correction starts from the invoice it corrects: its lines as they stand become
// the correction's lines before it (Faktury_Detale_Przed) and its first lines after it
// (the correction's own lines, held in an editor's draft until the save). The save
// (wystaw) runs in one write transaction: a sale's correction takes its number from the
// corrections' own series (Numeracja, `korekta`), its per-rate figures are the
// differences after minus before (each state computed by the one computation: per rate the
// tax on the sum of the nets), negative where the value falls, its words are those of the
// amount to pay or to return, and stock moves by the difference of the quantities.
//
// A correction of an advance invoice (KOR_ZAL) has no lines of its own either: it holds the
// order before and after it (Zamowienia_Detale, Stan_przed) and the advance's gross amount
// before it (P_15ZK); its figures are the advance after it (the amount after split over the
// order after it, as an advance invoice's: Zaliczki::podzial) less the advance as it stood
// (the advance invoice's figures with those of its earlier corrections). A correction of a
// final invoice (KOR_ROZ) has the delivery's lines before and after it and the final
// invoice's advances; its figures are the differences of the lines (the advances deducted
// stay the same), its P_15ZK the amount the final invoice left to pay as it stood.
//
// Where a correction counts (the VAT register, JPK_V7M, the book): a decrease of the tax
// base in the month of the correction (a sale's: its issue date, art. 29a ust. 13 of the
// VAT act; a purchase's: the day it was received); an increase in the month of the
// corrected invoice when it mends a mistake made at the sale (Typ_korekty 1, the default),
// else in the correction's month. dzienRejestru is that rule, once.
#pragma once

#include "PowiazaniaFaktur.h"
#include "RachunekFaktury.h"
#include "ZapisFaktury.h"

#include <QDate>
#include <QString>

#include <optional>

class Database;

namespace Korekty {

// A correction begun: the draft holding its lines after (a copy of the corrected
// invoice's lines), its header (the corrected invoice's parties, method and sale date; the
// issue date `dzis`; the number the corrections' series would give a sale), and its kind
// and link (KOR, the corrected invoice as the last one of its chain, its lines before,
// Typ_korekty 1).
struct Poczatek
{
    qint64 szkic = 0;
    ZapisFaktury::Naglowek naglowek;
    PowiazaniaFaktur::Dane dane;
    // A correction of an advance: the advance's gross amount as it stands (the draft's lines
    // are then the order as it stands, the lines after the correction).
    std::optional<Kwota> zaliczka;
};
// Begins a correction of the saved invoice `id` (a sale or a purchase; a correction is
// corrected again from the lines it has after it). Error when there is no such invoice.
Poczatek zacznij(Database &db, qint64 id, const QDate &dzis);

// An invoice's header as stored.
ZapisFaktury::Naglowek naglowek(Database &db, qint64 id);

// The figures of lines as the one computation gives them.
RachunekFaktury::Sumy sumy(const QList<ZapisFaktury::Pozycja> &pozycje, RachunekFaktury::Metoda metoda);
// Per rate code of either, after minus before (net, tax and gross), in the order of the
// rate codes, with their totals.
RachunekFaktury::Sumy roznice(const RachunekFaktury::Sumy &przed, const RachunekFaktury::Sumy &po);
// Whether a correction's differences lower the tax base: the net falls, or with the net
// unchanged the tax falls.
bool zmniejszenie(const RachunekFaktury::Sumy &roznice);
// The amount to pay (positive) or to return (negative) in words, without its sign
// ("sto dwadzieścia trzy zł zero gr").
QString slownie(const RachunekFaktury::Sumy &roznice, const QString &waluta = QString());
// "Do zapłaty" or "Do zwrotu" of a correction's gross difference.
QString naglowekKwoty(const Kwota &brutto);

// Saves the correction: header `n` (a sale's number comes from the corrections' series
// whatever n.numer says; a purchase keeps n.numer), its lines after from the draft
// `szkic`, its kind and link `d` (Typ::KOR unless another correction's kind is given; the
// lines before are read again from the corrected invoice when that is in the program, else
// d.wiersze_przed as given). Refused without a corrected invoice or a reason. A correction of
// an advance (Typ::KOR_ZAL) takes the draft's lines as the order after it and `zaliczkaPo` as
// the advance's gross amount after it (none: unchanged); it gets no lines of its own.
ZapisFaktury::Nowa wystaw(Database &db, const ZapisFaktury::Naglowek &n, qint64 szkic, PowiazaniaFaktur::Dane d,
                          std::optional<Kwota> zaliczkaPo = std::nullopt);

// The figures the save of the correction `d` would store with the lines after it under
// `szkic` (and for a correction of an advance the amount `zaliczkaPo`): what its editor shows.
RachunekFaktury::Sumy roznice(Database &db, const PowiazaniaFaktur::Dane &d, qint64 szkic, RachunekFaktury::Metoda metoda,
                              std::optional<Kwota> zaliczkaPo = std::nullopt);

// An advance invoice's figures as they stand after the corrections up to the invoice `id`
// (an advance invoice or a correction of one).
RachunekFaktury::Sumy stanZaliczki(Database &db, qint64 id);
// The advance invoice `id`'s figures as they stand now, with all its corrections in the
// program: what a final invoice deducts.
RachunekFaktury::Sumy zaliczkaTeraz(Database &db, qint64 id);

// The figures of a saved correction from its lines before and after (ZapisFaktury::popraw
// of a correction stores these); a correction of an advance, or one without lines before or
// after (a received correction by rates only), keeps the figures it has.
RachunekFaktury::Sumy roznice(Database &db, qint64 id, RachunekFaktury::Metoda metoda);

// Whether the invoice `id` is a correction of any kind.
bool jestKorekta(Database &db, qint64 id);

// The day an invoice counts from in the VAT register and JPK_V7M, as an SQL expression
// over the columns of Faktury F: a plain sale its sale date, a plain purchase its
// deduction day (JpkV7m::kDataOdliczenia), a correction by the rule above.
QString dzienRejestru(bool sprzedaz);
// The condition "counts in the period from `od` up to but not including `przed`" (their
// parameters' texts, ":od" or "?1"), written so that the sale-date order serves the plain
// invoices.
QString wOkresie(bool sprzedaz, const QString &od, const QString &przed);

// What the user is told before an issued invoice is changed (exported to FA(3), given a
// KSeF number, posted to the book or in the register this program built last); empty when
// it may be changed freely.
QString powodOstrzezenia(Database &db, qint64 id);

} // namespace Korekty
