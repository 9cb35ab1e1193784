#include "platform/db/table.h"

#include <QtGlobal>
#include <algorithm>

#include "platform/db/backend.h"
#include "platform/db/field_values.h"

namespace platform::db {

namespace {

// A piece of SQL and the values of its placeholders, in order.
struct Sql {
  std::string text;
  std::vector<Value> params;
  void add(const std::string& s) { text += s; }
  void bind(const Value& v) {
    text += "?";
    params.push_back(v);
  }
};

bool sameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

Status notOpen() {
  return {ErrorCode::NotOpen, "the table is not open"};
}

// Counts the listeners being told of a change, for as long as they run.
class Telling {
 public:
  explicit Telling(int& depth) : depth_(depth) { ++depth_; }
  ~Telling() { --depth_; }
  Telling(const Telling&) = delete;
  Telling& operator=(const Telling&) = delete;

 private:
  int& depth_;
};

}  // namespace

const Value Table::kNull;

struct Table::Impl {
  std::string table;  // quoted
  RowIdentity identity;
  std::vector<Value> currentId;  // identity of the current record; empty when none
  std::vector<Condition> filter;
  bool hasRange = false;
  std::vector<Value> rangeStart, rangeEnd;
  std::vector<std::string> masterFields, detailFields;
  // The master's link values the rows held were read with (see linkValues); none while
  // closed.
  std::optional<std::vector<Value>> readLink;
  // The last places counted (a row's key, the rows before it), valid while this
  // connection's writes stand at placesGen and kept with the count: a search that lands
  // again on a row far from the run held takes its place from here, not from a count.
  std::vector<std::pair<std::vector<Value>, int>> places;
  uint64_t placesGen = 0;
  // What the count, the place of the run held and the grids' pages were read against: the
  // set's statement, this connection's writes and what other connections had committed.
  // While all three stay, they hold through a search or a refresh that reads the set again.
  struct Stamp {
    bool valid = false;
    Sql set;
    uint64_t gen = 0;
    std::string token;
  } stamp;

  // SELECT <columns> FROM the table WHERE <the set's conditions>: filter, range and
  // master link. Fails when the link names a field the table lacks.
  static Status selectFromSet(const Table& t, const std::vector<std::string>& columns, Sql& sql);
  // A detail whose master is on no record (closed or empty): its set is empty.
  static bool masterOnNoRecord(const Table& t);
  // The master's values of the link fields, which with the filter and range define the
  // set; empty without a master, or with one on no record.
  static std::vector<Value> linkValues(const Table& t);
  // The set's order, or its reverse (for the pages before a row).
  static std::string orderBy(const Table& t, bool reverse = false);
  // Adds the lexicographic bound of the index fields (>= values when lower, else <=),
  // the values taken as the fields they stand for; fails on a value a field cannot hold.
  static Status addIndexBound(const Table& t, Sql& sql, const std::vector<Value>& values,
                              bool lower);
  // A row's key: its index fields as stored, then its identity.
  static std::vector<std::string> keyColumns(const Table& t);
  static std::vector<std::string> fieldColumns(const Table& t);
  // The rows after (or before) `key` in the set's order, as conditions each of which an
  // index answers by a range, in the order of the rows they hold: empty index fields
  // come first and take an arm of their own.
  static std::vector<Sql> keyBound(const Table& t, const std::vector<Value>& key, bool after,
                                   bool inclusive);
  // Up to `limit` keys of the set after (or before, nearest first) `anchor`; from the
  // set's first (or last) row when there is none.
  static Status fetchKeys(const Table& t, const std::vector<Value>* anchor, bool after,
                          bool inclusive, int limit, KeyList* out);
  // The rows of the set before `key`.
  static Status countBefore(const Table& t, const std::vector<Value>& key, int* count);
  // The statement and order that define the set.
  static bool setStatement(const Table& t, Sql* sql);
  // Runs a write, inside a savepoint when a transaction is open, so that a refused
  // row leaves the caller's transaction usable.
  template <class F>
  static Status write(Table& t, F&& f);
};

// ---------------------------------------------------------------- Field

namespace {
const std::string kNoName;
}

const std::string& Field::name() const {
  return table_ ? table_->def_.fields[static_cast<size_t>(pos_)].name : kNoName;
}
FieldType Field::type() const {
  return table_ ? table_->def_.fields[static_cast<size_t>(pos_)].type : FieldType::Memo;
}
int Field::width() const {
  if (!table_) return 0;
  const FieldDef& f = table_->def_.fields[static_cast<size_t>(pos_)];
  return f.type == FieldType::Alpha ? (f.width > 0 ? f.width : kDefaultAlphaWidth) : 0;
}
const Value& Field::value() const {
  if (!table_ || static_cast<size_t>(pos_) >= table_->record_.size()) return Table::kNull;
  return table_->record_[static_cast<size_t>(pos_)];
}
Status Field::setValue(const Value& v) {
  if (!table_) return {ErrorCode::NoSuchField, "no such field"};
  return table_->setField(pos_, v);
}

// ---------------------------------------------------------------- Table

Table::Table(Database& db) : db_(db), impl_(std::make_unique<Impl>()) {}

Table::~Table() {
  if (master_) {
    auto& d = master_->details_;
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
  }
  detachDetails();
}

Status Table::note(Status s) {
  lastStatus_ = s;
  return s;
}

bool Table::refuse(Status s) {
  lastStatus_ = std::move(s);
  return false;
}

Status Table::open(std::string_view tableName, std::string_view indexName) {
  return openWith(tableName, indexName, nullptr);
}

Status Table::openOnFields(std::string_view tableName, const std::vector<std::string>& keyFields) {
  return openWith(tableName, {}, &keyFields);
}

Status Table::openWith(std::string_view tableName, std::string_view indexName,
                       const std::vector<std::string>* keyFields) {
  close();
  if (!db_.isOpen()) return note({ErrorCode::NotOpen, "the database is not open"});
  if (!isIdentifier(tableName))
    return note({ErrorCode::BadName, "not a valid name: \"" + std::string(tableName) + "\""});
  auto def = db_.describeTable(tableName);
  if (!def) return note({ErrorCode::NoSuchTable, "no table " + std::string(tableName)});
  def_ = std::move(*def);
  impl_->table = quoteIdentifier(def_.name);
  impl_->identity = db_.backend()->identity(def_);
  impl_->currentId.clear();
  Status s = applyOrder(indexName, keyFields);
  if (!s) {
    def_ = {};
    return note(s);
  }
  record_.assign(def_.fields.size(), Value());
  changed_.assign(def_.fields.size(), false);
  state_ = State::Browse;
  rowsChanged_ = true;  // new columns, whatever the rows
  return first();
}

void Table::close() {
  if (state_ == State::Inactive) return;
  state_ = State::Inactive;
  window_.clear();
  cur_ = -1;
  winStart_.reset();
  atStart_ = atEnd_ = false;
  forgetCounts();
  record_.clear();
  changed_.clear();
  impl_->currentId.clear();
  impl_->readLink.reset();
  eof_ = bof_ = true;
  for (Table* d : details_)
    if (d->isOpen()) d->masterMoved();
  rowsChanged_ = false;
  notify(Change::Rows);
}

int Table::fieldIndex(std::string_view name) const {
  for (size_t i = 0; i < def_.fields.size(); ++i)
    if (def_.fields[i].name == name) return static_cast<int>(i);
  for (size_t i = 0; i < def_.fields.size(); ++i)
    if (sameNoCase(def_.fields[i].name, name)) return static_cast<int>(i);
  return -1;
}

Field Table::field(std::string_view name) {
  const int i = fieldIndex(name);
  return i < 0 ? Field() : Field(this, i);
}

Field Table::field(int position) {
  return position < 0 || position >= fieldCount() ? Field() : Field(this, position);
}

Value Table::value(std::string_view name) const {
  const int i = fieldIndex(name);
  return i < 0 || static_cast<size_t>(i) >= record_.size() ? Value()
                                                           : record_[static_cast<size_t>(i)];
}

// ---------------------------------------------------------------- order and narrowing

Status Table::applyOrder(std::string_view indexName, const std::vector<std::string>* keyFields) {
  std::vector<std::string> fields;
  std::vector<bool> ci;
  auto addField = [&](std::string_view name, bool caseInsensitive) {
    const int i = fieldIndex(name);
    if (i < 0) return false;
    const FieldDef& f = def_.fields[static_cast<size_t>(i)];
    fields.push_back(f.name);
    ci.push_back(caseInsensitive && isTextType(f.type));
    return true;
  };
  if (keyFields) {
    // Ordering by fields follows the collation of an index that starts with them.
    bool indexCi = false;
    for (const IndexDef& ix : def_.indexes)
      if (ix.fields.size() >= keyFields->size() &&
          std::equal(keyFields->begin(), keyFields->end(), ix.fields.begin(), sameNoCase))
        indexCi = indexCi || ix.caseInsensitive;
    for (const auto& k : *keyFields)
      if (!addField(k, indexCi)) return {ErrorCode::NoSuchField, def_.name + " has no field " + k};
  } else if (indexName.empty()) {
    for (const auto& k : def_.primaryKey) addField(k, false);
  } else {
    const IndexDef* found = nullptr;
    for (const IndexDef& ix : def_.indexes)
      if (ix.name == indexName) found = &ix;
    if (!found)
      for (const IndexDef& ix : def_.indexes)
        if (sameNoCase(ix.name, indexName)) found = &ix;
    // Single-field indexes are named after their field, the primary key's too.
    if (found) {
      for (const auto& k : found->fields) addField(k, found->caseInsensitive);
    } else if (!addField(indexName, false)) {
      return {ErrorCode::NoSuchIndex, def_.name + " has no index " + std::string(indexName)};
    }
  }
  orderFields_ = std::move(fields);
  orderCaseInsensitive_ = std::move(ci);
  return {};
}

Status Table::setIndexName(std::string_view indexName) {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (s) s = applyOrder(indexName, nullptr);
  return s ? first() : note(s);
}

Status Table::setIndexFields(const std::vector<std::string>& keyFields) {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (s) s = applyOrder({}, &keyFields);
  return s ? first() : note(s);
}

const std::vector<Condition>& Table::filter() const { return impl_->filter; }

Status Table::setFilter(std::vector<Condition> conditions) {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  for (Condition& c : conditions) {
    const int i = fieldIndex(c.field);
    if (i < 0) return note({ErrorCode::NoSuchField, def_.name + " has no field " + c.field});
    c.field = def_.fields[static_cast<size_t>(i)].name;
    Status s;
    c.value = toFieldValue(def_.fields[static_cast<size_t>(i)], c.value, &s);
    if (!s) return note(s);
  }
  Status s = postIfEditing();
  if (!s) return s;
  impl_->filter = std::move(conditions);
  return first();
}

Status Table::clearFilter() {
  return setFilter({});
}

Status Table::setRange(const std::vector<Value>& start, const std::vector<Value>& end) {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  if (start.size() > orderFields_.size() || end.size() > orderFields_.size())
    return note({ErrorCode::BadValue, "a range has more values than the index has fields"});
  Status s = postIfEditing();
  if (!s) return s;
  impl_->hasRange = true;
  impl_->rangeStart = start;
  impl_->rangeEnd = end;
  return first();
}

Status Table::cancelRange() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (!s) return s;
  impl_->hasRange = false;
  impl_->rangeStart.clear();
  impl_->rangeEnd.clear();
  return first();
}

