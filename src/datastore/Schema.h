// The tables, stored queries (views) and indexes of the database, and the rows of a new one.
#pragma once

#include <QString>
#include <QStringList>

class Database;

namespace Schema {

// The schema's version, kept in the file as PRAGMA user_version. Version 1 is the first
// schema (statements()); every later change is a migration step that takes a file from
// one version to the next, never an edit of the first schema. A file of the first release
// carries 0 there and holds version 1.
int currentVersion();
// The version a file says it holds (0 taken as 1).
int version(Database &db);
// True when the file is older than this program's schema (or carries no version).
bool needsUpgrade(Database &db);
// Brings a file of an older version up to date, one step after another, each step and
// its new version number in one transaction: a failed step leaves the file at the last
// version that was reached.
void upgrade(Database &db);

// The statements that create the first schema, in order.
QStringList statements();
// Creates the schema and the default rows on an empty database, in the current version
// (0) or an older one.
void create(Database &db, int version = 0);
// True when the database holds the program's tables.
bool isPresent(Database &db);
// True when the database holds no tables at all.
bool isEmpty(Database &db);

// The default numbering pattern of a new company record.
inline const QString kDefaultNumbering = QStringLiteral("FV/[NNN]/[MM]/[RRRR]");

} // namespace Schema
