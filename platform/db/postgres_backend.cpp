// PostgreSQL underneath, through libpq: every value goes as a parameter of
// PQexecParams, never into the statement text.
#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include "platform/db/backend.h"

namespace platform::db {

namespace {

// Type ids of the server's built-in types.
constexpr Oid kBoolOid = 16, kByteaOid = 17, kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23,
              kOidOid = 26, kFloat4Oid = 700, kFloat8Oid = 701, kNumericOid = 1700, kDateOid = 1082,
              kTimeOid = 1083;
// Error states of the server.
constexpr const char* kUniqueViolation = "23505";
// This state and the deadlock below are both reported as Busy, so callers can tell contention from
// a faulty statement.
constexpr const char* kLockNotAvailable = "55P03";
constexpr const char* kDeadlock = "40P01";
// Kept as text because libpq takes its connection settings as strings.
constexpr const char* kConnectTimeoutSeconds = "10";

// "? ... ?" becomes "$1 ... $2"; quoted texts, quoted names and comments are left alone.
std::string numberPlaceholders(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 8);
  int n = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    // A doubled quote needs no case of its own: 'it''s ?' is read as two quoted pieces side by
    // side, and the question mark stays inside the second. An unclosed quote runs to the end of
    // the text.
    if (c == '\'' || c == '"') {
      const size_t end = sql.find(c, i + 1);
      const size_t stop = end == std::string_view::npos ? sql.size() : end + 1;
      out.append(sql.substr(i, stop - i));
      i = stop - 1;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      const size_t end = sql.find('\n', i);
      // The line break itself is not part of the comment; the next turn of the loop copies it, so
      // the statement after it stays on its own line.
      const size_t stop = end == std::string_view::npos ? sql.size() : end;
      out.append(sql.substr(i, stop - i));
      i = stop - 1;
    } else if (c == '?') {
      // Numbers follow the order of appearance, so "a = ? AND b = ?" becomes "a = $1 AND b = $2"
      // and the parameters must be given in that order.
      out += '$' + std::to_string(++n);
    } else {
      out += c;
    }
  }
  return out;
}

std::string doubleText(double d) {
  // The special values are spelled the way the server reads them, not the way to_chars would write
  // them.
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  // Shortest text that reads back as the same double, with a '.' whatever LC_NUMERIC says.
  char buf[40];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, ec == std::errc() ? end : buf);
}

// The server writes floats in the C form ("1.5", "1e+300", "NaN", "-Infinity").
double doubleFromText(const char* v) {
  const char* last = v + std::strlen(v);
  double d = 0;
  if (*v == '+') ++v;  // not taken by from_chars
  // If nothing can be parsed, d keeps its starting 0.
  std::from_chars(v, last, d);
  return d;
}

// One connection to a server, owned from construction to destruction. Statements with typed values
// go through exec, which binds them and turns a failure into a Status; run and runCells differ
// only in the shape they give the rows. Catalogue reads go through runCatalogue, which keeps named
// statements on the connection. Every returned cell is decoded by cell, which relies on the date
// style chosen in setUp, so setUp must run before dates are read.
class PostgresBackend final : public Backend {
 public:
  explicit PostgresBackend(PGconn* conn) : conn_(conn) {}
  ~PostgresBackend() override { PQfinish(conn_); }

  Engine engine() const override { return Engine::Postgres; }

  Status run(std::string_view sql, const std::vector<Value>& params, ResultSet* out,
             int64_t* changed) override {
    Result res;
    if (const Status s = exec(sql, params, &res); !s) return s;
    if (changed) {
      // The server's row count comes as text and is empty for statements that have none, which is
      // reported as 0.
      const char* t = PQcmdTuples(res.get());
      *changed = (t && *t) ? std::atoll(t) : 0;
    }
    if (out) fill(res.get(), out);
    return {};
  }

