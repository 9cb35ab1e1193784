// SQLite underneath: WAL, a busy time-out and the case-blind collation on every connection.
#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/db/backend.h"

namespace platform::db {

namespace {

// How long a writer waits for another connection's lock before giving up.
constexpr int kBusyTimeoutMs = 10000;

// Declared column types; read back by describe(). AutoInc must be spelled INTEGER so
// that it becomes the row id.
struct TypeName {
  FieldType type;
  const char* sql;
};
// Used both ways: columnSql() looks a name up by type, fieldType() a type by name. INTEGER is
// settled in fieldType() before the table is searched, so a Long is written as INT.
constexpr TypeName kTypeNames[] = {
    {FieldType::AutoInc, "INTEGER"}, {FieldType::Long, "INT"},
    {FieldType::Short, "SMALLINT"},  {FieldType::Number, "DOUBLE"},
    {FieldType::Alpha, "VARCHAR"},   {FieldType::Memo, "TEXT"},
    {FieldType::Blob, "BLOB"},       {FieldType::Logical, "BOOLEAN"},
    {FieldType::Date, "DATE"},       {FieldType::Time, "TIME"},
};

// SQLite passes lengths in bytes and text without a closing zero. The collator is the pointer
// given at registration.
int compareNoCase(void* collator, int la, const void* a, int lb, const void* b) {
  UErrorCode err = U_ZERO_ERROR;
  const UCollationResult r =
      ucol_strcollUTF8(static_cast<UCollator*>(collator), static_cast<const char*>(a), la,
                       static_cast<const char*>(b), lb, &err);
  if (U_FAILURE(err)) {
    // Not valid UTF-8: fall back to bytes so the order stays total.
    const int c = std::memcmp(a, b, static_cast<size_t>(std::min(la, lb)));
    // With equal leading bytes the shorter text sorts first: "ab" against "abc" gives 2 - 3 = -1.
    return c != 0 ? c : la - lb;
  }
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

// SQLite calls this when the collation is replaced or its connection closes, so the collator lives
// as long as its registration.
void closeCollator(void* collator) {
  ucol_close(static_cast<UCollator*>(collator));
}

// The message belongs to the connection and the next call on it may overwrite it, so it is copied
// first. The extended code is needed to tell a refused key from other constraints, such as NOT
// NULL, which end as Engine.
Status engineError(sqlite3* db, int rc) {
  const std::string msg = sqlite3_errmsg(db);
  const int ext = sqlite3_extended_errcode(db);
  if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
    return {ErrorCode::KeyViolation, msg};
  // The low byte holds the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, which
  // is SQLITE_BUSY.
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return {ErrorCode::Busy, msg};
  return {ErrorCode::Engine, msg};
}

// Owns the connection it is built on. Its statements all pass through step(), which prepares,
// binds and finalizes anew for each call; run() gathers them into rows, runCells() into one flat
// list.
class SqliteBackend final : public Backend {
 public:
  explicit SqliteBackend(sqlite3* db) : db_(db) {}
  ~SqliteBackend() override { sqlite3_close_v2(db_); }

  Engine engine() const override { return Engine::Sqlite; }

  // With `out` null the statement still runs to its end and its rows are dropped. When it fails
  // part way, the rows read until then stay in `out`, so the status must be looked at first.
  Status run(std::string_view sql, const std::vector<Value>& params, ResultSet* out,
             int64_t* changed) override {
    if (out) {
      out->columns.clear();
      out->rows.clear();
    }
    const Status s = step(sql, params, out ? &out->columns : nullptr, [&](sqlite3_stmt* st, int n) {
      if (!out) return;
      std::vector<Value> row;
      row.reserve(static_cast<size_t>(n));
      for (int c = 0; c < n; ++c) row.push_back(column(st, c));
      out->rows.push_back(std::move(row));
    });
    // SQLite reports the rows of the latest INSERT, UPDATE or DELETE; after any other statement
    // the number still belongs to an earlier write.
    if (s && changed) *changed = sqlite3_changes64(db_);
    return s;
  }

  // The rows follow one another without a mark between them: two rows of three columns give six
  // cells, and the caller must know the column count to part them.
  Status runCells(std::string_view sql, const std::vector<Value>& params,
                  std::vector<Value>* cells) override {
    cells->clear();
    return step(sql, params, nullptr, [&](sqlite3_stmt* st, int n) {
      for (int c = 0; c < n; ++c) cells->push_back(column(st, c));
    });
  }

  // The underscore is escaped because LIKE takes a bare one as any single character, which would
  // hide a table named "sqlite2" along with the engine's own.
  std::vector<std::string> tableNames() override {
    ResultSet rs;
    // A catalogue that cannot be read lists nothing; the callers treat it as absent.
    (void)run(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\' ORDER BY name",
        {}, &rs, nullptr);
    std::vector<std::string> names;
    for (const auto& r : rs.rows) names.push_back(r[0].asString());
    return names;
  }

  std::optional<TableDef> describe(const std::string& table) override {
    ResultSet cols;
    if (!run("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid", {table}, &cols,
             nullptr) ||
        cols.rows.empty())
      return std::nullopt;
    TableDef def;
    def.name = table;
    std::vector<std::pair<int64_t, std::string>> pk;
    int pkCount = 0;
    // Counted before the fields are built, because an INTEGER column is the row id only when it is
    // the whole key; in a key of several columns it is read as a Long.
    for (const auto& r : cols.rows) pkCount += r[2].asInt() > 0;
    for (const auto& r : cols.rows) {
      FieldDef f;
      f.name = r[0].asString();
      f.type = fieldType(r[1].asString(), pkCount == 1 && r[2].asInt() > 0, &f.width);
      if (r[2].asInt() > 0) pk.emplace_back(r[2].asInt64(), f.name);
      def.fields.push_back(f);
    }
    std::sort(pk.begin(), pk.end());
    for (auto& p : pk) def.primaryKey.push_back(p.second);

    // Origin 'c' keeps the indexes made by CREATE INDEX and leaves out those SQLite makes itself
    // for PRIMARY KEY and UNIQUE constraints.
    ResultSet idx;
    (void)run("SELECT name, \"unique\" FROM pragma_index_list(?) WHERE origin = 'c' ORDER BY name",
              {table}, &idx, nullptr);
    for (const auto& r : idx.rows) {
      IndexDef ix;
      const std::string physical = r[0].asString();
      ix.name = logicalIndexName(physical);
      ix.unique = r[1].asInt() != 0;
      // The xinfo form is read because it tells each column's collation; key = 1 drops the row id
      // that SQLite adds at the end of an index.
      ResultSet keys;
      (void)run("SELECT name, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno",
                {physical}, &keys, nullptr);
      for (const auto& k : keys.rows) {
        ix.fields.push_back(k[0].asString());
        // One column under the collation marks the whole index as case-insensitive.
        if (sqlite3_stricmp(k[1].asString().c_str(), kCiCollation) == 0) ix.caseInsensitive = true;
      }
      def.indexes.push_back(std::move(ix));
    }
    return def;
  }

  // The names as the file has them, not passed through logicalIndexName() as in describe().
  std::vector<std::string> physicalIndexNames(const std::string& table) override {
    ResultSet rs;
    (void)run("SELECT name FROM pragma_index_list(?) WHERE origin = 'c'", {table}, &rs, nullptr);
    std::vector<std::string> names;
    for (const auto& r : rs.rows) names.push_back(r[0].asString());
    return names;
  }

  std::string columnSql(const FieldDef& field, bool autoIncKey) const override {
    // AUTOINCREMENT keeps the id of a deleted row from being given again; its counter in
    // sqlite_sequence is what changeFieldWidth() has to carry over.
    if (autoIncKey) return "INTEGER PRIMARY KEY AUTOINCREMENT";
    for (const auto& t : kTypeNames)
      if (t.type == field.type) {
        // SQLite does not enforce the width. It stands in the declaration so that fieldType() can
        // read it back.
        if (field.type == FieldType::Alpha)
          return std::string(t.sql) + "(" +
                 std::to_string(field.width > 0 ? field.width : kDefaultAlphaWidth) + ")";
        return t.sql;
      }
    return "TEXT";
  }

  // SQLite cannot retype a column: the table is made anew under a scratch name, filled,
  // put in place of the old one, and given back its indexes, triggers and counter.
  Status changeFieldWidth(const TableDef& def, const FieldDef&) override {
    // Read before anything is dropped, since DROP TABLE takes the indexes and triggers with it.
    // Entries without SQL are the automatic indexes, which the new table's constraints bring
    // along. No transaction is opened here, so undoing the earlier steps after a failure depends
    // on one held by the caller.
    ResultSet objects;
    Status s = run(
        "SELECT sql FROM sqlite_schema WHERE tbl_name = ? AND type IN ('index', 'trigger') "
        "AND sql IS NOT NULL ORDER BY type, name",
        {def.name}, &objects, nullptr);
    if (!s) return s;
    ResultSet counter;
    // The sqlite_sequence table exists only once some AUTOINCREMENT table was made, so a failed
    // read counts as having no counter.
    const bool counted = run("SELECT seq FROM sqlite_sequence WHERE name = ?", {def.name},
                             &counter, nullptr) &&
                         !counter.rows.empty();
    const std::string scratch = def.name + "_vard_rebuild";
    std::string columns;
    // The same list names the columns on both sides of the copy, so each value goes to the column
    // of its own name.
    for (const auto& f : def.fields) columns += (columns.empty() ? "" : ", ") + quoteIdentifier(f.name);
    const std::string table = quoteIdentifier(def.name);
    // The order matters: the rows are copied before the old table goes, and the old table must go
    // before its name is free for the scratch one.
    for (const std::string& sql :
         {createTableSql(*this, def, scratch),
          "INSERT INTO " + quoteIdentifier(scratch) + " (" + columns + ") SELECT " + columns +
              " FROM " + table,
          "DROP TABLE " + table, "ALTER TABLE " + quoteIdentifier(scratch) + " RENAME TO " + table}) {
      s = run(sql, {}, nullptr, nullptr);
      if (!s) return s;
    }
    // The saved statements name the table by its real name, so they can run only after the rename.
    for (const auto& row : objects.rows) {
      s = run(row[0].asString(), {}, nullptr, nullptr);
      if (!s) return s;
    }
    if (!counted) return {};
    // The copy left a counter at the highest id present, which may be too low: if ids 9 and 10 of
    // ten were deleted, it stands at 8 and 9 would be given again. The entry is deleted first
    // because nothing in sqlite_sequence prevents two rows for one table.
    s = run("DELETE FROM sqlite_sequence WHERE name = ?", {def.name}, nullptr, nullptr);
    if (s)
      s = run("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {def.name, counter.rows[0][0]},
              nullptr, nullptr);
    return s;
  }

  RowIdentity identity(const TableDef&) const override { return {{"rowid"}, {"rowid = ?"}}; }
  const char* lengthFunction() const override { return "length"; }
  Status changeToken(std::string* token) override {
    // Moves on whenever another connection commits to the file.
    std::vector<Value> cells;
    // This connection's own commits do not move the value. On failure the token is left empty.
    const Status s = runCells("PRAGMA data_version", {}, &cells);
    *token = s && !cells.empty() ? std::to_string(cells[0].asInt64()) : std::string();
    return s;
  }
  // Takes the write lock at once: two readers that both upgrade later would deadlock.
  const char* beginSql() const override { return "BEGIN IMMEDIATE"; }

 private:
  // Prepares and binds the statement, names its columns into `columns` when given, then
  // hands each row to `row(statement, column count)`.
  template <class RowFn>
  Status step(std::string_view sql, const std::vector<Value>& params,
              std::vector<std::string>* columns, RowFn&& row) {
    sqlite3_stmt* st = nullptr;
    // The view need not end in a zero, so its length is passed. Only the first statement of the
    // text is compiled.
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) return engineError(db_, rc);
    // Finalizes on every return below; a returned engineError() has copied its message by then.
    struct Finalizer {
      sqlite3_stmt* s;
      ~Finalizer() { sqlite3_finalize(s); }
    } fin{st};
    // SQLite would silently take an unbound parameter as NULL, so a wrong count is refused before
    // anything runs.
    if (sqlite3_bind_parameter_count(st) != static_cast<int>(params.size()))
      return {ErrorCode::Engine, "wrong number of parameters"};
    for (size_t i = 0; i < params.size(); ++i) {
      rc = bind(st, static_cast<int>(i) + 1, params[i]);
      if (rc != SQLITE_OK) return engineError(db_, rc);
    }
    const int n = sqlite3_column_count(st);
    // Named before the first row is fetched, so that a query finding nothing still tells its
    // columns.
    if (columns)
      for (int c = 0; c < n; ++c) columns->emplace_back(sqlite3_column_name(st, c));
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st, n);
    // The loop ends at whatever is not a row, and of those only SQLITE_DONE is success.
    return rc == SQLITE_DONE ? Status() : engineError(db_, rc);
  }

