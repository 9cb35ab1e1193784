// A connection to the system's database, opened on an alias or on an SQLite file.
// One connection is used by one thread at a time. Every SQLite connection the layer
// opens runs in WAL mode with a busy time-out and knows the case- and accent-blind
// collation of the case-insensitive indexes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/alias.h"
#include "platform/db/status.h"
#include "platform/db/table_def.h"
#include "platform/db/value.h"

namespace platform::db {

class Backend;

// Rows of a query, each a Value per column.
struct ResultSet {
  std::vector<std::string> columns;
  std::vector<std::vector<Value>> rows;
};

class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens the alias of aliases.ini (`home` empty: platform::homeFolder()).
  Status openAlias(const std::string& aliasName, const std::filesystem::path& home = {});
  Status open(const Alias& alias);
  // Opens an SQLite file; with `create` a missing file is created, else it is an error.
  Status openSqlite(const std::filesystem::path& file, bool create = false);
  // Opens a PostgreSQL database; `schema`, when given, becomes the search path
  // (the tests give every case its own schema).
  Status openPostgres(const std::string& host, int port, const std::string& database,
                      const std::string& user, const std::string& schema = {});
  void close();

  bool isOpen() const;
  Engine engine() const;
  const Alias& alias() const { return alias_; }  // what it was opened on
  const std::string& lastError() const { return lastError_; }

  // "The table file exists" of the old desktop tables.
  bool tableExists(std::string_view tableName);
  // The stored name of a table, matched without regard to case; empty when none.
  std::string resolveTableName(std::string_view tableName);
  std::vector<std::string> tableNames();

  // Structure, as the maintenance program changes it. Names must be identifiers.
  Status createTable(const TableDef& def);
  Status dropTable(std::string_view tableName);
  Status renameTable(std::string_view from, std::string_view to);
  Status addField(std::string_view tableName, const FieldDef& field);  // goes at the end
  Status renameField(std::string_view tableName, std::string_view from, std::string_view to);
  // A text field's new width, in one transaction: the rows, their keys, the next
  // AutoInc key and the named indexes stay. Exact stored names.
  Status changeFieldWidth(std::string_view tableName, std::string_view fieldName, int width);
  // On PostgreSQL an index of a table with a key also gets a companion in the cursor's
  // order (empty values first, the key last) that lets a set be read in index order
  // without a sort; it enforces nothing and is dropped with its index.
  Status createIndex(std::string_view tableName, const IndexDef& index);
  Status dropIndex(std::string_view tableName, std::string_view indexName);
  // The named indexes whose companion is missing (a database made before there were
  // any), and their companions added. None on SQLite: its indexes give that order.
  std::vector<IndexDef> indexesLackingOrder(std::string_view tableName);
  Status addOrderIndexes(std::string_view tableName, int* added = nullptr);
  // The table as stored: fields in column order with types and widths, primary key
  // and named indexes.
  std::optional<TableDef> describeTable(std::string_view tableName);

  // Statements written by the program, never built from values: every value is a
  // `?` placeholder bound from `params`. Identifiers in the text are the caller's to quote.
  Status execute(std::string_view sql, const std::vector<Value>& params = {},
                 int64_t* rowsChanged = nullptr);
  Status query(std::string_view sql, const std::vector<Value>& params, ResultSet* out);

  // Transactions nest: an inner one is a savepoint. Prefer the Transaction guard.
  Status begin();
  Status commit();
  Status rollback();
  int transactionDepth() const { return depth_; }

  // Goes up with every statement that may have written through this connection (and
  // every rollback): the cursors keep their counts of rows until it moves.
  uint64_t writeGeneration() const { return writes_; }

  // Quotes a checked identifier for this engine: "User". Empty when not an identifier.
  static std::string quote(std::string_view identifier);

 private:
  friend class Table;
  Backend* backend() { return backend_.get(); }
  void noteWrite() { ++writes_; }
  Status fail(Status s);

  std::unique_ptr<Backend> backend_;
  Alias alias_;
  std::string lastError_;
  int depth_ = 0;
  uint64_t writes_ = 0;
};

// Begins on construction; rolls back on destruction unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  const Status& status() const { return status_; }  // of the begin
  Status commit();
  void rollback();

 private:
  Database& db_;
  Status status_;
  bool open_ = false;
};

}  // namespace platform::db
