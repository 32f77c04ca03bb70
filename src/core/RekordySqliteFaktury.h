// The invoice records on the SQLite file of the data folder (see RekordyFaktur in
// Rekordy.h): every statement the invoice windows and the command line need lives here.
#pragma once

#include "Rekordy.h"

#include <memory>

std::unique_ptr<RekordyFaktur> rekordyFakturSqlite(Database &db);
