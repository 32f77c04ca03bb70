// The figures an invoice keeps: its per-rate net, tax and gross (table Faktury_Stawki) and
// its totals (Razem_netto, Razem_VAT, Razem_brutto of Faktury), stored when it is saved
// and read by every place that shows or writes them (the list, the printout, the FA(3)
// file, the VAT register, the book), so that a later change of rates, rounding or code
// never changes a document already issued.
#pragma once

#include "RachunekFaktury.h"

class Database;

namespace SumyFaktury {

// The figures of an invoice's lines as they stand in Faktury_Detale (`id` 0 or below: a
// draft's lines), computed by the one computation from each line's net value, or from its
// gross value for a gross-priced invoice.
RachunekFaktury::Sumy zPozycji(Database &db, qint64 id,
                               RachunekFaktury::Metoda metoda = RachunekFaktury::Metoda::OdNetto);
// The method a saved invoice is computed by (from net for a draft's key or an unknown one).
RachunekFaktury::Metoda metoda(Database &db, qint64 id);
// Stores an invoice's figures in place of those it had; runs in the caller's transaction.
void zapisz(Database &db, qint64 id, const RachunekFaktury::Sumy &sumy);
// The stored figures of an invoice (no rows for an invoice without lines).
RachunekFaktury::Sumy odczytaj(Database &db, qint64 id);
// Removes an invoice's per-rate figures (with the invoice itself).
void usun(Database &db, qint64 id);

} // namespace SumyFaktury
