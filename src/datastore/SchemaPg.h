// The schema of the program's database on a PostgreSQL server: the tables, views and
// indexes of the current version with the engine's part of the text rules (collation pl,
// case-insensitive text, the program's SQL functions), and the version it holds, kept in
// the table Wersja_schematu as the embedded file keeps it in PRAGMA user_version.
#pragma once

#include <QString>

class Database;

namespace SchemaPg {

// The version the schema text below is written for. A later version's step (appended to
// Schema's steps for the embedded file) has its server's counterpart in this file's steps,
// which take a server database from kBaseVersion on, one version after another.
constexpr int kBaseVersion = 18;

// Creates the schema with the rows of a new database on an empty server database, in
// the current version (0 or Schema::currentVersion(); an older one is refused).
void create(Database &db, int version = 0);
// Brings a server database of an older version up to date, each step with its version in
// one write transaction; DbError when the program lacks the server's step of a version.
void upgrade(Database &db);
int version(Database &db);
void setVersion(Database &db, int version);
// True when the database holds the program's tables; true when it holds no table or view.
bool isPresent(Database &db);
bool isEmpty(Database &db);
// A table's or column's name as the schema spells it ("numer_faktury" → "Numer_faktury"),
// for names the server gives folded; a name it does not know as it is.
QString spelling(const QString &name);

} // namespace SchemaPg
