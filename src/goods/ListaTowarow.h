// What the goods list and the goods picker share: the rows of their lists (the catalogue
// with each item's stock level, filled by the goods records) and the two stock commands on
// an item, "show it in the warehouse" and "create its stock record".
#pragma once

#include "Rekordy.h"
#include "Sasiad.h"

#include <QString>

class Query;
class Dialogs;
class TMagazyn;

namespace ListaTowarow {

// One row of the lists: the item a command works on.
using Towar = RekordyTowarow::Towar;
// The row of a list the records filled; an empty Towar when there is no such row.
inline Towar wiersz(const Query &lista, int row) { return RekordyTowarow::wiersz(lista, row); }

// "podgląd towaru w Magazynie": a service is refused; an item with a stock record is shown
// in the warehouse window, searched by its name; otherwise `brak` is said.
void pokazNaMagazynie(RekordyTowarow &towary, Dialogs &dialogs, const Sasiad<TMagazyn> &magazyn, const Towar &towar,
                      const QString &brak);
// "utwórz towar na Magazynie": a service is refused, an existing record is said; after the
// user agrees the item gets a stock record of 0 and the warehouse window shows it.
void utworzNaMagazynie(RekordyTowarow &towary, Dialogs &dialogs, const Sasiad<TMagazyn> &magazyn,
                       const Towar &towar);

} // namespace ListaTowarow
