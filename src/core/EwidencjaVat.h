// The VAT register (Ewidencja_Vat) of sales or purchases for a period, built from the
// figures each invoice stored when it was saved. The registers window, the command line's
// PDF, the crash run and the benchmarks build and read it here.
#pragma once

#include <QDate>
#include <QString>

#include <functional>

class Database;
class Query;

namespace EwidencjaVat {

// The build itself, in one transaction: the register of kind "FS" or "FZ" for the sale
// dates from `od` up to but not including `przed`. Each stage (a month of a year) is one
// grouped INSERT ... SELECT; `poEtapie` runs after each with the stages done and their
// number. On an error Ewidencja_Vat keeps the previous build. The rows go to the
// connection's own temporary table Ewidencja_Vat (which hides the file's table of that
// name from the connection): each program builds for itself, and two builds never meet.
void buduj(Database &db, const QString &kod, const QDate &od, const QDate &przed,
           const std::function<void(int, int)> &poEtapie = {});

// The rows of the last build, by sale date, as the window lists and prints them.
void otworz(Query &ewidencja);

} // namespace EwidencjaVat