  static FieldType fieldType(const std::string& declared, bool soleKey, int* width) {
    *width = 0;
    // "VARCHAR(40)" is cut to "VARCHAR" for the lookup; the width is then read after the bracket,
    // where atoi stops at the closing one and gives 40.
    std::string base = declared.substr(0, declared.find('('));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    if (sqlite3_stricmp(base.c_str(), "INTEGER") == 0)
      return soleKey ? FieldType::AutoInc : FieldType::Long;
    for (const auto& t : kTypeNames)
      if (sqlite3_stricmp(base.c_str(), t.sql) == 0) {
        if (t.type == FieldType::Alpha) {
          const auto open = declared.find('(');
          *width = open == std::string::npos ? kDefaultAlphaWidth
                                             : std::atoi(declared.c_str() + open + 1);
        }
        return t.type;
      }
    // A declared type outside the table is treated as free text.
    return FieldType::Memo;
  }

  int bind(sqlite3_stmt* st, int i, const Value& v) {
    switch (v.kind()) {
      case Value::Kind::Null:
        return sqlite3_bind_null(st, i);
      case Value::Kind::Int:
      case Value::Kind::Bool:
        return sqlite3_bind_int64(st, i, v.asInt64());
      case Value::Kind::Double:
        return sqlite3_bind_double(st, i, v.asDouble());
      case Value::Kind::Bytes: {
        // The bytes, like the string below, are a local that ends with this block, so
        // SQLITE_TRANSIENT makes SQLite take its own copy.
        const Bytes b = v.asBytes();
        return sqlite3_bind_blob64(st, i, b.data(), b.size(), SQLITE_TRANSIENT);
      }
      case Value::Kind::Text:
      case Value::Kind::Date:
      case Value::Kind::Time: {
        const std::string s = v.asString();
        return sqlite3_bind_text64(st, i, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      }
    }
    return SQLITE_MISUSE;
  }

  // The kind follows how the value is stored, not the column's declared type: what bind() wrote
  // from a Date comes back as text, and from a Bool as an integer.
  static Value column(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
      case SQLITE_INTEGER:
        return Value(static_cast<int64_t>(sqlite3_column_int64(st, c)));
      case SQLITE_FLOAT:
        return Value(sqlite3_column_double(st, c));
      case SQLITE_TEXT: {
        // The text is fetched before its length, as fetching may convert it and change the byte
        // count. Using the length keeps zeros inside the text.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return Value(std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, c))));
      }
      case SQLITE_BLOB: {
        const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st, c));
        return Value(Bytes(p, p + sqlite3_column_bytes(st, c)));
      }
      default:
        return Value();
    }
  }

  sqlite3* db_;
};

}  // namespace

