/*
 * Builds a database at a chosen schema level: the tables, then the shipped rows, then the key
 * counter, in one transaction whose commit is reached only when each step succeeded.
 * createSqliteDatabase wraps this with the making of the file and its removal on failure.
 */
#include "maintenance/schema/create_database.h"

#include <QDate>

#include "maintenance/schema/plates.h"
#include "maintenance/schema/schema.h"

namespace schema {

namespace {

using platform::db::Database;
using platform::db::ErrorCode;
using platform::db::Status;
using platform::db::Value;

// The level that brought the administrator (with the expiry dates). Its password is
// empty until the administrator sets one.
constexpr int kAdminAddedAt = 230;

Status shipRows(Database& db, int level) {
  // Levels are stored as hundredths: 310 becomes 3.1, which levelFromVersions multiplies by 100
  // again.
  const double version = level / 100.0;
  for (const std::string& table : versionRowsAtLevel(level)) {
    const Status s = db.execute("INSERT INTO \"Version\" (\"NomTable\", \"Version\") VALUES (?, ?)",
                                {table, version});
    if (!s) return s;
  }
  for (const PlateModel& p : shippedPlates()) {
    const Status s = db.execute(
        "INSERT INTO \"Plates\" (\"ID_Pla\", \"Name\", \"ValMax\", \"NbCapX\", \"NbCapY\", "
        "\"DimCapX\", \"DimCapY\") VALUES (?, ?, ?, ?, ?, ?, ?)",
        {p.idPla, p.name, int{p.valMax}, int{p.nbCapX}, int{p.nbCapY}, p.dimCapX, p.dimCapY});
    if (!s) return s;
  }
  // An empty Status counts as success, so a database at level 200 is complete here without an
  // administrator.
  if (level < kAdminAddedAt) return {};
  return db.execute("INSERT INTO \"Users\" (\"NOM\", \"EXPIRE_DATE\") VALUES (?, ?)",
                    {kAdminName, kAdminExpiry});
}

// Keys given explicitly above: later rows get keys after them.
Status advanceKeys(Database& db) {
  // In PostgreSQL an explicit key does not move the column's sequence. Without this the next plate
  // would be given 1 and collide; after setval to 14 it gets 15.
  if (db.engine() != platform::db::Engine::Postgres) return {};
  return db.execute(
      "SELECT setval(pg_get_serial_sequence(?, ?), (SELECT max(\"ID_Pla\") FROM \"Plates\"))",
      {"\"Plates\"", "ID_Pla"});
}

}  // namespace

Status createDatabase(Database& db) {
  return createDatabaseAtLevel(db, kCurrentLevel);
}

Status createDatabaseAtLevel(Database& db, int level) {
  if (!db.isOpen()) return {ErrorCode::NotOpen, "the database is not open"};
  if (level <= 0 || level > kCurrentLevel)
    return {ErrorCode::BadValue, "no schema level " + std::to_string(level)};
  platform::db::Transaction t(db);
  if (!t.status()) return t.status();
  for (const auto& def : tablesAtLevel(level)) {
    const Status s = db.createTable(def);
    if (!s) return s;
  }
  Status s = shipRows(db, level);
  if (s) s = advanceKeys(db);
  return s ? t.commit() : s;
}

Status createSqliteDatabase(const std::filesystem::path& file) {
  std::error_code ec;
  // Refusing an existing file also means that the cleanup below can only remove what this call
  // created.
  if (std::filesystem::exists(file, ec))
    return {ErrorCode::BadValue, file.string() + " exists already"};
  Database db;
  Status s = db.openSqlite(file, true);
  if (s) s = createDatabase(db);
  // Closed before the removal, so the connection no longer holds the file or its -wal and -shm
  // companions.
  db.close();
  if (!s) {
    // Leave no half-made database behind.
    for (const char* suffix : {"", "-wal", "-shm"})
      std::filesystem::remove(file.string() + suffix, ec);
  }
  return s;
}

}  // namespace schema
