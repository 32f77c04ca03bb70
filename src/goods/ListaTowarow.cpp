// The goods lists' rows and stock commands (see ListaTowarow.h).
#include "ListaTowarow.h"

#include "Magazynfrm.h"
#include "Dialogs.h"

namespace ListaTowarow {

namespace {

// A service never has a stock record: says so and refuses.
bool usluga(Dialogs &dialogs, const Towar &towar)
{
    // Only the exact kind text "Usługa" counts as a service; every other kind goes on to the stock
    // check.
    if (towar.rodzaj != QStringLiteral("Usługa"))
        return false;
    dialogs.information(
        QStringLiteral("Wskazana pozycja jest usługą i nie może znajdować się na Magazynie!"));
    return true;
}

} // namespace

void pokazNaMagazynie(RekordyTowarow &towary, Dialogs &dialogs, const Sasiad<TMagazyn> &magazyn, const Towar &towar,
                      const QString &brak)
{
    // A row with no positive id is ignored without a message. A service is refused before the
    // database is asked about stock.
    if (towar.id <= 0 || usluga(dialogs, towar))
        return;
    if (!towary.naMagazynie(towar.id)) {
        dialogs.information(brak);
        return;
    }
    // When magazyn tests false, the item is checked but no window is shown.
    if (magazyn)
        magazyn->pokazTowar(towar.nazwa);
}

void utworzNaMagazynie(RekordyTowarow &towary, Dialogs &dialogs, const Sasiad<TMagazyn> &magazyn,
                       const Towar &towar)
{
    if (towar.id <= 0 || usluga(dialogs, towar))
        return;
    // The duplicate check comes before the question, so the user is never asked to add a record
    // that exists.
    if (towary.naMagazynie(towar.id)) {
        dialogs.information(QStringLiteral("Towar JUŻ ZNAJDUJE SIĘ na Magazynie!\rUżywając tego "
                                           "menu możesz przejść do jego stanu na Magazynie"));
        return;
    }
    if (!dialogs.question(QStringLiteral("Dodawanie towaru do stanu na Magazynie."),
                          QStringLiteral("Uwaga!!!\rCzy na pewno chcesz dodać: \r") + towar.nazwa
                              + QStringLiteral("\rdo stanów magazynowych?")))
        return;
    // The record is added before the warehouse window is searched, so the search finds it.
    towary.dodajNaMagazyn(towar.id);
    if (magazyn)
        magazyn->pokazTowar(towar.nazwa);
    dialogs.information(QStringLiteral("Popraniwe dodano:\r") + towar.nazwa
                        + QStringLiteral("\rdo stanów na Magazynie!"));
}

} // namespace ListaTowarow