// Same comparison as the server's ICU collation "und-u-ks-level1".
bool registerSqliteCollation(sqlite3* db) {
  UErrorCode err = U_ZERO_ERROR;
  UCollator* coll = ucol_open("und", &err);
  if (U_FAILURE(err)) return false;
  // Primary strength compares base letters alone, so accents are ignored as well as case: "Resume"
  // equals "résumé".
  ucol_setStrength(coll, UCOL_PRIMARY);
  return sqlite3_create_collation_v2(db, kCiCollation, SQLITE_UTF8, coll, compareNoCase,
                                     closeCollator) == SQLITE_OK;
}

std::unique_ptr<Backend> openSqliteBackend(const std::filesystem::path& file, bool create,
                                           Status* status) {
  sqlite3* db = nullptr;
  const int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  // SQLite usually gives a handle even when the open fails. It carries the message and must still
  // be closed; it is null only when memory ran out.
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    *status = {ErrorCode::ConnectFailed,
               "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory")};
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (!registerSqliteCollation(db)) {
    *status = {ErrorCode::ConnectFailed,
               "cannot register the collation " + std::string(kCiCollation)};
    sqlite3_close_v2(db);
    return nullptr;
  }
  // From here the backend owns the connection, so the failure below closes it by destroying the
  // backend.
  auto backend = std::make_unique<SqliteBackend>(db);
  ResultSet rs;
  // Opening alone reads nothing of the file; this is the first statement to do so, and a file that
  // is no database fails here.
  const Status s = backend->run("PRAGMA journal_mode = WAL", {}, &rs, nullptr);
  if (!s) {
    *status = {ErrorCode::ConnectFailed, "cannot open " + file.string() + ": " + s.message()};
    return nullptr;
  }
  *status = {};
  return backend;
}

}  // namespace platform::db
