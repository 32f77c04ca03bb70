// The tables, stored queries (views) and indexes of the database, and the rows of a new one.
#pragma once

#include <QString>
#include <QStringList>

class Database;

namespace Schema {

// The statements that create the schema, in order.
QStringList statements();
// Creates the schema and the default rows on an empty database.
void create(Database &db);
// True when the database holds the program's tables.
bool isPresent(Database &db);
// True when the database holds no tables at all.
bool isEmpty(Database &db);

// The default numbering pattern of a new company record.
inline const QString kDefaultNumbering = QStringLiteral("FV/[NNN]/[MM]/[RRRR]");

} // namespace Schema