  // The catalogue is read at every opening of a table, so that a change made through
  // another connection shows; planned once per connection (a named statement, text
  // parameters only), a read costs a fraction of planning the joins again each time.
  Status runCatalogue(const char* name, std::string_view sql,
                      const std::vector<std::string>& params, ResultSet* out) {
    // Only the name is looked up, so one name must always stand for the same statement text; a
    // second text under a used name would run the first one.
    if (!prepared_.count(name)) {
      Result prep(PQprepare(conn_, name, numberPlaceholders(sql).c_str(), 0, nullptr));
      if (PQresultStatus(prep.get()) != PGRES_COMMAND_OK) {
        std::vector<Value> values(params.begin(), params.end());
        return run(sql, values, out, nullptr);  // the plain statement reports the fault
      }
      // Recorded only after the server accepted it, so a failed preparation is tried again at the
      // next call.
      prepared_.insert(name);
    }
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p.c_str());
    // No lengths or formats are passed: the parameters are zero-terminated texts, and the results
    // are asked for as text, which is what cell decodes.
    Result res(PQexecPrepared(conn_, name, static_cast<int>(values.size()), values.data(),
                              nullptr, nullptr, 0));
    if (PQresultStatus(res.get()) != PGRES_TUPLES_OK) return error(res.get());
    fill(res.get(), out);
    return {};
  }

  static void fill(PGresult* res, ResultSet* out) {
    // Both parts are emptied first, so a result set used for several statements never mixes their
    // rows.
    out->columns.clear();
    out->rows.clear();
    const int cols = PQnfields(res), rows = PQntuples(res);
    for (int c = 0; c < cols; ++c) out->columns.emplace_back(PQfname(res, c));
    out->rows.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      std::vector<Value> row;
      row.reserve(static_cast<size_t>(cols));
      for (int c = 0; c < cols; ++c) row.push_back(cell(res, r, c));
      out->rows.push_back(std::move(row));
    }
  }

  Status runCells(std::string_view sql, const std::vector<Value>& params,
                  std::vector<Value>* cells) override {
    cells->clear();
    Result res;
    if (const Status s = exec(sql, params, &res); !s) return s;
    const int cols = PQnfields(res.get()), rows = PQntuples(res.get());
    // The cells lie row after row without separators; the caller needs the number of selected
    // columns to tell the rows apart.
    cells->reserve(static_cast<size_t>(rows) * static_cast<size_t>(cols));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) cells->push_back(cell(res.get(), r, c));
    return {};
  }

  std::vector<std::string> tableNames() override {
    ResultSet rs;
    // A catalogue that cannot be read lists nothing; the callers treat it as absent.
    (void)runCatalogue(
        "vard_tables",
        "SELECT c.relname FROM pg_class c WHERE c.relkind IN ('r', 'p') AND c.relnamespace = "
        "(SELECT oid FROM pg_namespace WHERE nspname = current_schema()) ORDER BY c.relname",
        {}, &rs);
    std::vector<std::string> names;
    for (const auto& r : rs.rows) names.push_back(r[0].asString());
    return names;
  }

  // Builds the definition from two catalogue reads: the columns in table order, then one row for
  // each indexed column. An unreadable catalogue and a table without columns both come back as
  // nullopt.
  std::optional<TableDef> describe(const std::string& table) override {
    ResultSet cols;
    if (!runCatalogue("vard_columns",
             "SELECT a.attname, t.typname, a.atttypmod, "
             "a.attidentity <> '' OR coalesce(pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval%', "
             "false) "
             "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
             "JOIN pg_type t ON t.oid = a.atttypid "
             "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
             "WHERE c.relname = ? AND c.relnamespace = "
             "(SELECT oid FROM pg_namespace WHERE nspname = current_schema()) "
             "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
             {table}, &cols) ||
        cols.rows.empty())
      return std::nullopt;
    TableDef def;
    def.name = table;
    for (const auto& r : cols.rows) {
      FieldDef f;
      f.name = r[0].asString();
      // The fourth column is true for an identity column or one whose default starts with nextval,
      // which is what separates AutoInc from a plain integer.
      f.type = fieldType(r[1].asString(), r[3].asBool());
      if (f.type == FieldType::Alpha) {
        const int mod = r[2].asInt();
        // For varchar(30) the modifier is 34, so the width is 30. A column declared without a
        // length has -1 and gets the default width.
        f.width = mod > 4 ? mod - 4 : kDefaultAlphaWidth;  // the type modifier counts a header
      }
      def.fields.push_back(f);
    }
    ResultSet idx;
    (void)runCatalogue(
        "vard_indexes",
        "SELECT i.relname, x.indisunique, x.indisprimary, a.attname, coalesce(co.collname, '') "
        "FROM pg_index x JOIN pg_class t ON t.oid = x.indrelid "
        "JOIN pg_class i ON i.oid = x.indexrelid "
        "CROSS JOIN LATERAL unnest(x.indkey::int2[], x.indcollation::oid[]) "
        "WITH ORDINALITY AS k(attnum, coll, n) "
        "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
        "LEFT JOIN pg_collation co ON co.oid = k.coll "
        "WHERE t.relname = ? AND t.relnamespace = "
        "(SELECT oid FROM pg_namespace WHERE nspname = current_schema()) "
        "ORDER BY i.relname, k.n",
        {table}, &idx);
    std::string current;
    for (const auto& r : idx.rows) {
      const std::string physical = r[0].asString();
      const std::string field = r[3].asString();
      // Primary key columns arrive in key order because of the ORDER BY, and the key is kept apart
      // from the list of indexes.
      if (r[2].asBool()) {
        def.primaryKey.push_back(field);
        continue;
      }
      // Indexes recognised by this test stay out of the definition, though physicalIndexNames
      // still lists them.
      if (isOrderIndex(physical)) continue;
      // The rows are sorted by index name, so a change of name starts a new index and the rows
      // that follow add their fields to it. Without that order, one index could be split into
      // several.
      if (physical != current) {
        current = physical;
        IndexDef ix;
        ix.name = logicalIndexName(physical);
        ix.unique = r[1].asBool();
        def.indexes.push_back(std::move(ix));
      }
      def.indexes.back().fields.push_back(field);
      // A single column with the case-blind collation marks the whole index as case-insensitive.
      if (r[4].asString() == kCiCollation) def.indexes.back().caseInsensitive = true;
    }
    return def;
  }

  // Gives the names as the server holds them, without turning them into logical names; only the
  // primary key's index is left out.
  std::vector<std::string> physicalIndexNames(const std::string& table) override {
    ResultSet rs;
    (void)runCatalogue(
        "vard_index_names",
        "SELECT i.relname FROM pg_index x JOIN pg_class t ON t.oid = x.indrelid "
        "JOIN pg_class i ON i.oid = x.indexrelid WHERE NOT x.indisprimary AND t.relname = ? "
        "AND t.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())",
        {table}, &rs);
    std::vector<std::string> names;
    for (const auto& r : rs.rows) names.push_back(r[0].asString());
    return names;
  }

  std::string columnSql(const FieldDef& field, bool autoIncKey) const override {
    switch (field.type) {
      case FieldType::AutoInc:
        // BY DEFAULT lets a statement supply its own number. Such a number does not move the
        // sequence, which is why afterExplicitAutoInc exists. Outside the key the column is a
        // plain integer.
        return autoIncKey ? "integer GENERATED BY DEFAULT AS IDENTITY" : "integer";
      case FieldType::Long:
        return "integer";
      case FieldType::Short:
        return "smallint";
      case FieldType::Number:
        return "double precision";
      // Texts compare by code point, as on SQLite, whatever the server's locale.
      case FieldType::Alpha:
        return "varchar(" + std::to_string(field.width > 0 ? field.width : kDefaultAlphaWidth) +
               ") COLLATE \"C\"";
      case FieldType::Memo:
        return "text COLLATE \"C\"";
      case FieldType::Blob:
        return "bytea";
      case FieldType::Logical:
        return "boolean";
      case FieldType::Date:
        return "date";
      case FieldType::Time:
        return "time";
    }
    return "text";
  }

  Status changeFieldWidth(const TableDef& def, const FieldDef& field) override {
    // Passing false keeps the identity clause out, as it is not valid after TYPE. The collation
    // from columnSql matters here: without it the column would fall back to the default collation
    // of its type.
    return run("ALTER TABLE " + quoteIdentifier(def.name) + " ALTER COLUMN " +
                   quoteIdentifier(field.name) + " TYPE " + columnSql(field, false),
               {}, nullptr, nullptr);
  }

  RowIdentity identity(const TableDef& def) const override {
    RowIdentity id;
    // Without a primary key the row's physical address identifies it. The server gives a row a new
    // address when it is updated, so an address read earlier no longer finds that row. The cast to
    // tid gives the text parameter its type.
    if (def.primaryKey.empty()) return {{"ctid::text"}, {"ctid = ?::tid"}};
    for (const auto& k : def.primaryKey) {
      // The two lists run in parallel: a key of A and B selects "A" and "B" and matches with "A" =
      // ? and "B" = ?, to be bound in the same order.
      id.select.push_back(quoteIdentifier(k));
      id.match.push_back(quoteIdentifier(k) + " = ?");
    }
    return id;
  }

  // Counts characters rather than bytes, in line with how varchar widths are measured.
  const char* lengthFunction() const override { return "char_length"; }
  Status changeToken(std::string* token) override {
    // Two statements that see the same snapshot see the same committed rows.
    std::vector<Value> cells;
    // The token covers the whole server, not one table, so a different token says that something
    // may have changed, not what. On failure it is left empty.
    const Status s = runCells("SELECT pg_current_snapshot()::text", {}, &cells);
    *token = s && !cells.empty() ? cells[0].asString() : std::string();
    return s;
  }

  Status afterExplicitAutoInc(const std::string& table, const std::string& field) override {
    ResultSet rs;
    // The function parses its first argument as an identifier but takes the second literally, so
    // only the table name is quoted. If the highest number is 50, the next one given out is 51. In
    // an empty table max is null, and setval then does nothing.
    return run("SELECT setval(pg_get_serial_sequence(?, ?), (SELECT max(" + quoteIdentifier(field) +
                   ") FROM " + quoteIdentifier(table) + "))",
               {quoteIdentifier(table), field}, &rs, nullptr);
  }

  Status setUp(const std::string& schema) {
    ResultSet rs;
    if (!schema.empty()) {
      // The schema is quoted because search_path is read as a list of identifiers. The last
      // argument, false, makes the setting last for the session instead of the transaction. The
      // catalogue queries follow it through current_schema().
      const Status s = run("SELECT set_config('search_path', ?, false)", {quoteIdentifier(schema)},
                           &rs, nullptr);
      if (!s) return s;
    }
    // Dates come back as year-month-day text whatever the server's own setting, which is the form
    // cell hands on for conversion.
    Status s = run("SELECT set_config('datestyle', 'ISO, YMD', false)", {}, &rs, nullptr);
    if (!s) return s;
    // The case-blind indexes and searches need the collation in the schema in use; a
    // user without the right to create it still works with everything else.
    s = run("SELECT 1 FROM pg_collation WHERE collname = ? AND pg_collation_is_visible(oid)",
            {kCiCollation}, &rs, nullptr);
    // The collation is created only when the lookup worked and found none. It must be
    // non-deterministic, since otherwise texts that differ in bytes would never compare as equal.
    if (s && rs.rows.empty())
      (void)run(std::string("CREATE COLLATION IF NOT EXISTS ") + kCiCollation +
                    " (provider = icu, locale = 'und-u-ks-level1', deterministic = false)",
                {}, nullptr, nullptr);
    return {};
  }

 private:
  struct ResultClearer {
    void operator()(PGresult* r) const { PQclear(r); }
  };
  using Result = std::unique_ptr<PGresult, ResultClearer>;
  std::set<std::string> prepared_;  // named statements of this connection

  // Runs one statement, its values bound as parameters; `res` holds what it gave.
  Status exec(std::string_view sql, const std::vector<Value>& params, Result* res) {
    // The texts and blobs own the bytes that the pointer list refers to. They are sized before the
    // loop and not resized afterwards, so the pointers hold until the statement has run.
    const std::string text = numberPlaceholders(sql);
    const size_t n = params.size();
    std::vector<std::string> texts(n);
    std::vector<Bytes> blobs(n);
    std::vector<Oid> types(n, 0);
    std::vector<const char*> values(n, nullptr);
    std::vector<int> lengths(n, 0), formats(n, 0);
    for (size_t i = 0; i < n; ++i) {
      const Value& v = params[i];
      switch (v.kind()) {
        case Value::Kind::Null:
          // The pointer stays null, which libpq sends as SQL NULL, and type 0 leaves the type to
          // the server.
          continue;
        case Value::Kind::Int:
          types[i] = kInt8Oid;
          texts[i] = std::to_string(v.asInt64());
          break;
        case Value::Kind::Double:
          types[i] = kFloat8Oid;
          texts[i] = doubleText(v.asDouble());
          break;
        case Value::Kind::Bool:
          types[i] = kBoolOid;
          texts[i] = v.asBool() ? "t" : "f";
          break;
        case Value::Kind::Text:
          texts[i] = v.asString();  // typed by the server from where it is used
          break;
        case Value::Kind::Date:
          types[i] = kDateOid;
          texts[i] = v.asString();
          break;
        case Value::Kind::Time:
          types[i] = kTimeOid;
          // Written out to the millisecond, so 8:05 goes as "08:05:00.000".
          texts[i] = v.asTime().toString("HH:mm:ss.zzz").toStdString();
          break;
        case Value::Kind::Bytes:
          types[i] = kByteaOid;
          blobs[i] = v.asBytes();
          values[i] = reinterpret_cast<const char*>(blobs[i].data());
          lengths[i] = static_cast<int>(blobs[i].size());
          // Format 1 sends the bytes as they are, with no escaping; only this format makes libpq
          // use the length.
          formats[i] = 1;
          continue;
      }
      values[i] = texts[i].c_str();
    }
    res->reset(PQexecParams(conn_, text.c_str(), static_cast<int>(n), types.data(),
                            values.data(), lengths.data(), formats.data(), 0));
    // A statement without rows and one with rows end in different states, and both are successes.
    // A null result, as when memory runs out, counts as a fatal error in PQresultStatus.
    const ExecStatusType st = PQresultStatus(res->get());
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK ? Status() : error(res->get());
  }

  static FieldType fieldType(const std::string& t, bool generated) {
    // Eight-byte integers share the types of four-byte ones, and the generated flag matters only
    // in this line.
    if (t == "int4" || t == "int8") return generated ? FieldType::AutoInc : FieldType::Long;
    if (t == "int2") return FieldType::Short;
    if (t == "float8" || t == "float4" || t == "numeric") return FieldType::Number;
    if (t == "varchar" || t == "bpchar") return FieldType::Alpha;
    if (t == "bytea") return FieldType::Blob;
    if (t == "bool") return FieldType::Logical;
    if (t == "date") return FieldType::Date;
    if (t == "time") return FieldType::Time;
    // Types not named above, such as timestamps or uuid, are treated as long text.
    return FieldType::Memo;
  }

  static Value cell(PGresult* res, int r, int c) {
    // Must come first, because libpq returns an empty string for a null cell, which would
    // otherwise be decoded as a value.
    if (PQgetisnull(res, r, c)) return Value();
    const char* v = PQgetvalue(res, r, c);
    switch (PQftype(res, c)) {
      case kBoolOid:
        return Value(v[0] == 't');
      case kInt2Oid:
      case kInt4Oid:
      case kInt8Oid:
      case kOidOid:
        return Value(static_cast<int64_t>(std::atoll(v)));
      case kFloat4Oid:
      case kFloat8Oid:
      case kNumericOid:
        // Numeric values pass through a double, so digits beyond its precision are rounded.
        return Value(doubleFromText(v));
      case kByteaOid: {
        size_t len = 0;
        // Results arrive in text format, so the bytes are still escaped. libpq allocates the
        // decoded buffer, which is copied and then released with PQfreemem.
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &len);
        Bytes b(raw, raw + len);
        PQfreemem(raw);
        return Value(std::move(b));
      }
      case kDateOid:
        // The inner Value holds the text and converts it; the outer one stores the result as a
        // real date. Times take the same path.
        return Value(Value(std::string(v)).asDate());
      case kTimeOid:
        return Value(Value(std::string(v)).asTime());
      default:
        return Value(std::string(v, static_cast<size_t>(PQgetlength(res, r, c))));
    }
  }

  Status error(PGresult* res) const {
    std::string msg = PQresultErrorMessage(res);
    // A failure without a result, such as a lost connection, leaves its message on the connection
    // only.
    if (msg.empty()) msg = PQerrorMessage(conn_);
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
    // The decision rests on the five-character state, not on the message, whose wording depends on
    // the server's language.
    if (state && std::strcmp(state, kUniqueViolation) == 0) return {ErrorCode::KeyViolation, msg};
    if (state && (std::strcmp(state, kLockNotAvailable) == 0 || std::strcmp(state, kDeadlock) == 0))
      return {ErrorCode::Busy, msg};
    return {ErrorCode::Engine, msg};
  }

  PGconn* conn_;
};

