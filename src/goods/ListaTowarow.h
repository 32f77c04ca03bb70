// What the goods list and the goods picker share: the statement of their lists (the
// catalogue with each item's stock level) and the two stock commands on an item, "show it
// in the warehouse" and "create its stock record".
#pragma once

#include <QString>
#include <QVariant>

class Database;
class Query;
class Dialogs;
class TMagazyn;

namespace ListaTowarow {

// The catalogue joined with the stock: one row per item, Stan empty without a stock record.
// warunek: a condition with "?" placeholders, or empty; porzadek: an ORDER BY expression
// made of our own column names.
QString zapytanie(const QString &warunek, const QString &porzadek);

// One row of such a list: the item a command works on.
struct Towar
{
    qint64 id = 0; // 0: no row
    QString nazwa;
    QString rodzaj;
    QString jednostka;
    QString stawka_vat; // as text; empty when the item has none
    QVariant netto;
    QString pkwiu;
    QVariant stan; // null without a stock record
};
// The row of a list opened with zapytanie(); an empty Towar when there is no such row.
Towar wiersz(const Query &lista, int row);
// The item as it stands in the database now (its price and stock included); an empty Towar
// when it is gone.
Towar wedlugKlucza(Database &db, qint64 id);

// Whether the item has a stock record.
bool naMagazynie(Database &db, qint64 id);

// "podgląd towaru w Magazynie": a service is refused; an item with a stock record is shown
// in the warehouse window, searched by its name; otherwise `brak` is said.
void pokazNaMagazynie(Database &db, Dialogs &dialogs, TMagazyn *magazyn, const Towar &towar,
                      const QString &brak);
// "utwórz towar na Magazynie": a service is refused, an existing record is said; after the
// user agrees the item gets a stock record of 0 and the warehouse window shows it.
void utworzNaMagazynie(Database &db, Dialogs &dialogs, TMagazyn *magazyn, const Towar &towar);

} // namespace ListaTowarow