Status Table::setMaster(Table* master, const std::vector<std::string>& masterFields,
                        const std::vector<std::string>& detailFields) {
  if (master) {
    if (masterFields.empty() || masterFields.size() != detailFields.size())
      return note({ErrorCode::BadValue, "a master link needs as many master as detail fields"});
    for (Table* m = master; m; m = m->master_)
      if (m == this) return note({ErrorCode::BadValue, "a master link may not loop"});
  }
  if (master_) {
    auto& d = master_->details_;
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
    master_ = nullptr;
  }
  impl_->masterFields.clear();
  impl_->detailFields.clear();
  if (master) {
    master_ = master;
    master->details_.push_back(this);
    impl_->masterFields = masterFields;
    impl_->detailFields = detailFields;
  }
  if (!isOpen()) return note({});
  Status s = postIfEditing();
  return s ? first() : s;
}

void Table::detachDetails() {
  for (Table* d : details_) {
    d->master_ = nullptr;
    d->impl_->masterFields.clear();
    d->impl_->detailFields.clear();
  }
  details_.clear();
}

void Table::masterMoved() {
  if (!isOpen()) return;
  // The master on a row of the same link values, nothing written through this database
  // since the rows were read: the set is the one held, and the cursor stays on its row, as
  // the old tables left a detail whose range was unchanged. Rows committed meanwhile
  // through another connection show up at the next read of the set, as for any cursor.
  // Its listeners and details are told as after a read, for those that follow the master.
  if (state_ == State::Browse && setGen_ == db_.writeGeneration() && impl_->readLink &&
      *impl_->readLink == Impl::linkValues(*this)) {
    recordRead();
    return;
  }
  if (!postIfEditing()) cancel();
  // A failed move leaves this cursor on no row; its status keeps why.
  (void)first();
}

// ---------------------------------------------------------------- reading the set

