// Advance invoices and the final invoices that settle them (art. 106b ust. 1 pkt 4 and
// art. 106f of the VAT act).
//
// An advance invoice (ZAL) documents a payment received before the delivery. It names the
// ordered goods or services (the order's lines, kept in Zamowienia_Detale, and its gross
// value, WartoscZamowienia) and has no lines of its own, so it moves no stock. Its per-rate
// figures are the advance's: the amount received split over the order's rates in
// proportion to the order's gross value at each rate, each share rounded half up to the
// grosz and the last rate (in the order of the rate codes) taking what is left, so the
// shares add up to the amount; the tax contained in a share is share × rate / (100 + rate)
// rounded half up (art. 106f ust. 1 pkt 3), its net the rest. Its sale date is the day the
// payment was received (FA(3) P_6), the month in which the register takes it.
//
// A final invoice (ROZ) has the whole delivery as its lines (stock moves by them) and lists
// the advance invoices it settles. Its per-rate figures are what remains (art. 106f ust. 3,
// FA(3) P_13_x, P_14_x and P_15 "kwota pozostała do zapłaty"): per rate the delivery's net
// and tax less the nets and taxes of the advances settled, and its words are those of the
// amount left to pay.
#pragma once

#include "PowiazaniaFaktur.h"
#include "RachunekFaktury.h"
#include "ZapisFaktury.h"

#include <QList>

class Database;

namespace Zaliczki {

// The order's figures per rate (from its lines by the one computation).
RachunekFaktury::Sumy zamowienie(const QList<ZapisFaktury::Pozycja> &linie,
                                 RachunekFaktury::Metoda metoda = RachunekFaktury::Metoda::OdNetto);
// The advance's figures: `otrzymano` (gross) split over the order's rates as above. Raises
// Error with a Polish message when the order has no value or the amount is not above zero
// or above the order's gross value.
RachunekFaktury::Sumy podzial(const RachunekFaktury::Sumy &zamowienie, Kwota otrzymano);
// What remains per rate: the delivery's figures less those of the advances; a rate may go
// below zero where an advance was taken at a rate the delivery does not have.
// The figures of several invoices added per rate.
RachunekFaktury::Sumy suma(const QList<RachunekFaktury::Sumy> &sumy);
RachunekFaktury::Sumy pozostalo(const RachunekFaktury::Sumy &dostawa, const QList<RachunekFaktury::Sumy> &zaliczki);

// Issues an advance invoice: `n` its header (a sale; data_sprzedazy the day the payment was
// received), `linie` the order, `otrzymano` the gross amount received. Its number is the
// sales series'. One write transaction.
ZapisFaktury::Nowa wystawZaliczkowa(Database &db, const ZapisFaktury::Naglowek &n,
                                    const QList<ZapisFaktury::Pozycja> &linie, Kwota otrzymano);
// Issues a final invoice from the draft `szkic` (the delivery's lines) settling the advance
// invoices `zaliczkowe` (their keys): refused when one is no advance invoice of a sale or is
// settled already by another final invoice. One write transaction.
ZapisFaktury::Nowa wystawRozliczajaca(Database &db, const ZapisFaktury::Naglowek &n, qint64 szkic,
                                      const QList<qint64> &zaliczkowe);
// The same with the delivery's lines given (its window's table): they go to a new draft first.
ZapisFaktury::Nowa wystawRozliczajaca(Database &db, const ZapisFaktury::Naglowek &n,
                                      const QList<ZapisFaktury::Pozycja> &linie, const QList<qint64> &zaliczkowe);
// The order of the advance invoice `id` (its lines as ordered, the delivery a final invoice
// starts from).
QList<ZapisFaktury::Pozycja> zamowienieFaktury(Database &db, qint64 id);

// The figures an invoice of kind ZAL or ROZ keeps after its save recomputed `zLinii` from its
// lines: an advance keeps the figures it has, a final invoice gets what remains after its
// advances. Any other kind keeps `zLinii`. Runs inside the save's transaction.
RachunekFaktury::Sumy sumyRodzaju(Database &db, qint64 id, const RachunekFaktury::Sumy &zLinii);

// The final invoice that settles the advance invoice `id`: its key, 0 when none.
qint64 rozliczonaPrzez(Database &db, qint64 id);
// The advance invoices of a sale to the buyer of tax number `nip` not settled yet, oldest
// first (for the final invoice's choice).
QList<qint64> nierozliczone(Database &db, const QString &nip);

} // namespace Zaliczki
