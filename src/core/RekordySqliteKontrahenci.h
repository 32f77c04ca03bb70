// The contractors' records on SQLite (see Rekordy.h), kept apart from RekordySqlite.cpp;
// RekordySqlite gives them out as kontrahenci().
#pragma once

#include "Rekordy.h"

#include <memory>

std::unique_ptr<RekordyKontrahentow> kontrahenciSqlite(Database &db);
