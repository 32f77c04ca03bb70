// The schema a file of a version must hold to be opened: its tables with their columns
// (name and type) and its views with theirs, as this program makes them, and what a file's
// own schema lacks of it. The newest version's is described when the program is built
// (a small program makes a new database in memory and writes down its schema, which is
// compiled in), so checking a file of the newest version at every start makes no database;
// an older version's is made in memory once per process, when such a file is opened to be
// upgraded.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

namespace WzorSchematu {

// Tables and views by name, each with its columns as "name TYPE" (the type in capitals, as
// declared; empty for a view's computed column), in the order of the columns.
struct Obraz
{
    QMap<QString, QStringList> tabele;
    QMap<QString, QStringList> widoki;
    bool operator==(const Obraz &) const = default;
};

// The tables (the engine's own, sqlite_*, left out) and views of an open database, read in
// one statement.
Obraz odczytaj(Database &db);
// A new database of `wersja` made in memory, read.
Obraz zbuduj(int wersja);
// The schema of `wersja` as this program makes it: the newest version's from the
// description compiled in, when there is one of that version; any other made in memory
// once and kept (connections opened on several threads at once share it).
const Obraz &wzor(int wersja);

// What differs of the file's schema from the pattern: the first table, view or column of
// the pattern the file lacks or holds with another type ("brak tabeli X", "brak kolumny K
// (tabeli X)", "kolumna K (widoku X) ma inny rodzaj danych"), names compared without
// regard to letter case; an empty text when it holds all of them (more is allowed).
QString roznica(const Obraz &wzor, const Obraz &plik);

// A schema as text, with its version, and back: "wersja N", then a line "t NAME" for each
// table and "w NAME" for each view, each followed by a line "k COLUMN" for each of its
// columns. nullopt for a text that is not such a description.
QByteArray opis(const Obraz &obraz, int wersja);
std::optional<Obraz> zOpisu(QByteArrayView tekst, int &wersja);

// The newest version's description, compiled in when the program was built; empty where
// the build could not make it (a cross-compilation), and then the schema is made in memory.
QByteArrayView opisWbudowany();

} // namespace WzorSchematu