namespace {

// A run of the set held while walking: a few pages, the oldest dropped behind the cursor.
constexpr size_t kWindowRows = 3 * Table::kPageRows;
// Pages of keys kept for the grids: a screenful, with room for scrolling back.
constexpr size_t kGridPagesKept = 8;

// "a" COLLATE vard_ci, or "a" alone.
std::string operand(const std::string& column, bool ci) {
  return ci ? column + " COLLATE " + kCiCollation : column;
}

void appendSql(Sql& into, const Sql& part) {
  into.text += part.text;
  into.params.insert(into.params.end(), part.params.begin(), part.params.end());
}

// Lexicographic bound on leading fields: (f1, f2) >= (v1, v2) and the like. A null
// value leaves its field and those after it unbounded.
void addBound(Sql& sql, const std::vector<std::string>& cols, const std::vector<bool>& ci,
              const std::vector<Value>& vals, size_t i, bool lower) {
  if (i >= vals.size() || vals[i].isNull()) {
    sql.add("1 = 1");
    return;
  }
  const std::string col = operand(cols[i], ci[i]);
  if (i + 1 == vals.size() || vals[i + 1].isNull()) {
    sql.add(col + (lower ? " >= " : " <= "));
    sql.bind(vals[i]);
    return;
  }
  sql.add("(" + col + (lower ? " > " : " < "));
  sql.bind(vals[i]);
  sql.add(" OR (" + col + " = ");
  sql.bind(vals[i]);
  sql.add(" AND ");
  addBound(sql, cols, ci, vals, i + 1, lower);
  sql.add("))");
}

// Rows whose key columns from i on come after (before) key[i..] in the set's order:
// empty values first, the first `nullable` columns being index fields that may be empty.
struct KeyOrder {
  std::vector<std::string> cols;
  std::vector<bool> ci;
  size_t nullable;
};

void addKeyRest(Sql& sql, const KeyOrder& o, const std::vector<Value>& key, size_t i, bool after,
                bool inclusive) {
  if (i >= key.size() || i >= o.cols.size()) {
    sql.add(inclusive ? "1 = 1" : "1 = 0");
    return;
  }
  const std::string& raw = o.cols[i];
  const std::string col = operand(raw, o.ci[i]);
  if (i < o.nullable && key[i].isNull()) {
    sql.add(after ? "(" + raw + " IS NOT NULL OR " : "(" + raw + " IS NULL AND ");
    addKeyRest(sql, o, key, i + 1, after, inclusive);
    sql.add(")");
    return;
  }
  sql.add("(");
  if (!after && i < o.nullable) sql.add(raw + " IS NULL OR ");
  sql.add(col + (after ? " > " : " < "));
  sql.bind(key[i]);
  sql.add(" OR (" + col + " = ");
  sql.bind(key[i]);
  sql.add(" AND ");
  addKeyRest(sql, o, key, i + 1, after, inclusive);
  sql.add("))");
}

void addCondition(Sql& sql, const TableDef& def, const Condition& c) {
  using Op = Condition::Op;
  const FieldDef* f = def.field(c.field);
  const std::string column = quoteIdentifier(c.field);
  const std::string col = operand(column, c.caseInsensitive && f && isTextType(f->type));
  if (c.op == Op::IsNull || (c.op == Op::Equal && c.value.isNull())) {
    sql.add(column + " IS NULL");
  } else if (c.op == Op::NotNull || (c.op == Op::NotEqual && c.value.isNull())) {
    sql.add(column + " IS NOT NULL");
  } else if (c.op == Op::NotEqual) {
    sql.add("(" + column + " IS NULL OR " + col + " <> ");
    sql.bind(c.value);
    sql.add(")");
  } else if (c.value.isNull()) {
    sql.add("1 = 0");  // no value is smaller or greater than an empty one
  } else {
    static const char* const kOps[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
    sql.add(col + kOps[static_cast<int>(c.op)]);
    sql.bind(c.value);
  }
}

// Whether two runs of keys tell that the set changed: the same places hold other keys,
// or one run ends the set where the other has more rows. Runs whose places are not
// known, or that do not meet, tell nothing.
bool runsDiffer(const KeyList& a, std::optional<int> aStart, bool aAtEnd, const KeyList& b,
                std::optional<int> bStart, bool bAtEnd) {
  if (a.empty() && b.empty()) return false;
  if (a.width() != b.width()) return true;
  if (!aStart || !bStart) return false;
  const int aEnd = *aStart + static_cast<int>(a.size());
  const int bEnd = *bStart + static_cast<int>(b.size());
  for (int p = std::max(*aStart, *bStart); p < std::min(aEnd, bEnd); ++p) {
    const KeyList::Key x = a[static_cast<size_t>(p - *aStart)];
    const KeyList::Key y = b[static_cast<size_t>(p - *bStart)];
    if (!std::equal(x.begin(), x.end(), y.begin(), y.end())) return true;
  }
  return (aAtEnd && bEnd > aEnd) || (bAtEnd && aEnd > bEnd);
}

}  // namespace

Status Table::Impl::addIndexBound(const Table& t, Sql& sql, const std::vector<Value>& values,
                                  bool lower) {
  // The bound compares as the index fields it stands for.
  Status s;
  std::vector<Value> bound;
  for (size_t i = 0; i < values.size() && i < t.orderFields_.size() && s; ++i)
    bound.push_back(toFieldValue(*t.def_.field(t.orderFields_[i]), values[i], &s));
  if (!s) return s;
  std::vector<std::string> cols;
  for (const auto& f : t.orderFields_) cols.push_back(quoteIdentifier(f));
  addBound(sql, cols, t.orderCaseInsensitive_, bound, 0, lower);
  return {};
}

std::vector<Value> Table::Impl::linkValues(const Table& t) {
  std::vector<Value> values;
  if (!t.master_ || masterOnNoRecord(t)) return values;
  values.reserve(t.impl_->masterFields.size());
  for (const std::string& f : t.impl_->masterFields) values.push_back(t.master_->value(f));
  return values;
}

Status Table::Impl::selectFromSet(const Table& t, const std::vector<std::string>& columns,
                                  Sql& sql) {
  const Impl& m = *t.impl_;
  sql.add("SELECT ");
  for (size_t i = 0; i < columns.size(); ++i) sql.add((i ? ", " : "") + columns[i]);
  sql.add(" FROM " + m.table + " WHERE 1 = 1");
  for (const Condition& c : m.filter) {
    sql.add(" AND ");
    addCondition(sql, t.def_, c);
  }
  if (m.hasRange) {
    sql.add(" AND ");
    Status s = addIndexBound(t, sql, m.rangeStart, true);
    if (s) {
      sql.add(" AND ");
      s = addIndexBound(t, sql, m.rangeEnd, false);
    }
    if (!s) return s;
  }
  if (const Table* master = t.master_) {
    if (masterOnNoRecord(t)) {
      sql.add(" AND 1 = 0");
      return {};
    }
    for (size_t i = 0; i < m.detailFields.size(); ++i) {
      const int di = t.fieldIndex(m.detailFields[i]);
      if (di < 0)
        return {ErrorCode::NoSuchField, t.def_.name + " has no field " + m.detailFields[i]};
      const FieldDef& f = t.def_.fields[static_cast<size_t>(di)];
      Status s;
      const Value v = toFieldValue(f, master->value(m.masterFields[i]), &s);
      sql.add(" AND " + quoteIdentifier(f.name));
      if (!s) {
        sql.add(" IS NULL AND 1 = 0");
      } else if (v.isNull()) {
        sql.add(" IS NULL");
      } else {
        sql.add(" = ");
        sql.bind(v);
      }
    }
  }
  return {};
}

std::string Table::Impl::orderBy(const Table& t, bool reverse) {
  // Empty values come first, as in the old indexes; the row identity breaks ties. The
  // primary key holds no empty values: its order says nothing of them, so that
  // PostgreSQL reads it from the key's own index instead of sorting the whole table.
  const bool primaryKey = t.orderFields_ == t.def_.primaryKey;
  const char* const ascending = primaryKey ? ", " : " NULLS FIRST, ";
  const char* const descending = primaryKey ? " DESC, " : " DESC NULLS LAST, ";
  std::string sql = " ORDER BY ";
  for (size_t i = 0; i < t.orderFields_.size(); ++i)
    sql += operand(quoteIdentifier(t.orderFields_[i]), t.orderCaseInsensitive_[i]) +
           (reverse ? descending : ascending);
  const auto& id = t.impl_->identity.select;
  for (size_t i = 0; i < id.size(); ++i) sql += (i ? ", " : "") + id[i] + (reverse ? " DESC" : "");
  return sql;
}

std::vector<std::string> Table::Impl::keyColumns(const Table& t) {
  std::vector<std::string> cols;
  for (const auto& f : t.orderFields_) cols.push_back(quoteIdentifier(f));
  for (const auto& c : t.impl_->identity.select) cols.push_back(c);
  return cols;
}

std::vector<std::string> Table::Impl::fieldColumns(const Table& t) {
  std::vector<std::string> cols;
  for (const auto& f : t.def_.fields) cols.push_back(quoteIdentifier(f.name));
  return cols;
}

std::vector<Sql> Table::Impl::keyBound(const Table& t, const std::vector<Value>& key, bool after,
                                       bool inclusive) {
  KeyOrder o{keyColumns(t), t.orderCaseInsensitive_, t.orderFields_.size()};
  o.ci.resize(o.cols.size(), false);
  std::vector<Sql> arms(1);
  if (o.nullable == 0 || key.empty()) {
    addKeyRest(arms[0], o, key, 0, after, inclusive);
    return arms;
  }
  // The leading field bounds the range the index is read over; its empty values are
  // an arm of their own, as a bound "x <= v" leaves them out.
  const std::string& raw = o.cols[0];
  const std::string col = operand(raw, o.ci[0]);
  Sql& first = arms[0];
  if (key[0].isNull()) {
    first.add(raw + " IS NULL AND ");
    addKeyRest(first, o, key, 1, after, inclusive);
    if (after) arms.emplace_back().add(raw + " IS NOT NULL");
    return arms;
  }
  first.add(col + (after ? " >= " : " <= "));
  first.bind(key[0]);
  first.add(" AND (" + col + (after ? " > " : " < "));
  first.bind(key[0]);
  first.add(" OR (" + col + " = ");
  first.bind(key[0]);
  first.add(" AND ");
  addKeyRest(first, o, key, 1, after, inclusive);
  first.add("))");
  if (!after) arms.emplace_back().add(raw + " IS NULL");
  return arms;
}

Status Table::Impl::fetchKeys(const Table& t, const std::vector<Value>* anchor, bool after,
                              bool inclusive, int limit, KeyList* out) {
  const std::vector<std::string> cols = keyColumns(t);
  *out = KeyList(cols.size());
  // Known to be empty: no statement (a chain of details follows every move of its master).
  if (limit <= 0 || masterOnNoRecord(t)) return {};
  std::vector<Sql> arms;
  if (anchor) {
    arms = keyBound(t, *anchor, after, inclusive);
  } else {
    arms.emplace_back().add("1 = 1");
  }
  for (const Sql& arm : arms) {
    const int want = limit - static_cast<int>(out->size());
    if (want <= 0) break;
    Sql sql;
    Status s = selectFromSet(t, cols, sql);
    if (!s) return s;
    sql.add(" AND ");
    appendSql(sql, arm);
    sql.add(orderBy(t, !after) + " LIMIT " + std::to_string(want));
    std::vector<Value> cells;
    s = t.db_.backend()->runCells(sql.text, sql.params, &cells);
    if (!s) return s;
    out->append(KeyList(cols.size(), std::move(cells)));
  }
  return {};
}

Status Table::Impl::countBefore(const Table& t, const std::vector<Value>& key, int* count) {
  *count = 0;
  if (masterOnNoRecord(t)) return {};
  Sql sql;
  sql.add("SELECT ");
  const std::vector<Sql> arms = keyBound(t, key, false, false);
  for (size_t i = 0; i < arms.size(); ++i) {
    sql.add(i ? " + (" : "(");
    Status s = selectFromSet(t, {"COUNT(*)"}, sql);
    if (!s) return s;
    sql.add(" AND ");
    appendSql(sql, arms[i]);
    sql.add(")");
  }
  ResultSet rs;
  const Status s = t.db_.backend()->run(sql.text, sql.params, &rs, nullptr);
  if (s && !rs.rows.empty() && !rs.rows[0].empty()) *count = rs.rows[0][0].asInt();
  return s;
}

bool Table::Impl::setStatement(const Table& t, Sql* sql) {
  *sql = {};
  if (!selectFromSet(t, {"1"}, *sql)) return false;
  sql->add(orderBy(t));
  return true;
}

bool Table::Impl::masterOnNoRecord(const Table& t) {
  const Table* master = t.master_;
  return master && !(master->isOpen() &&
                     (master->state_ == State::Insert || !master->impl_->currentId.empty()));
}

template <class F>
Status Table::Impl::write(Table& t, F&& f) {
  t.db_.noteWrite();
  if (t.db_.transactionDepth() == 0) return f();
  Transaction tx(t.db_);
  if (!tx.status()) return tx.status();
  const Status s = f();
  return s ? tx.commit() : s;
}

int Table::recordCount() const {
  if (!isOpen()) return 0;
  const uint64_t gen = db_.writeGeneration();
  if (count_ < 0 || countGen_ != gen) {
    int n = 0;
    if (!Impl::masterOnNoRecord(*this)) {
      Sql sql;
      ResultSet rs;
      stampBeforeReading();
      // A count that cannot be read counts the rows held.
      if (Impl::selectFromSet(*this, {"COUNT(*)"}, sql) &&
          db_.backend()->run(sql.text, sql.params, &rs, nullptr) && !rs.rows.empty())
        n = rs.rows[0][0].asInt();
      else
        n = static_cast<int>(window_.size());
    }
    count_ = n;
    countGen_ = gen;
  }
  return count_;
}

int Table::recNo() const {
  if (cur_ < 0) return -1;
  const uint64_t gen = db_.writeGeneration();
  if (!winStart_ || posGen_ != gen) {
    // A row of a page the grids read has its place from there.
    const KeyList::Key key = window_[static_cast<size_t>(cur_)];
    if (gridGen_ == gen)
      for (const auto& [page, keys] : gridPages_)
        if (const int at = keys.find(key); at >= 0) {
          winStart_ = page * kPageRows + at - cur_;
          posGen_ = gen;
          return *winStart_ + cur_;
        }
    auto& places = impl_->places;
    if (impl_->placesGen != gen) places.clear();
    for (const auto& [known, place] : places)
      if (std::equal(key.begin(), key.end(), known.begin(), known.end())) {
        winStart_ = place - cur_;
        posGen_ = gen;
        return place;
      }
    stampBeforeReading();
    int before = 0;
    std::vector<Value> row = window_.row(static_cast<size_t>(cur_));
    if (!Impl::countBefore(*this, row, &before)) return cur_;
    winStart_ = before - cur_;
    posGen_ = db_.writeGeneration();
    constexpr size_t kPlacesKept = 8;
    if (places.size() >= kPlacesKept) places.erase(places.begin());
    places.emplace_back(std::move(row), before);
    impl_->placesGen = posGen_;
  }
  return *winStart_ + cur_;
}

size_t Table::heldKeys() const {
  size_t n = window_.size();
  for (const auto& [page, keys] : gridPages_) n += keys.size();
  return n;
}

void Table::forgetCounts() {
  count_ = -1;
  impl_->places.clear();
  gridPages_.clear();
  gridOrder_.clear();
}

void Table::stampBeforeReading() const {
  Impl::Stamp& st = impl_->stamp;
  const uint64_t gen = db_.writeGeneration();
  Sql set;
  if (!Impl::setStatement(*this, &set)) {
    st.valid = false;
    return;
  }
  if (st.valid && st.gen == gen && set.text == st.set.text && set.params == st.set.params) return;
  // Taken before the read, so that a commit made meanwhile elsewhere changes the token.
  st.valid = static_cast<bool>(db_.backend()->changeToken(&st.token));
  st.set = std::move(set);
  st.gen = gen;
}

bool Table::countsHold() {
  Impl::Stamp& st = impl_->stamp;
  // Only what costs more than a page to read again is worth a question to the engine.
  const bool worth = count_ > kPageRows || (winStart_ && *winStart_ > 0) || !gridPages_.empty();
  if (!st.valid || !worth || st.gen != db_.writeGeneration()) return st.valid = false;
  Sql set;
  std::string token;
  if (!Impl::setStatement(*this, &set) || set.text != st.set.text || set.params != st.set.params ||
      !db_.backend()->changeToken(&token) || token != st.token)
    return st.valid = false;
  return true;
}

void Table::setWindow(KeyList window, int current, int start, bool atStart, bool atEnd) {
  const uint64_t gen = db_.writeGeneration();
  impl_->readLink = Impl::linkValues(*this);
  // The same set as counted, nothing written since: the count, the grids' pages and the
  // places known hold, and a row found within the run held keeps its place.
  const bool hold = countsHold();
  std::optional<int> newStart = start >= 0 ? std::optional<int>(start) : std::nullopt;
  const std::optional<int> oldStart = posGen_ == gen ? winStart_ : std::nullopt;
  if (hold && !newStart && oldStart && !window.empty()) {
    const int at = std::clamp(current, 0, static_cast<int>(window.size()) - 1);
    if (const int was = window_.find(window[static_cast<size_t>(at)]); was >= 0)
      newStart = *oldStart + was - at;
  }
  // Written through this database since the rows were read, or other keys where they
  // were: the listeners are told of other rows.
  if (gen != setGen_ || runsDiffer(window_, oldStart, atEnd_, window, newStart, atEnd))
    rowsChanged_ = true;
  setGen_ = gen;
  window_ = std::move(window);
  const int size = static_cast<int>(window_.size());
  cur_ = size == 0 ? -1 : std::clamp(current, 0, size - 1);
  winStart_ = newStart;
  posGen_ = gen;
  atStart_ = atStart;
  atEnd_ = atEnd;
  eof_ = bof_ = window_.empty();
  if (!hold) forgetCounts();
  countWholeSet();
}

void Table::countWholeSet() {
  // Read from its first row to its last: the count is the rows held, as read.
  if (atStart_ && atEnd_) {
    count_ = static_cast<int>(window_.size());
    countGen_ = db_.writeGeneration();
  }
}

Status Table::loadFirst() {
  KeyList page;
  const Status s = Impl::fetchKeys(*this, nullptr, true, false, kPageRows, &page);
  const bool whole = page.size() < static_cast<size_t>(kPageRows);
  setWindow(std::move(page), 0, 0, true, whole);
  if (!s) impl_->readLink.reset();  // a set not read is not kept
  const Status r = readCurrent();
  return s ? r : note(s);
}

Status Table::loadLast() {
  KeyList page;
  const Status s = Impl::fetchKeys(*this, nullptr, false, false, kPageRows, &page);
  page.reverse();
  const bool whole = page.size() < static_cast<size_t>(kPageRows);
  const int last = static_cast<int>(page.size()) - 1;
  setWindow(std::move(page), last, whole ? 0 : -1, whole, true);
  if (!s) impl_->readLink.reset();
  const Status r = readCurrent();
  return s ? r : note(s);
}

Status Table::loadAround(const std::vector<Value>& key) {
  constexpr int kBefore = kPageRows / 2;
  KeyList before, from;
  Status s = Impl::fetchKeys(*this, &key, false, false, kBefore, &before);
  if (s) s = Impl::fetchKeys(*this, &key, true, true, kPageRows, &from);
  if (!s) {
    setWindow(KeyList(Impl::keyColumns(*this).size()), -1, 0, true, true);
    impl_->readLink.reset();
    (void)readCurrent();
    return note(s);
  }
  before.reverse();
  const int at = static_cast<int>(before.size());
  const bool atStart = before.size() < static_cast<size_t>(kBefore);
  const bool atEnd = from.size() < static_cast<size_t>(kPageRows);
  before.append(from);
  // The key's row when it is still in the set, else the one now in its place.
  setWindow(std::move(before), at, atStart ? 0 : -1, atStart, atEnd);
  return readCurrent();
}

Status Table::reload(bool keepPosition) {
  if (!keepPosition || cur_ < 0) return loadFirst();
  // A set held whole (a detail's few rows, most often) is read again whole by one
  // statement, the cursor back on its row; only a row gone from it needs the search for
  // the one now in its place.
  if (atStart_ && atEnd_) {
    KeyList page;
    if (Impl::fetchKeys(*this, nullptr, true, false, kPageRows, &page)) {
      if (const int at = page.find(window_[static_cast<size_t>(cur_)]); at >= 0) {
        const bool whole = page.size() < static_cast<size_t>(kPageRows);
        setWindow(std::move(page), at, 0, true, whole);
        return readCurrent();
      }
    }
  }
  return loadAround(window_.row(static_cast<size_t>(cur_)));
}

Status Table::extend(bool forward, const std::vector<Value>* anchor, int* added) {
  *added = 0;
  std::vector<Value> edge;
  if (!anchor) {
    if (window_.empty()) return {};
    edge = window_.row(forward ? window_.size() - 1 : 0);
    anchor = &edge;
  }
  KeyList page;
  const Status s = Impl::fetchKeys(*this, anchor, forward, false, kPageRows, &page);
  if (!s) return s;
  *added = static_cast<int>(page.size());
  const bool short_ = page.size() < static_cast<size_t>(kPageRows);
  if (forward) {
    atEnd_ = short_;
    window_.append(page);
    // Only a few pages are held: the oldest behind the cursor go.
    while (window_.size() > kWindowRows && cur_ >= kPageRows) {
      window_.dropFront(kPageRows);
      cur_ -= kPageRows;
      if (winStart_) *winStart_ += kPageRows;
      atStart_ = false;
    }
    countWholeSet();
    return {};
  }
  page.reverse();
  window_.prepend(page);
  if (cur_ >= 0) cur_ += *added;
  if (winStart_) *winStart_ -= *added;
  if (short_) {
    // The run now starts the set.
    atStart_ = true;
    winStart_ = 0;
    posGen_ = db_.writeGeneration();
  }
  while (window_.size() > kWindowRows &&
         cur_ + kPageRows < static_cast<int>(window_.size())) {
    window_.dropBack(kPageRows);
    atEnd_ = false;
  }
  countWholeSet();
  return {};
}

Status Table::dropCurrent() {
  const std::vector<Value> gone = window_.row(static_cast<size_t>(cur_));
  window_.erase(static_cast<size_t>(cur_));
  if (count_ > 0) --count_;  // one row fewer than counted
  if (cur_ < static_cast<int>(window_.size())) return {};
  int added = 0;
  if (!atEnd_) {
    const Status s = extend(true, &gone, &added);
    if (!s) return s;
  }
  if (added > 0) return {};
  atEnd_ = true;
  cur_ = static_cast<int>(window_.size()) - 1;  // the prior row
  if (cur_ < 0 && !atStart_) {
    const Status s = extend(false, &gone, &added);
    if (!s) return s;
    cur_ = static_cast<int>(window_.size()) - 1;
  }
  return {};
}

Status Table::stepTo(int current) {
  cur_ = window_.empty() ? -1 : std::clamp(current, 0, static_cast<int>(window_.size()) - 1);
  eof_ = bof_ = window_.empty();
  return readCurrent();
}

Status Table::readCurrent() {
  Status s;
  const std::vector<std::string> columns = Impl::fieldColumns(*this);
  const size_t idFrom = orderFields_.size();
  while (cur_ >= 0) {
    const KeyList::Key key = window_[static_cast<size_t>(cur_)];
    Sql sql;
    sql.add("SELECT ");
    for (size_t i = 0; i < columns.size(); ++i) sql.add((i ? ", " : "") + columns[i]);
    sql.add(" FROM " + impl_->table + " WHERE ");
    for (size_t i = idFrom; i < key.size(); ++i) {
      sql.add((i > idFrom ? " AND " : "") + impl_->identity.match[i - idFrom]);
      sql.params.push_back(key[i]);
    }
    ResultSet rs;
    s = db_.backend()->run(sql.text, sql.params, &rs, nullptr);
    if (!s) break;
    if (!rs.rows.empty()) {
      for (size_t i = 0; i < def_.fields.size(); ++i)
        record_[i] = fromStoredValue(def_.fields[i].type, std::move(rs.rows[0][i]));
      impl_->currentId.assign(key.begin() + static_cast<long>(idFrom), key.end());
      break;
    }
    // Deleted through another connection meanwhile: drop it from the set.
    s = dropCurrent();
    if (!s) break;
  }
  if (cur_ < 0 || !s) {
    std::fill(record_.begin(), record_.end(), Value());
    impl_->currentId.clear();
    if (window_.empty()) eof_ = bof_ = true;
  }
  recordRead();
  return note(s);
}

Status Table::standOn(std::vector<Value> row) {
  const size_t width = Impl::keyColumns(*this).size();
  setWindow(KeyList(width, std::vector<Value>(row.begin(), row.begin() + static_cast<long>(width))),
            0, -1, false, false);
  for (size_t i = 0; i < def_.fields.size(); ++i)
    record_[i] = fromStoredValue(def_.fields[i].type, std::move(row[width + i]));
  impl_->currentId.assign(row.begin() + static_cast<long>(orderFields_.size()),
                          row.begin() + static_cast<long>(width));
  eof_ = bof_ = false;
  recordRead();
  return note({});
}

void Table::recordRead() {
  std::fill(changed_.begin(), changed_.end(), false);
  for (Table* d : details_) d->masterMoved();
  if (rowsChanged_) {
    rowsChanged_ = false;
    notify(Change::Rows);
  }
  notify(Change::Record);
}

// ---------------------------------------------------------------- navigation

Status Table::postIfEditing() {
  return state_ == State::Edit || state_ == State::Insert ? post() : Status();
}

Status Table::first() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (!s) return s;
  s = loadFirst();
  bof_ = true;
  return s;
}