// Replaces libpq's default, which prints server notices to stderr.
void ignoreNotice(void*, const char*) {}

}  // namespace

// Connects, prepares the session and hands over the backend; on failure it returns null and puts
// ConnectFailed in the status.
std::unique_ptr<Backend> openPostgresBackend(const Alias& alias, Status* status) {
  const std::string port = std::to_string(alias.port);
  std::vector<const char*> keys, values;
  auto add = [&](const char* k, const std::string& v) {
    // An empty setting is left out, so libpq applies its own default for it.
    if (v.empty()) return;
    keys.push_back(k);
    values.push_back(v.c_str());
  };
  // These need names because add keeps only pointers to their characters; a temporary string would
  // be gone before the connection call reads it.
  const std::string encoding = "UTF8", app = "vard", timeout = kConnectTimeoutSeconds;
  add("host", alias.host);
  add("port", port);
  add("dbname", alias.database);
  add("user", alias.user);
  add("client_encoding", encoding);
  add("application_name", app);
  add("connect_timeout", timeout);
  // libpq finds the end of the lists by the null entry.
  keys.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    std::string msg = conn ? PQerrorMessage(conn) : "out of memory";
    while (!msg.empty() && msg.back() == '\n') msg.pop_back();
    *status = {ErrorCode::ConnectFailed, "cannot connect to " + alias.database + ": " + msg};
    // The message was copied into msg beforehand, since finishing the connection frees the
    // original.
    PQfinish(conn);
    return nullptr;
  }
  PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
  // From here the backend owns the connection, so a failed setUp closes it when the backend is
  // destroyed.
  auto backend = std::make_unique<PostgresBackend>(conn);
  const Status s = backend->setUp(alias.schema);
  if (!s) {
    *status = {ErrorCode::ConnectFailed, s.message()};
    return nullptr;
  }
  *status = {};
  return backend;
}

}  // namespace platform::db
