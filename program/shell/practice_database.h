// A new practice's database: the tables of the current schema level, the rows an
// installation ships and the names of the assessment items, in one transaction. The same
// routine makes the SQLite file of a single workstation and fills an empty database (or
// schema) on a PostgreSQL server, so that both engines start alike.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/alias.h"
#include "platform/db/database.h"
#include "platform/db/status.h"

namespace vard99 {

// The tables and views the database (its schema in use, on a server) holds.
platform::db::Status RelationsFound(platform::db::Database& db, std::vector<std::string>* names);

// Makes the practice in the open database when it holds nothing; a database that holds
// anything is left untouched and named in `found` (empty when the practice was made).
// On a server a lock keeps two workstations starting at once from both making it.
platform::db::Status MakePracticeDatabase(platform::db::Database& db,
                                          std::vector<std::string>* found);

// The SQLite file of a new practice (which must not exist yet); none is left half made.
platform::db::Status MakePracticeFile(const std::filesystem::path& file);

// "a, b, c" for a message, the first few names and "…" beyond them.
std::string NamesForMessage(const std::vector<std::string>& names);

}  // namespace vard99
