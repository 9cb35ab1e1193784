// A new database as an installation ships it.
#pragma once

#include <QDate>
#include <filesystem>

#include "platform/db/database.h"
#include "platform/db/status.h"

namespace schema {

// The administrator every installation has; it cannot be renamed or deleted, and its
// account runs until a date it never reaches in practice.
inline constexpr const char* kAdminName = "ADMIN";
inline const QDate kAdminExpiry{2050, 1, 1};

// Creates every table of the current level in the open, empty database with the rows
// an installation ships (Version rows at the current level, the administrator, the
// plate models), all in one transaction.
platform::db::Status createDatabase(platform::db::Database& db);
// The same for an older schema level (1 to the current one): the tables as they stood
// then (tablesAtLevel), their Version rows at that level, the plate models, and the
// administrator from 230 on, when the expiry dates came.
platform::db::Status createDatabaseAtLevel(platform::db::Database& db, int level);
// Creates the SQLite file (which must not exist yet) and the database in it.
platform::db::Status createSqliteDatabase(const std::filesystem::path& file);

}  // namespace schema
