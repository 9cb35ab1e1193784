/*
 * Implements a connection that checks names, builds SQL and hands it to the Backend chosen when it
 * was opened. Statements and structure changes need an open connection and otherwise give NotOpen.
 * Failures pass through fail(), which keeps their text for lastError(). Transactions nest by a
 * depth counter, and the Transaction guard undoes what was not committed, which is how a table and
 * its indexes are created as a whole. A second counter moves with possible writes through
 * execute() and query(), with rollbacks and on closing, so that counts of rows kept elsewhere can
 * be dropped in time.
 */
#include "platform/db/database.h"

#include <QString>
#include <algorithm>
#include <atomic>

#include "platform/db/backend.h"

namespace platform::db {

namespace {

// A plain SELECT (the queries of the program's reads), which writes nothing.
bool isReadOnly(std::string_view sql) {
  // Blanks and opening brackets are skipped, so "(SELECT ..." is a read. Other openings, such as
  // WITH or an SQL comment, pass for a write: that costs a needless recount at worst, whereas a
  // write taken for a read would leave old counts in use.
  const size_t at = sql.find_first_not_of(" \t\r\n(");
  // The comparison below reads exactly six bytes, so at least six must be left.
  if (at == std::string_view::npos || sql.size() - at < 6) return false;
  return QString::fromUtf8(sql.data() + at, 6).compare("SELECT", Qt::CaseInsensitive) == 0;
}

bool sameNoCase(std::string_view a, std::string_view b) {
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                      Qt::CaseInsensitive) == 0;
}

Status badName(std::string_view name) {
  return {ErrorCode::BadName, "not a valid name: \"" + std::string(name) + "\""};
}

Status notOpen() {
  return {ErrorCode::NotOpen, "the database is not open"};
}

bool isText(FieldType t) {
  return t == FieldType::Alpha || t == FieldType::Memo;
}

}  // namespace

