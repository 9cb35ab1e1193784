// How a merge reads a database of this system of any schema level: the tables that
// older levels lack, the users' table under its older name, and fields under their older
// names.
#pragma once

#include <filesystem>
#include <string>

#include "maintenance/import/import_source.h"

namespace harvel {

// Whether the folder holds the table file `name` ("Posturo.db"), whatever its case.
bool hasTableFile(const std::filesystem::path& folder, const std::string& name);

// The users' table: "User" where the folder holds "User.db", else "Users".
std::string usersTableOf(const std::filesystem::path& folder);

// The field `name` of a row, or the field `older` where the source has no `name` (DATE
// for DATE_PAT and DATE_EXA below level 200).
platform::db::Value valueOrOlder(const SourceTable& table, int row, const char* name,
                                 const char* older);

}  // namespace harvel
