// What each engine provides underneath Database and Table. Internal to the layer.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/alias.h"
#include "platform/db/database.h"
#include "platform/db/status.h"
#include "platform/db/table_def.h"
#include "platform/db/value.h"

struct sqlite3;

namespace platform::db {

// Registers on a raw SQLite connection the case- and accent-blind collation of the
// case-insensitive indexes, as every connection of the layer has it.
bool registerSqliteCollation(sqlite3* db);

// Collation of the case-insensitive indexes: blind to letter case and accents.
inline constexpr const char* kCiCollation = "vard_ci";
// Physical index names are "<table>.<index>": index names are per table here, per
// schema in SQL.
inline constexpr char kIndexNameSeparator = '.';

// How rows of a table are told apart: expressions to select, and to match with one
// parameter each.
struct RowIdentity {
  std::vector<std::string> select;  // e.g. rowid, "PK_PAT", ctid::text
  std::vector<std::string> match;   // e.g. rowid = ?, ctid = ?::tid
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual Engine engine() const = 0;

  // One statement with `?` placeholders bound from `params`; rows into `out` when given.
  virtual Status run(std::string_view sql, const std::vector<Value>& params, ResultSet* out,
                     int64_t* changed) = 0;
  // A query's cells row after row in one block, without a vector per row: for the many
  // small rows of a set's keys.
  virtual Status runCells(std::string_view sql, const std::vector<Value>& params,
                          std::vector<Value>* cells) = 0;

  virtual std::vector<std::string> tableNames() = 0;
  // The stored structure of a table named exactly `table`.
  virtual std::optional<TableDef> describe(const std::string& table) = 0;
  // Stored names of the table's named indexes.
  virtual std::vector<std::string> physicalIndexNames(const std::string& table) = 0;
  virtual std::string columnSql(const FieldDef& field, bool autoIncKey) const = 0;
  virtual RowIdentity identity(const TableDef& def) const = 0;
  // A text that stays the same while no other connection commits a change this one could
  // see: what was counted under one text still holds under it (this connection's own
  // writes are counted by Database).
  virtual Status changeToken(std::string* token) = 0;
  // The SQL function giving a text's length in characters.
  virtual const char* lengthFunction() const = 0;
  // After a row was stored with an explicit AutoInc value: keep later keys above it.
  virtual Status afterExplicitAutoInc(const std::string& /*table*/, const std::string& /*field*/) {
    return {};
  }
  // Gives `field` of the table its width, `def` being the table as it is to become;
  // runs inside a transaction of the caller.
  virtual Status changeFieldWidth(const TableDef& def, const FieldDef& field) = 0;
  // Statement that opens the outermost transaction.
  virtual const char* beginSql() const { return "BEGIN"; }
};

std::string quoteIdentifier(
    std::string_view name);  // "name", doubling no quotes: names are checked
std::string physicalIndexName(std::string_view table, std::string_view index);
std::string logicalIndexName(std::string_view physical);  // after the first separator
// On PostgreSQL a named index has an ordering companion "<physical>.order": its fields
// in the cursor's order (empty values first) and then the row key, so that reading a
// set in index order is an index scan, not a sort. Its logical name is never an
// identifier, so it never passes for a named index.
std::string orderIndexName(std::string_view physical);
bool isOrderIndex(std::string_view physical);
// CREATE TABLE for `def` under the name `asName`, its AutoInc field the key.
std::string createTableSql(const Backend& backend, const TableDef& def, std::string_view asName);

// Each returns nullptr and the reason in `status` when the connection fails.
std::unique_ptr<Backend> openSqliteBackend(const std::filesystem::path& file, bool create,
                                           Status* status);
std::unique_ptr<Backend> openPostgresBackend(const Alias& alias, Status* status);

}  // namespace platform::db