std::string quoteIdentifier(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

std::string physicalIndexName(std::string_view table, std::string_view index) {
  return std::string(table) + kIndexNameSeparator + std::string(index);
}

std::string logicalIndexName(std::string_view physical) {
  // Cut at the first separator only: "PAT.NAME.order" gives "NAME.order", and isOrderIndex()
  // relies on the separator that remains. A name without one comes back whole.
  const auto p = physical.find(kIndexNameSeparator);
  return std::string(p == std::string_view::npos ? physical : physical.substr(p + 1));
}

namespace {

constexpr std::string_view kOrderIndexSuffix = ".order";
// Longer names the server would cut, and the cut name could be another index's.
constexpr size_t kMaxServerNameBytes = 63;

// The index's fields for CREATE INDEX: the case-blind collation on text fields where
// the index has it, then `after` (" NULLS FIRST" or nothing).
Status indexColumns(const TableDef& def, const IndexDef& index, std::string_view after,
                    std::string* sql) {
  for (size_t i = 0; i < index.fields.size(); ++i) {
    const FieldDef* f = def.field(index.fields[i]);
    // The text built so far stays in `sql` on failure, so the caller must discard it.
    if (!f) return {ErrorCode::NoSuchField, def.name + " has no field " + index.fields[i]};
    if (i) *sql += ", ";
    *sql += quoteIdentifier(f->name);
    if (index.caseInsensitive && isText(f->type)) *sql += std::string(" COLLATE ") + kCiCollation;
    *sql += after;
  }
  return {};
}

// CREATE INDEX of the ordering companion of `index` (stored as `physical`) on PostgreSQL,
// empty where there is none: another engine, a table without key, a name too long.
std::string orderIndexSql(const Backend& backend, const TableDef& def, const IndexDef& index,
                          std::string_view physical) {
  // The suffix adds six bytes to the stored name: one of 57 bytes makes 63 and still gets its
  // companion, one of 58 makes 64 and gets none.
  const std::string name = orderIndexName(physical);
  if (backend.engine() != Engine::Postgres || def.primaryKey.empty() ||
      name.size() > kMaxServerNameBytes)
    return {};
  std::string sql =
      "CREATE INDEX " + quoteIdentifier(name) + " ON " + quoteIdentifier(def.name) + " (";
  if (!indexColumns(def, index, " NULLS FIRST", &sql)) return {};
  // The key comes last, so that rows equal in the index fields still have one fixed order. A key
  // field that the index already has is not repeated: fields A, K with the key K, L give A, K, L.
  for (const auto& k : def.primaryKey)
    if (std::find(index.fields.begin(), index.fields.end(), k) == index.fields.end())
      sql += ", " + quoteIdentifier(k);
  return sql + ")";
}

// The named indexes of `def` that could have an ordering companion and have none, each
// with its stored name.
std::vector<std::pair<std::string, IndexDef>> lackingOrder(Backend& backend, const TableDef& def) {
  std::vector<std::pair<std::string, IndexDef>> lacking;
  const auto names = backend.physicalIndexNames(def.name);
  for (const auto& physical : names) {
    // Passes over the companions themselves and the indexes that already have one, so a run after
    // a complete one finds nothing to do.
    if (isOrderIndex(physical) ||
        std::find(names.begin(), names.end(), orderIndexName(physical)) != names.end())
      continue;
    // Leads the stored name back to its definition. An empty statement means that no companion is
    // possible, as on SQLite or without a key, so such an index is not reported as lacking.
    for (const IndexDef& ix : def.indexes)
      if (ix.name == logicalIndexName(physical) &&
          !orderIndexSql(backend, def, ix, physical).empty())
        lacking.emplace_back(physical, ix);
  }
  return lacking;
}

}  // namespace

std::string orderIndexName(std::string_view physical) {
  return std::string(physical) + std::string(kOrderIndexSuffix);
}

bool isOrderIndex(std::string_view physical) {
  // "PAT.NAME" has the logical name "NAME", without a separator; "PAT.NAME.order" has
  // "NAME.order", with one. This holds because createIndex() accepts only identifiers as index
  // names.
  return logicalIndexName(physical).find(kIndexNameSeparator) != std::string::npos;
}

std::string createTableSql(const Backend& backend, const TableDef& def, std::string_view asName) {
  std::vector<std::string> key = def.primaryKey;
  const FieldDef* autoInc = nullptr;
  for (const auto& f : def.fields)
    if (f.type == FieldType::AutoInc) autoInc = &f;
  // Without a declared key the AutoInc field becomes the key; createTable() makes the same choice
  // when it checks the definition, and the two must agree.
  if (key.empty() && autoInc) key = {autoInc->name};
  // On SQLite the key of such a table is left to the column's own SQL, which is told by the second
  // argument of columnSql(); a PRIMARY KEY clause at the end would declare it a second time.
  const bool sqliteRowid = autoInc && backend.engine() == Engine::Sqlite;
  std::string sql = "CREATE TABLE " + quoteIdentifier(asName) + " (";
  for (size_t i = 0; i < def.fields.size(); ++i) {
    const FieldDef& f = def.fields[i];
    if (i) sql += ", ";
    sql += quoteIdentifier(f.name) + " " + backend.columnSql(f, &f == autoInc);
  }
  if (!key.empty() && !sqliteRowid) {
    sql += ", PRIMARY KEY (";
    for (size_t i = 0; i < key.size(); ++i) sql += (i ? ", " : "") + quoteIdentifier(key[i]);
    sql += ")";
  }
  return sql + ")";
}

namespace {
// Each connection object counts its writes in a range of its own, so that a value of
// writeGeneration() names one state of one connection: what was kept on the rows of a
// connection since closed is never taken for a later connection's at the same address.
constexpr int kGenerationRangeBits = 40;
// Atomic because connections may be constructed on several threads, even though each is then used
// by one at a time.
std::atomic<uint64_t> connectionsMade{0};
}  // namespace

// The first connection starts at 1 << 40, which is 1099511627776, and the second at 2 << 40. Their
// values could meet only after 2^40 counted writes on one connection.
Database::Database() : writes_(++connectionsMade << kGenerationRangeBits) {}

Database::~Database() {
  close();
}

Status Database::fail(Status s) {
  // A success does not clear the text: lastError() tells the latest failure, not how the latest
  // call went.
  if (!s) lastError_ = s.message();
  return s;
}

Status Database::openAlias(const std::string& aliasName, const std::filesystem::path& home) {
  // The old connection goes first, so an unknown alias leaves this object closed.
  close();
  const auto alias = findAlias(aliasName, home);
  if (!alias) return fail({ErrorCode::ConnectFailed, "unknown database alias: " + aliasName});
  return open(*alias);
}

Status Database::open(const Alias& alias) {
  close();
  Status s;
  backend_ = alias.engine == Engine::Sqlite ? openSqliteBackend(alias.sqliteFile(), false, &s)
                                            : openPostgresBackend(alias, &s);
  // Set on success only. After a failed opening alias() and engine() still describe the earlier
  // connection, so isOpen() is what tells whether there is one.
  if (backend_) alias_ = alias;
  return fail(s);
}

Status Database::openSqlite(const std::filesystem::path& file, bool create) {
  close();
  Status s;
  backend_ = openSqliteBackend(file, create, &s);
  if (backend_) {
    alias_ = Alias{};
    alias_.engine = Engine::Sqlite;
    // Gives alias() the data folder that a stored alias would have; its name stays empty, as no
    // section was read.
    alias_.dataFolder = file.parent_path();
  }
  return fail(s);
}

Status Database::openPostgres(const std::string& host, int port, const std::string& database,
                              const std::string& user, const std::string& schema) {
  // Checked before open() closes anything, so a bad schema name leaves the present connection as
  // it was.
  if (!schema.empty() && !isIdentifier(schema)) return fail(badName(schema));
  Alias a;
  a.engine = Engine::Postgres;
  a.host = host;
  a.port = port;
  a.database = database;
  a.user = user;
  a.schema = schema;
  return open(a);
}

void Database::close() {
  noteWrite();  // what was kept on the rows of this connection is kept no longer
  backend_.reset();
  // begin() takes depth 0 to mean that a real transaction must be opened, so a level left from the
  // old connection would make the next one start with a savepoint.
  depth_ = 0;
}

bool Database::isOpen() const {
  return backend_ != nullptr;
}
Engine Database::engine() const {
  return alias_.engine;
}

std::vector<std::string> Database::tableNames() {
  return backend_ ? backend_->tableNames() : std::vector<std::string>{};
}

std::string Database::resolveTableName(std::string_view tableName) {
  if (!backend_ || !isIdentifier(tableName)) return {};
  std::string match;
  for (const auto& name : backend_->tableNames()) {
    // An exact match wins at once, even after a match by case alone: with "Pat" and "PAT" both
    // stored, "PAT" finds the second. Otherwise the first match without regard to case is kept.
    if (name == tableName) return name;
    if (match.empty() && sameNoCase(name, tableName)) match = name;
  }
  return match;
}

bool Database::tableExists(std::string_view tableName) {
  return !resolveTableName(tableName).empty();
}

std::string Database::quote(std::string_view identifier) {
  return isIdentifier(identifier) ? quoteIdentifier(identifier) : std::string();
}

Status Database::createTable(const TableDef& def) {
  if (!backend_) return fail(notOpen());
  if (!isIdentifier(def.name)) return fail(badName(def.name));
  if (def.fields.empty()) return fail({ErrorCode::BadValue, def.name + " has no fields"});
  std::vector<std::string> key = def.primaryKey;
  const FieldDef* autoInc = nullptr;
  for (const auto& f : def.fields) {
    if (!isIdentifier(f.name)) return fail(badName(f.name));
    if (f.type == FieldType::AutoInc) autoInc = &f;
  }
  if (key.empty() && autoInc) key = {autoInc->name};
  if (autoInc && (key.size() != 1 || key[0] != autoInc->name))
    return fail({ErrorCode::BadValue, def.name + ": an AutoInc field must be the sole key"});
  for (const auto& k : key)
    if (!def.field(k)) return fail({ErrorCode::NoSuchField, def.name + " has no field " + k});

  const std::string sql = createTableSql(*backend_, def, def.name);

  // The table and its indexes come together or not at all: an early return below lets the guard
  // roll back. Inside a caller's transaction this is a savepoint, and the caller's earlier work
  // stays.
  Transaction t(*this);
  if (!t.status()) return t.status();
  Status s = backend_->run(sql, {}, nullptr, nullptr);
  if (!s) return fail(s);
  for (const auto& ix : def.indexes) {
    // createIndex() reads the table's structure back from the database, so the CREATE TABLE must
    // have run by now. Its failures have already been through fail().
    s = createIndex(def.name, ix);
    if (!s) return s;
  }
  return t.commit();
}

Status Database::dropTable(std::string_view tableName) {
  if (!backend_) return fail(notOpen());
  if (!isIdentifier(tableName)) return fail(badName(tableName));
  return fail(backend_->run("DROP TABLE " + quoteIdentifier(tableName), {}, nullptr, nullptr));
}

Status Database::renameTable(std::string_view from, std::string_view to) {
  if (!backend_) return fail(notOpen());
  if (!isIdentifier(from)) return fail(badName(from));
  if (!isIdentifier(to)) return fail(badName(to));
  return fail(
      backend_->run("ALTER TABLE " + quoteIdentifier(from) + " RENAME TO " + quoteIdentifier(to),
                    {}, nullptr, nullptr));
}

Status Database::addField(std::string_view tableName, const FieldDef& field) {
  if (!backend_) return fail(notOpen());
  if (!isIdentifier(tableName)) return fail(badName(tableName));
  if (!isIdentifier(field.name)) return fail(badName(field.name));
  // An AutoInc field has to be the sole key, and the key is settled when the table is created.
  if (field.type == FieldType::AutoInc)
    return fail({ErrorCode::BadValue, "an AutoInc field cannot be added to a table"});
  return fail(backend_->run("ALTER TABLE " + quoteIdentifier(tableName) + " ADD COLUMN " +
                                quoteIdentifier(field.name) + " " +
                                backend_->columnSql(field, false),
                            {}, nullptr, nullptr));
}

Status Database::renameField(std::string_view tableName, std::string_view from,
                             std::string_view to) {
  if (!backend_) return fail(notOpen());
  for (auto n : {tableName, from, to})
    if (!isIdentifier(n)) return fail(badName(n));
  return fail(backend_->run("ALTER TABLE " + quoteIdentifier(tableName) + " RENAME COLUMN " +
                                quoteIdentifier(from) + " TO " + quoteIdentifier(to),
                            {}, nullptr, nullptr));
}

Status Database::changeFieldWidth(std::string_view tableName, std::string_view fieldName,
                                  int width) {
  if (!backend_) return fail(notOpen());
  for (auto n : {tableName, fieldName})
    if (!isIdentifier(n)) return fail(badName(n));
  if (width <= 0) return fail({ErrorCode::BadValue, "no width " + std::to_string(width)});
  // This is a copy, edited below so that the backend is given the table as it is to become. Unlike
  // describeTable(), table and field names must match exactly here.
  auto def = backend_->describe(std::string(tableName));
  if (!def) return fail({ErrorCode::NoSuchTable, "no table " + std::string(tableName)});
  auto field = std::find_if(def->fields.begin(), def->fields.end(),
                            [&](const FieldDef& f) { return f.name == fieldName; });
  if (field == def->fields.end())
    return fail({ErrorCode::NoSuchField,
                 std::string(tableName) + " has no field " + std::string(fieldName)});
  if (field->type != FieldType::Alpha)
    return fail({ErrorCode::BadValue, std::string(fieldName) + " is not a text field"});
  if (field->width == width) return {};
  field->width = width;
  Transaction t(*this);
  if (!t.status()) return t.status();
  const Status s = backend_->changeFieldWidth(*def, *field);
  if (!s) return fail(s);
  // Recorded once more because a rollback that fails inside Transaction::commit() would leave its
  // own message in place of the commit's.
  return fail(t.commit());
}

Status Database::createIndex(std::string_view tableName, const IndexDef& index) {
  if (!backend_) return fail(notOpen());
  if (!isIdentifier(tableName)) return fail(badName(tableName));
  if (!isIdentifier(index.name)) return fail(badName(index.name));
  if (index.fields.empty()) return fail({ErrorCode::BadValue, index.name + " has no fields"});
  // The stored structure is needed for the field types, which decide on the collation, and for the
  // primary key, which ends the companion.
  const auto def = backend_->describe(std::string(tableName));
  if (!def) return fail({ErrorCode::NoSuchTable, "no table " + std::string(tableName)});
  const std::string physical = physicalIndexName(tableName, index.name);
  std::string sql = std::string(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                    quoteIdentifier(physical) + " ON " + quoteIdentifier(tableName) + " (";
  if (const Status s = indexColumns(*def, index, "", &sql); !s) return fail(s);
  sql += ")";
  const std::string order = orderIndexSql(*backend_, *def, index, physical);
  // A single statement needs no transaction of its own; two do, so that an index is never left
  // without the companion made with it.
  if (order.empty()) return fail(backend_->run(sql, {}, nullptr, nullptr));
  Transaction t(*this);
  // Each step runs only if the one before it succeeded, starting with the begin; the first failure
  // is what is returned, and the guard undoes the rest.
  Status s = t.status();
  if (s) s = backend_->run(sql, {}, nullptr, nullptr);
  if (s) s = backend_->run(order, {}, nullptr, nullptr);
  return fail(s ? t.commit() : s);
}

std::vector<IndexDef> Database::indexesLackingOrder(std::string_view tableName) {
  std::vector<IndexDef> lacking;
  if (!backend_ || !isIdentifier(tableName)) return lacking;
  if (const auto def = backend_->describe(std::string(tableName)))
    for (auto& [physical, ix] : lackingOrder(*backend_, *def)) lacking.push_back(std::move(ix));
  return lacking;
}

Status Database::addOrderIndexes(std::string_view tableName, int* added) {
  if (added) *added = 0;
  if (!backend_) return fail(notOpen());
  if (!isIdentifier(tableName)) return fail(badName(tableName));
  const auto def = backend_->describe(std::string(tableName));
  if (!def) return fail({ErrorCode::NoSuchTable, "no table " + std::string(tableName)});
  for (const auto& [physical, ix] : lackingOrder(*backend_, *def)) {
    const Status s =
        backend_->run(orderIndexSql(*backend_, *def, ix, physical), {}, nullptr, nullptr);
    // Companions added before the failure stay, unless the caller rolls back a transaction of its
    // own, and are counted in `added`. A new call takes up only those still lacking.
    if (!s) return fail(s);
    if (added) ++*added;
  }
  return {};
}

Status Database::dropIndex(std::string_view tableName, std::string_view indexName) {
  if (!backend_) return fail(notOpen());
  if (!isIdentifier(tableName)) return fail(badName(tableName));
  if (!isIdentifier(indexName)) return fail(badName(indexName));
  const auto names = backend_->physicalIndexNames(std::string(tableName));
  for (const auto& physical : names) {
    // The comparison is on the logical name, so the statement uses the name as stored. A companion
    // cannot be hit here, since its logical name has a separator and `indexName` is an identifier.
    if (logicalIndexName(physical) != indexName) continue;
    std::string sql = "DROP INDEX " + quoteIdentifier(physical);
    // Its ordering companion goes with it.
    if (std::find(names.begin(), names.end(), orderIndexName(physical)) != names.end())
      sql += ", " + quoteIdentifier(orderIndexName(physical));
    // One statement drops both, so neither is left behind alone. The list has a second name only
    // where a companion was found.
    return fail(backend_->run(sql, {}, nullptr, nullptr));
  }
  return fail(
      {ErrorCode::NoSuchIndex, std::string(tableName) + " has no index " + std::string(indexName)});
}

std::optional<TableDef> Database::describeTable(std::string_view tableName) {
  const std::string name = resolveTableName(tableName);
  // An empty name also covers a closed connection, so backend_ is set from here on.
  if (name.empty()) return std::nullopt;
  return backend_->describe(name);
}

Status Database::execute(std::string_view sql, const std::vector<Value>& params,
                         int64_t* rowsChanged) {
  if (!backend_) return fail(notOpen());
  // Counted before the statement runs, so one that fails counts too: it may cost a recount but
  // cannot leave an old count standing.
  noteWrite();
  return fail(backend_->run(sql, params, nullptr, rowsChanged));
}

Status Database::query(std::string_view sql, const std::vector<Value>& params, ResultSet* out) {
  if (!backend_) return fail(notOpen());
  // Receives the rows when the caller passes no `out`, so the backend is still asked for a result
  // as for any query.
  ResultSet scratch;
  if (!isReadOnly(sql)) noteWrite();
  return fail(backend_->run(sql, params, out ? out : &scratch, nullptr));
}

Status Database::begin() {
  if (!backend_) return fail(notOpen());
  // The depth before the call names the savepoint: the outermost begin sends the engine's own
  // statement, the next one SAVEPOINT vard_1, the one inside it SAVEPOINT vard_2.
  const std::string sql =
      depth_ == 0 ? backend_->beginSql() : "SAVEPOINT vard_" + std::to_string(depth_);
  const Status s = backend_->run(sql, {}, nullptr, nullptr);
  if (s) ++depth_;
  return fail(s);
}

Status Database::commit() {
  if (!backend_) return fail(notOpen());
  if (depth_ == 0) return fail({ErrorCode::WrongState, "no transaction to commit"});
  // The mirror of begin(): at depth 1 the transaction itself is committed, at depth 3 vard_2 is
  // released, whose changes then belong to the level around it.
  const std::string sql =
      depth_ == 1 ? "COMMIT" : "RELEASE SAVEPOINT vard_" + std::to_string(depth_ - 1);
  const Status s = backend_->run(sql, {}, nullptr, nullptr);
  // A failed commit keeps its level, so that rollback() can still be called for it, as
  // Transaction::commit() does.
  if (s) --depth_;
  return fail(s);
}

Status Database::rollback() {
  if (!backend_) return fail(notOpen());
  if (depth_ == 0) return fail({ErrorCode::WrongState, "no transaction to roll back"});
  noteWrite();  // rows written inside come back as they were
  Status s;
  if (depth_ == 1) {
    s = backend_->run("ROLLBACK", {}, nullptr, nullptr);
  } else {
    const std::string sp = "vard_" + std::to_string(depth_ - 1);
    s = backend_->run("ROLLBACK TO SAVEPOINT " + sp, {}, nullptr, nullptr);
    // ROLLBACK TO undoes the changes but keeps the savepoint, so it must also be released to leave
    // the level.
    if (s) s = backend_->run("RELEASE SAVEPOINT " + sp, {}, nullptr, nullptr);
  }
  // The level is left even when the engine already ended the transaction itself.
  --depth_;
  return fail(s);
}

// The members are initialised in the order of their declaration: open_ reads status_ and must stay
// declared after it. When the begin fails the guard is not open and rolls nothing back.
Transaction::Transaction(Database& db) : db_(db), status_(db.begin()), open_(status_.ok()) {}

// A rollback that fails leaves nothing more to undo: the engine drops the transaction.
Transaction::~Transaction() {
  // A destructor has no way to return the Status, so it is dropped; fail() has kept its message.
  if (open_) (void)db_.rollback();
}

Status Transaction::commit() {
  if (!open_) return {ErrorCode::WrongState, "the transaction is not open"};
  // Cleared before the outcome is known, so that the destructor does not roll back a second time,
  // which would undo a level of the caller.
  open_ = false;
  Status s = db_.commit();
  // The failed commit left the depth as it was; this rollback brings it back down. The commit's
  // own status is returned, not the rollback's.
  if (!s) (void)db_.rollback();
  return s;
}

void Transaction::rollback() {
  // May be called repeatedly or after commit(): only an open guard acts, and it is closed
  // afterwards.
  if (open_) (void)db_.rollback();
  open_ = false;
}

}  // namespace platform::db