Status Table::last() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (!s) return s;
  s = loadLast();
  eof_ = true;
  return s;
}

Status Table::next() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (!s) return s;
  if (cur_ < 0) {
    eof_ = true;
    return note({});
  }
  if (cur_ + 1 >= static_cast<int>(window_.size())) {
    int added = 0;
    if (!atEnd_ && !(s = extend(true, nullptr, &added))) return note(s);
    if (added == 0) {
      atEnd_ = true;
      eof_ = true;
      return note({});
    }
  }
  s = stepTo(cur_ + 1);
  if (cur_ >= 0) eof_ = bof_ = false;
  return s;
}

Status Table::prior() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (!s) return s;
  if (cur_ < 0) {
    bof_ = true;
    return note({});
  }
  if (cur_ == 0) {
    int added = 0;
    if (!atStart_ && !(s = extend(false, nullptr, &added))) return note(s);
    if (added == 0) {
      atStart_ = true;
      bof_ = true;
      return note({});
    }
  }
  s = stepTo(cur_ - 1);
  if (cur_ >= 0) eof_ = bof_ = false;
  return s;
}

Status Table::moveBy(int distance) {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (!s) return s;
  if (cur_ < 0) {
    eof_ = bof_ = true;
    return note({});
  }
  // Page by page from the current row, holding a few pages at a time.
  int64_t remaining = distance < 0 ? -static_cast<int64_t>(distance) : distance;
  const bool forward = distance > 0;
  while (remaining > 0) {
    const int room = forward ? static_cast<int>(window_.size()) - 1 - cur_ : cur_;
    if (remaining <= room) {
      cur_ += static_cast<int>(forward ? remaining : -remaining);
      remaining = 0;
      break;
    }
    remaining -= room;
    cur_ = forward ? static_cast<int>(window_.size()) - 1 : 0;
    int added = 0;
    if (!(forward ? atEnd_ : atStart_) && !(s = extend(forward, nullptr, &added))) return note(s);
    if (added == 0) break;
    --remaining;  // onto the first row read
    cur_ += forward ? 1 : -1;
  }
  s = stepTo(cur_);
  eof_ = bof_ = false;
  if (remaining > 0) (forward ? eof_ : bof_) = true;  // stopped at an end of the set
  if (window_.empty()) eof_ = bof_ = true;
  return s;
}

