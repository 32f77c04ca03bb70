// The entries of the revenue and expense book for a period, in the book's order: what the
// book's window lists and what its printout and the command line's PDF print.
#pragma once

#include "Okres.h"

class Query;

namespace KsiegaOkresu {

// Opens `ksiega` on the entries dated from okres.od up to but not including okres.przed,
// by date and then as they were entered.
void otworz(Query &ksiega, const Okres::Zakres &okres);

} // namespace KsiegaOkresu
