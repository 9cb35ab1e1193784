// The database schema at the current level: every table with its fields, keys and
// named indexes, the Version rows and the schema level read from them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/table_def.h"

namespace schema {

// The level a database reaches after the last upgrade step, and its Version value.
inline constexpr int kCurrentLevel = 310;
inline constexpr double kCurrentVersion = 3.1;
// Users.PASS_WD holds the login's Argon2id hash (97 characters and room to spare).
inline constexpr int kPassWdWidth = 128;
// Its width in the databases of before, which held the password itself.
inline constexpr int kOldPassWdWidth = 30;

// Every table of a new database in creation order (Version last); every one has a
// Version row.
const std::vector<platform::db::TableDef>& tables();
// The definition of one table (exact name), nullptr when the schema has none.
const platform::db::TableDef* tableDef(std::string_view name);

// Tables whose Version row came later: the upgrade window adds them when missing, at
// level 200 and 280.
inline constexpr const char* kVersionRowsOf200[] = {"Norme", "ParamJeu", "Ville"};
inline constexpr const char* kVersionRowsOf280[] = {"Bilan", "BilanParam", "Docs",
                                                    "Jeu",   "RefValue",   "Stimulation"};

// The tables as they stood at an older level (the current ones at kCurrentLevel):
// without the columns and indexes later levels add, with the dates still named DATE
// below 200, the users' table named User below 200 and PASS_WD narrower below 310.
std::vector<platform::db::TableDef> tablesAtLevel(int level);
// The tables a database at that level has a Version row for: every table but Version,
// less the rows the upgrade window adds (Norme, ParamJeu, Ville below 200; Bilan,
// BilanParam, Docs, Jeu, RefValue, Stimulation below 280).
std::vector<std::string> versionRowsAtLevel(int level);

// The schema level of a set of Version values: their single-precision minimum times
// 100, rounded half to even; 0 for none.
int levelFromVersions(const std::vector<double>& versions);
// The schema level of the open database, read from its Version table; -1 when the
// table cannot be read.
int schemaLevel(platform::db::Database& db);

}  // namespace schema