Status Table::refresh() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (!s) return s;
  s = reload(true);
  if (cur_ >= 0) eof_ = bof_ = false;
  return s;
}

// ---------------------------------------------------------------- searching

namespace {

// The columns of a row found by a search: its key, then every field.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

bool Table::locate(const std::vector<std::string>& fields, const std::vector<Value>& values,
                   bool caseInsensitive, bool partialKey) {
  if (!isOpen()) return refuse(notOpen());
  if (notifying_ > 0) return refuse(changedWhileTelling());
  if (fields.empty() || fields.size() != values.size())
    return refuse({ErrorCode::BadValue, "locate needs one value per field"});
  if (!postIfEditing()) return false;
  // One statement finds the row and reads it; the pages around it are read as the
  // cursor moves on from it.
  Sql sql;
  Status s =
      Impl::selectFromSet(*this, concat(Impl::keyColumns(*this), Impl::fieldColumns(*this)), sql);
  if (!s) return refuse(s);
  for (size_t i = 0; i < fields.size(); ++i) {
    const int fi = fieldIndex(fields[i]);
    if (fi < 0)
      return refuse({ErrorCode::NoSuchField, def_.name + " has no field " + fields[i]});
    const FieldDef& f = def_.fields[static_cast<size_t>(fi)];
    Value v = toFieldValue(f, values[i], &s);
    if (!s) return refuse(s);  // a value the field cannot hold matches nothing
    const std::string col = quoteIdentifier(f.name);
    const bool text = isTextType(f.type);
    const bool ci = caseInsensitive && text;
    sql.add(" AND ");
    if (v.isNull()) {
      sql.add(col + " IS NULL");
    } else if (partialKey && text) {
      sql.add(
          operand(std::string("substr(") + col + ", 1, " + db_.backend()->lengthFunction() + "(?))",
                  ci) +
          " = ");
      sql.params.push_back(v);
      sql.bind(v);
    } else {
      sql.add(operand(col, ci) + " = ");
      sql.bind(v);
    }
  }
  sql.add(Impl::orderBy(*this) + " LIMIT 1");
  ResultSet found;
  s = db_.backend()->run(sql.text, sql.params, &found, nullptr);
  if (!s) return refuse(s);
  if (found.rows.empty()) return refuse({});
  return standOn(std::move(found.rows[0])).ok();
}

bool Table::findKey(const std::vector<Value>& keyValues) {
  if (!isOpen()) return refuse(notOpen());
  if (keyValues.empty() || keyValues.size() > orderFields_.size())
    return refuse({ErrorCode::BadValue, "more key values than index fields"});
  const std::vector<std::string> fields(orderFields_.begin(),
                                        orderFields_.begin() + static_cast<long>(keyValues.size()));
  const bool ci = std::any_of(orderCaseInsensitive_.begin(),
                              orderCaseInsensitive_.begin() + static_cast<long>(keyValues.size()),
                              [](bool b) { return b; });
  return locate(fields, keyValues, ci, false);
}

Status Table::findNearest(const std::vector<Value>& keyValues) {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  if (keyValues.empty() || keyValues.size() > orderFields_.size())
    return note({ErrorCode::BadValue, "more key values than index fields"});
  Status s = postIfEditing();
  if (!s) return s;
  // One row read by the index, not a walk over the set.
  Sql sql;
  s = Impl::selectFromSet(*this, concat(Impl::keyColumns(*this), Impl::fieldColumns(*this)), sql);
  if (s) {
    sql.add(" AND ");
    s = Impl::addIndexBound(*this, sql, keyValues, true);
  }
  if (!s) return note(s);
  sql.add(Impl::orderBy(*this) + " LIMIT 1");
  ResultSet found;
  s = db_.backend()->run(sql.text, sql.params, &found, nullptr);
  if (!s) return note(s);
  // Past the end: the last row.
  s = found.rows.empty() ? loadLast() : standOn(std::move(found.rows[0]));
  if (cur_ >= 0) eof_ = bof_ = false;
  return s;
}

// ---------------------------------------------------------------- editing

Status Table::setField(int pos, const Value& v) {
  if (state_ != State::Edit && state_ != State::Insert)
    return note({ErrorCode::WrongState, def_.name + " is not being edited or inserted"});
  const FieldDef& f = def_.fields[static_cast<size_t>(pos)];
  if (f.type == FieldType::AutoInc && state_ == State::Edit)
    return note({ErrorCode::WrongState, f.name + " is given by the database"});
  Status s;
  Value stored = toFieldValue(f, v, &s);
  if (!s) return note(s);
  record_[static_cast<size_t>(pos)] = std::move(stored);
  changed_[static_cast<size_t>(pos)] = true;
  notify(Change::Field, pos);
  return note({});
}

Status Table::setValues(std::initializer_list<std::pair<std::string_view, Value>> values) {
  for (const auto& [name, v] : values) {
    Status s = setValue(name, v);
    if (!s) return s;
  }
  return {};
}

Status Table::edit() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  if (state_ == State::Edit || state_ == State::Insert) return note({});
  if (impl_->currentId.empty()) return note({ErrorCode::NoRecord, def_.name + " has no record"});
  state_ = State::Edit;
  std::fill(changed_.begin(), changed_.end(), false);
  return note({});
}

