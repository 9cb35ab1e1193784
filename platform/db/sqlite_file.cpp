/*
 * Looks into an SQLite file through a read-only connection made and closed within each call. One
 * function lists the tables and sorts failures into damage or no database; the other runs the
 * engine's page check and joins its findings into one text.
 */
#include "platform/db/sqlite_file.h"

#include <sqlite3.h>

#include <memory>

#include "platform/db/backend.h"

namespace platform::db {

SqliteFileState readSqliteTables(const std::filesystem::path& file,
                                 std::vector<std::string>* tables, std::string* message) {
  tables->clear();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  // Closes the handle on every return, also the one a failed open may leave.
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> owner(db, sqlite3_close_v2);
  if (rc != SQLITE_OK) {
    if (message) *message = db ? sqlite3_errmsg(db) : "out of memory";
    return SqliteFileState::NotADatabase;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_stmt* statement = nullptr;
  // Preparing is what first reads the file, so a file of another kind is found out here, not at
  // the open.
  rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1,
                          &statement, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    // Set back so that the loop goes on; it ends with SQLITE_DONE or an error.
    rc = SQLITE_OK;
    if (const auto* name = sqlite3_column_text(statement, 0))
      tables->emplace_back(reinterpret_cast<const char*>(name));
  }
  sqlite3_finalize(statement);
  if (rc == SQLITE_DONE) return SqliteFileState::Readable;
  if (message) *message = sqlite3_errmsg(db);
  return (rc & 0xff) == SQLITE_CORRUPT ? SqliteFileState::Damaged : SqliteFileState::NotADatabase;
}

bool checkSqlitePages(const std::filesystem::path& file, std::string* message) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> owner(db, sqlite3_close_v2);
  if (rc != SQLITE_OK) {
    if (message) *message = db ? sqlite3_errmsg(db) : "out of memory";
    return false;
  }
  // The indexes name the layer's collation: without it nothing of them reads.
  if (!registerSqliteCollation(db)) {
    if (message) *message = "no collation";
    return false;
  }
  sqlite3_stmt* statement = nullptr;
  std::string found;
  // A few of the damages are enough to name it.
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(5)", -1, &statement, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const std::string text = line ? line : "";
    // A file without damage gives the single row "ok", which is no finding.
    if (text != "ok") found += (found.empty() ? "" : "\n") + text;
  }
  // A check that breaks off counts as damage too, its error added as the last line.
  if (rc != SQLITE_DONE) found += (found.empty() ? "" : "\n") + std::string(sqlite3_errmsg(db));
  sqlite3_finalize(statement);
  if (message) *message = found;
  return found.empty();
}

}  // namespace platform::db