Status Table::append() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (!s) return s;
  state_ = State::Insert;
  std::fill(record_.begin(), record_.end(), Value());
  std::fill(changed_.begin(), changed_.end(), false);
  if (master_)
    for (size_t i = 0; i < impl_->detailFields.size(); ++i) {
      const int di = fieldIndex(impl_->detailFields[i]);
      if (di < 0) continue;
      // A new row that cannot take its master's key would belong to no master.
      const Status s = setField(di, master_->value(impl_->masterFields[i]));
      if (!s) {
        cancel();
        return s;
      }
    }
  for (Table* d : details_) d->masterMoved();
  notify(Change::Record);
  return note({});
}

Status Table::insert() {
  return append();
}

Status Table::post() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  if (state_ == State::Browse) return note({});
  const RowIdentity& id = impl_->identity;
  Sql sql;
  int autoIncPos = -1;
  bool explicitAutoInc = false;
  for (size_t i = 0; i < def_.fields.size(); ++i)
    if (def_.fields[i].type == FieldType::AutoInc) autoIncPos = static_cast<int>(i);
  if (state_ == State::Insert) {
    std::string cols, marks;
    for (size_t i = 0; i < def_.fields.size(); ++i) {
      if (!changed_[i] || record_[i].isNull()) continue;
      if (static_cast<int>(i) == autoIncPos) explicitAutoInc = true;
      cols += (cols.empty() ? "" : ", ") + quoteIdentifier(def_.fields[i].name);
      marks += marks.empty() ? "?" : ", ?";
      sql.params.push_back(record_[i]);
    }
    sql.add("INSERT INTO " + impl_->table +
            (cols.empty() ? " DEFAULT VALUES" : " (" + cols + ") VALUES (" + marks + ")"));
  } else {
    std::string sets;
    for (size_t i = 0; i < def_.fields.size(); ++i) {
      if (!changed_[i]) continue;
      sets += (sets.empty() ? "" : ", ") + quoteIdentifier(def_.fields[i].name) + " = ?";
      sql.params.push_back(record_[i]);
    }
    if (sets.empty()) {
      state_ = State::Browse;
      return note({});
    }
    sql.add("UPDATE " + impl_->table + " SET " + sets + " WHERE ");
    for (size_t i = 0; i < id.match.size(); ++i) {
      sql.add((i ? " AND " : "") + id.match[i]);
      sql.params.push_back(impl_->currentId[i]);
    }
  }
  sql.add(" RETURNING ");
  for (size_t i = 0; i < id.select.size(); ++i) sql.add((i ? ", " : "") + id.select[i]);
  if (autoIncPos >= 0)
    sql.add(", " + quoteIdentifier(def_.fields[static_cast<size_t>(autoIncPos)].name));

  ResultSet rs;
  Status s = Impl::write(*this, [&] {
    Status r = db_.backend()->run(sql.text, sql.params, &rs, nullptr);
    if (r && explicitAutoInc)
      r = db_.backend()->afterExplicitAutoInc(def_.name,
                                              def_.fields[static_cast<size_t>(autoIncPos)].name);
    return r;
  });
  if (!s) return note(s);
  if (rs.rows.empty()) return note({ErrorCode::NoRecord, "the record was deleted by another user"});
  const std::vector<Value>& row = rs.rows[0];
  impl_->currentId.assign(row.begin(), row.begin() + static_cast<long>(id.select.size()));
  const bool inserted = state_ == State::Insert;
  if (inserted && autoIncPos >= 0) lastInsertId_ = row.back().asInt64();
  state_ = State::Browse;
  // The cursor's own write: the listeners hear of other rows when it changes them.
  setGen_ = db_.writeGeneration();
  const std::vector<Value> before =
      cur_ >= 0 ? window_.row(static_cast<size_t>(cur_)) : std::vector<Value>();
  // Stand on the posted row, read with its key, when it is in the set.
  Sql find;
  s = Impl::selectFromSet(*this, concat(Impl::keyColumns(*this), Impl::fieldColumns(*this)), find);
  for (size_t i = 0; i < id.match.size() && s; ++i) {
    find.add(" AND " + id.match[i]);
    find.params.push_back(impl_->currentId[i]);
  }
  ResultSet posted;
  if (s) s = db_.backend()->run(find.text, find.params, &posted, nullptr);
  if (!s) return note(s);
  const size_t width = Impl::keyColumns(*this).size();
  if (!posted.rows.empty()) {
    const auto& got = posted.rows[0];
    if (inserted || before.size() != width ||
        !std::equal(before.begin(), before.end(), got.begin()))
      rowsChanged_ = true;
    s = standOn(std::move(posted.rows[0]));
  } else {
    // Outside the set now: the row in its place, or where the cursor was.
    rowsChanged_ = rowsChanged_ || !inserted;
    s = before.empty() ? loadFirst() : loadAround(before);
  }
  if (cur_ >= 0) eof_ = bof_ = false;
  return s;
}

Status Table::postOrCancel(Status written) {
  if (written) written = post();
  if (written) return written;
  cancel();
  return note(written);  // the refusal, not the re-read of the cancel
}

void Table::cancel() {
  if (state_ != State::Edit && state_ != State::Insert) return;
  if (notifying_ > 0) {
    (void)note(changedWhileTelling());
    return;
  }
  state_ = State::Browse;
  (void)readCurrent();  // a row gone meanwhile reads as none
}

Status Table::remove() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  if (state_ == State::Insert) {
    cancel();
    return note({});
  }
  state_ = State::Browse;
  if (impl_->currentId.empty()) return note({ErrorCode::NoRecord, def_.name + " has no record"});
  const std::vector<Value> id = impl_->currentId;
  // The hook and the delete stand or fall together, so a cascade is all or nothing.
  Status s;
  {
    Transaction tx(db_);
    s = tx.status();
    if (s && beforeDelete_) s = beforeDelete_();
    if (s) s = deleteCurrent(id);
    if (s) s = tx.commit();
  }
  if (!s) {
    // Rolled back: read the rows again, here and down the master links.
    impl_->currentId = id;
    (void)reload(true);  // the delete's own failure is the one to report
    if (cur_ >= 0) eof_ = bof_ = false;
    return note(s);
  }
  // The next row takes its place; the rows before keep theirs.
  setGen_ = db_.writeGeneration();
  rowsChanged_ = true;
  s = cur_ >= 0 ? dropCurrent() : Status();
  eof_ = bof_ = window_.empty();
  const Status m = readCurrent();
  if (cur_ >= 0) eof_ = bof_ = false;
  return s ? m : note(s);
}

Status Table::deleteCurrent(const std::vector<Value>& id) {
  Sql sql;
  sql.add("DELETE FROM " + impl_->table + " WHERE ");
  for (size_t i = 0; i < impl_->identity.match.size(); ++i) {
    sql.add((i ? " AND " : "") + impl_->identity.match[i]);
    sql.params.push_back(id[i]);
  }
  return Impl::write(*this,
                     [&] { return db_.backend()->run(sql.text, sql.params, nullptr, nullptr); });
}

// ---------------------------------------------------------------- listeners and paging

int Table::addListener(Listener listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void Table::removeListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [id](const auto& l) { return l.first == id; }),
                   listeners_.end());
}

void Table::notify(Change change, int fieldPos) {
  // A copy: a listener may remove itself or another.
  const auto listeners = listeners_;
  const Telling telling(notifying_);
  for (const auto& l : listeners) l.second(change, fieldPos);
}

// A listener only follows the cursor: were it to post, cancel or move it, the caller that
// began an insert would find its record gone (posted empty) at its next field write.
Status Table::changedWhileTelling() const {
  qWarning("%s: refused a move, post or cancel asked by a listener of the cursor",
           def_.name.c_str());
  return {ErrorCode::WrongState,
          def_.name + " cannot be moved, posted or cancelled while its listeners are told of a change"};
}


Status Table::gridPage(int page, const KeyList** keys) {
  const uint64_t gen = db_.writeGeneration();
  if (gen != gridGen_) {
    // Written through this database: the places of the rows may have moved.
    gridPages_.clear();
    gridOrder_.clear();
    gridGen_ = gen;
  }
  if (const auto it = gridPages_.find(page); it != gridPages_.end()) {
    *keys = &it->second;
    return {};
  }
  stampBeforeReading();
  const int pageRows = kPageRows;
  KeyList got;
  Status s;
  bool read = false;
  // Next to a page held: the rows after its last key, by the index.
  if (const auto prev = gridPages_.find(page - 1);
      prev != gridPages_.end() && prev->second.size() == static_cast<size_t>(pageRows)) {
    const std::vector<Value> anchor = prev->second.row(static_cast<size_t>(pageRows - 1));
    s = Impl::fetchKeys(*this, &anchor, true, false, pageRows, &got);
    read = true;
  }
  // Over the run the cursor holds, or just before it, when its place is known: read by
  // the index from the run's keys, not counted from the start of the set.
  const int first = page * pageRows;
  if (!read && winStart_ && posGen_ == gen && !window_.empty()) {
    const int start = *winStart_;
    const int held = static_cast<int>(window_.size());
    if (first >= start && first < start + held) {
      const std::vector<Value> anchor = window_.row(static_cast<size_t>(first - start));
      s = Impl::fetchKeys(*this, &anchor, true, true, pageRows, &got);
      read = true;
    } else if (first < start && start - first < pageRows) {
      const std::vector<Value> anchor = window_.row(0);
      KeyList before;
      s = Impl::fetchKeys(*this, &anchor, false, false, start - first, &before);
      // Fewer rows before the run than its place says: the set changed elsewhere.
      if (s && before.size() == static_cast<size_t>(start - first)) {
        before.reverse();
        s = Impl::fetchKeys(*this, &anchor, true, true, pageRows - (start - first), &got);
        before.append(got);
        got = std::move(before);
        read = true;
      }
    }
  }
  if (!read) {
    // Elsewhere: counted from the start of the set.
    s = {};
    const std::vector<std::string> cols = Impl::keyColumns(*this);
    got = KeyList(cols.size());
    if (!Impl::masterOnNoRecord(*this)) {
      Sql sql;
      s = Impl::selectFromSet(*this, cols, sql);
      if (s) {
        sql.add(Impl::orderBy(*this) + " LIMIT " + std::to_string(pageRows) + " OFFSET " +
                std::to_string(static_cast<int64_t>(page) * pageRows));
        std::vector<Value> cells;
        s = db_.backend()->runCells(sql.text, sql.params, &cells);
        got = KeyList(cols.size(), std::move(cells));
      }
    }
  }
  if (!s) return s;
  gridPages_[page] = std::move(got);
  gridOrder_.push_back(page);
  if (gridOrder_.size() > kGridPagesKept) {
    gridPages_.erase(gridOrder_.front());
    gridOrder_.erase(gridOrder_.begin());
  }
  *keys = &gridPages_[page];
  return {};
}

Status Table::moveToRow(int row) {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  if (row < 0 || row >= recordCount())
    return note({ErrorCode::NoRecord, def_.name + " has no row " + std::to_string(row)});
  Status s = postIfEditing();
  if (!s) return s;
  const uint64_t gen = db_.writeGeneration();
  if (winStart_ && posGen_ == gen && row >= *winStart_ &&
      row < *winStart_ + static_cast<int>(window_.size())) {
    s = stepTo(row - *winStart_);
  } else {
    // The page of that row, as the grids read it, becomes the run held.
    const KeyList* keys = nullptr;
    s = gridPage(row / kPageRows, &keys);
    if (!s) return note(s);
    const size_t at = static_cast<size_t>(row % kPageRows);
    if (at >= keys->size())
      return note({ErrorCode::NoRecord, def_.name + " has no row " + std::to_string(row)});
    window_ = *keys;
    winStart_ = row - static_cast<int>(at);
    posGen_ = gen;
    atStart_ = row < kPageRows;
    atEnd_ = keys->size() < static_cast<size_t>(kPageRows);
    s = stepTo(static_cast<int>(at));
  }
  if (cur_ >= 0) eof_ = bof_ = false;
  return s;
}

Status Table::readRows(int firstRow, int count, std::vector<std::vector<Value>>* rows) {
  rows->clear();
  if (!isOpen()) return note(notOpen());
  const int end = std::min(recordCount(), firstRow + std::max(count, 0));
  if (firstRow < 0 || firstRow >= end) return note({});
  // The identities of those places, from the pages of keys held for the grids.
  const RowIdentity& id = impl_->identity;
  const size_t idCount = id.select.size();
  const size_t idFrom = orderFields_.size();
  std::vector<Value> cells;
  for (int r = firstRow; r < end;) {
    const KeyList* keys = nullptr;
    const int page = r / kPageRows;
    const Status s = gridPage(page, &keys);
    if (!s) return note(s);
    for (; r < end && r / kPageRows == page; ++r) {
      const size_t at = static_cast<size_t>(r % kPageRows);
      if (at < keys->size()) {
        const KeyList::Key k = (*keys)[at];
        cells.insert(cells.end(), k.begin() + static_cast<long>(idFrom), k.end());
      } else {
        cells.resize(cells.size() + idCount);  // no row there now: empty values
      }
    }
  }
  const KeyList ids(idCount, std::move(cells));
  Sql sql;
  sql.add("SELECT ");
  for (size_t i = 0; i < idCount; ++i) sql.add((i ? ", " : "") + id.select[i]);
  for (const auto& f : def_.fields) sql.add(", " + quoteIdentifier(f.name));
  // Only the rows' own conditions, ORed: a constant arm among them (1 = 0) kept SQLite
  // from looking each row up, and it read the whole table instead.
  sql.add(" FROM " + impl_->table + " WHERE ");
  bool any = false;
  for (size_t r = 0; r < ids.size(); ++r) {
    if (ids[r][0].isNull()) continue;
    sql.add(any ? " OR (" : "(");
    any = true;
    for (size_t i = 0; i < idCount; ++i) {
      sql.add((i ? " AND " : "") + id.match[i]);
      sql.params.push_back(ids[r][i]);
    }
    sql.add(")");
  }
  ResultSet rs;
  if (any) {
    const Status s = db_.backend()->run(sql.text, sql.params, &rs, nullptr);
    if (!s) return note(s);
  }
  // The engine returns them in any order: place each by its identity.
  rows->assign(ids.size(), std::vector<Value>(def_.fields.size()));
  for (auto& found : rs.rows) {
    const int at = ids.find(KeyList::Key(found.data(), idCount));
    if (at < 0) continue;
    auto& row = (*rows)[static_cast<size_t>(at)];
    for (size_t i = 0; i < def_.fields.size(); ++i)
      row[i] = fromStoredValue(def_.fields[i].type, std::move(found[idCount + i]));
  }
  return note({});
}

}  // namespace platform::db
