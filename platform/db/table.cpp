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

  // SELECT <columns> FROM the table WHERE <the set's conditions>: filter, range and
  // master link. Fails when the link names a field the table lacks.
  static Status selectFromSet(Table& t, const std::vector<std::string>& columns, Sql& sql);
  // A detail whose master is on no record (closed or empty): its set is empty.
  static bool masterOnNoRecord(const Table& t);
  static std::string orderBy(const Table& t);
  // Adds the lexicographic bound of the index fields (>= values when lower, else <=),
  // the values taken as the fields they stand for; fails on a value a field cannot hold.
  static Status addIndexBound(const Table& t, Sql& sql, const std::vector<Value>& values,
                              bool lower);
  static Status fetchKeys(Table& t, const Sql& sql, std::vector<std::vector<Value>>* keys);
  // Reads the identities of the set's rows into keys_; empty on failure.
  static Status loadKeys(Table& t);
  // Where the row of that identity stands in keys_, -1 when it is not in the set. The
  // current place is tried first: a set read again mostly has the row where it was, and
  // a search over a large set is a walk over every key.
  static int positionOf(const Table& t, const std::vector<Value>& id);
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
  keys_.clear();
  record_.clear();
  changed_.clear();
  impl_->currentId.clear();
  pos_ = -1;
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
  if (!postIfEditing()) cancel();
  // A failed move leaves this cursor on no row; its status keeps why.
  (void)first();
}

// ---------------------------------------------------------------- reading the set

namespace {

// "a" COLLATE vard_ci, or "a" alone.
std::string operand(const std::string& column, bool ci) {
  return ci ? column + " COLLATE " + kCiCollation : column;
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

Status Table::Impl::selectFromSet(Table& t, const std::vector<std::string>& columns, Sql& sql) {
  Impl& m = *t.impl_;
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
  if (Table* master = t.master_) {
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

std::string Table::Impl::orderBy(const Table& t) {
  // Empty values come first, as in the old indexes; the row identity breaks ties.
  std::string sql = " ORDER BY ";
  for (size_t i = 0; i < t.orderFields_.size(); ++i)
    sql +=
        operand(quoteIdentifier(t.orderFields_[i]), t.orderCaseInsensitive_[i]) + " NULLS FIRST, ";
  const auto& id = t.impl_->identity.select;
  for (size_t i = 0; i < id.size(); ++i) sql += (i ? ", " : "") + id[i];
  return sql;
}

Status Table::Impl::fetchKeys(Table& t, const Sql& sql, std::vector<std::vector<Value>>* keys) {
  ResultSet rs;
  const Status s = t.db_.backend()->run(sql.text, sql.params, &rs, nullptr);
  if (s) *keys = std::move(rs.rows);
  return s;
}

bool Table::Impl::masterOnNoRecord(const Table& t) {
  const Table* master = t.master_;
  return master && !(master->isOpen() &&
                     (master->state_ == State::Insert || !master->impl_->currentId.empty()));
}

Status Table::Impl::loadKeys(Table& t) {
  Sql sql;
  std::vector<Value> cells;
  Status s = selectFromSet(t, t.impl_->identity.select, sql);
  // Known to be empty: no statement (a chain of details follows every move of its master).
  if (s && !masterOnNoRecord(t)) {
    sql.add(orderBy(t));
    s = t.db_.backend()->runCells(sql.text, sql.params, &cells);
    if (!s) cells.clear();
  }
  KeyList fresh(t.impl_->identity.select.size(), std::move(cells));
  if (fresh != t.keys_) t.rowsChanged_ = true;
  t.keys_ = std::move(fresh);
  return s;
}

template <class F>
Status Table::Impl::write(Table& t, F&& f) {
  if (t.db_.transactionDepth() == 0) return f();
  Transaction tx(t.db_);
  if (!tx.status()) return tx.status();
  const Status s = f();
  return s ? tx.commit() : s;
}

int Table::Impl::positionOf(const Table& t, const std::vector<Value>& id) {
  const KeyList& keys = t.keys_;
  const auto here = static_cast<size_t>(std::max(t.pos_, 0));
  if (t.pos_ >= 0 && keys.find(id, here, here + 1) >= 0) return t.pos_;
  return keys.find(id);
}

Status Table::reload(bool keepPosition) {
  const Status s = Impl::loadKeys(*this);
  if (!s) {
    (void)moveTo(-1);
    return note(s);
  }
  int pos = keys_.empty() ? -1 : 0;
  if (keepPosition && !keys_.empty()) {
    pos = Impl::positionOf(*this, impl_->currentId);
    if (pos < 0) pos = std::clamp(pos_, 0, static_cast<int>(keys_.size()) - 1);
  }
  return moveTo(pos);
}

Status Table::moveTo(int pos) {
  pos_ = keys_.empty() ? -1 : std::clamp(pos, 0, static_cast<int>(keys_.size()) - 1);
  eof_ = bof_ = keys_.empty();
  return readCurrent();
}

Status Table::readCurrent() {
  Status s;
  std::vector<std::string> columns;
  for (const auto& f : def_.fields) columns.push_back(quoteIdentifier(f.name));
  while (pos_ >= 0) {
    const KeyList::Key id = keys_[static_cast<size_t>(pos_)];
    Sql sql;
    sql.add("SELECT ");
    for (size_t i = 0; i < columns.size(); ++i) sql.add((i ? ", " : "") + columns[i]);
    sql.add(" FROM " + impl_->table + " WHERE ");
    for (size_t i = 0; i < id.size(); ++i) {
      sql.add((i ? " AND " : "") + impl_->identity.match[i]);
      sql.params.push_back(id[i]);
    }
    ResultSet rs;
    s = db_.backend()->run(sql.text, sql.params, &rs, nullptr);
    if (!s) break;
    if (!rs.rows.empty()) {
      for (size_t i = 0; i < def_.fields.size(); ++i)
        record_[i] = fromStoredValue(def_.fields[i].type, std::move(rs.rows[0][i]));
      impl_->currentId.assign(id.begin(), id.end());
      break;
    }
    // Deleted through another connection meanwhile: drop it from the set.
    keys_.erase(static_cast<size_t>(pos_));
    if (pos_ >= static_cast<int>(keys_.size())) pos_ = static_cast<int>(keys_.size()) - 1;
  }
  if (pos_ < 0 || !s) {
    std::fill(record_.begin(), record_.end(), Value());
    impl_->currentId.clear();
    if (keys_.empty()) eof_ = bof_ = true;
  }
  std::fill(changed_.begin(), changed_.end(), false);
  for (Table* d : details_) d->masterMoved();
  if (rowsChanged_) {
    rowsChanged_ = false;
    notify(Change::Rows);
  }
  notify(Change::Record);
  return note(s);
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
  s = reload(false);
  bof_ = true;
  return s;
}

Status Table::last() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (!s) return s;
  s = Impl::loadKeys(*this);
  const Status m = moveTo(static_cast<int>(keys_.size()) - 1);
  eof_ = true;
  return s ? m : note(s);
}

Status Table::next() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (!s) return s;
  if (pos_ + 1 >= static_cast<int>(keys_.size())) {
    eof_ = true;
    return note({});
  }
  s = moveTo(pos_ + 1);
  if (pos_ >= 0) eof_ = bof_ = false;
  return s;
}

Status Table::prior() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (!s) return s;
  if (pos_ <= 0) {
    bof_ = true;
    return note({});
  }
  s = moveTo(pos_ - 1);
  if (pos_ >= 0) eof_ = bof_ = false;
  return s;
}

Status Table::refresh() {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (!s) return s;
  s = reload(true);
  if (pos_ >= 0) eof_ = bof_ = false;
  return s;
}

// ---------------------------------------------------------------- searching

bool Table::locate(const std::vector<std::string>& fields, const std::vector<Value>& values,
                   bool caseInsensitive, bool partialKey) {
  if (!isOpen()) return refuse(notOpen());
  if (notifying_ > 0) return refuse(changedWhileTelling());
  if (fields.empty() || fields.size() != values.size())
    return refuse({ErrorCode::BadValue, "locate needs one value per field"});
  if (!postIfEditing()) return false;
  Sql sql;
  Status s = Impl::selectFromSet(*this, impl_->identity.select, sql);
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
  std::vector<std::vector<Value>> found;
  s = Impl::fetchKeys(*this, sql, &found);
  if (!s) return refuse(s);
  if (found.empty()) return refuse({});
  // Read the set again and stand on the row found.
  impl_->currentId = found[0];
  s = reload(true);
  const bool onIt = s && pos_ >= 0 && impl_->currentId == found[0];
  if (pos_ >= 0) eof_ = bof_ = false;
  return onIt;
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
  s = Impl::selectFromSet(*this, impl_->identity.select, sql);
  if (s) {
    sql.add(" AND ");
    s = Impl::addIndexBound(*this, sql, keyValues, true);
  }
  if (!s) return note(s);
  sql.add(Impl::orderBy(*this) + " LIMIT 1");
  std::vector<std::vector<Value>> found;
  s = Impl::fetchKeys(*this, sql, &found);
  if (!s) return note(s);
  if (found.empty()) {
    s = moveTo(recordCount() - 1);  // past the end: the last row
  } else if (const int at = Impl::positionOf(*this, found[0]); at >= 0) {
    s = moveTo(at);
  } else {
    // Written meanwhile through another cursor: read the set again and stand on it.
    impl_->currentId = found[0];
    s = reload(true);
  }
  if (pos_ >= 0) eof_ = bof_ = false;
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
  if (state_ == State::Insert && autoIncPos >= 0) lastInsertId_ = row.back().asInt64();
  state_ = State::Browse;
  s = reload(true);
  if (pos_ >= 0) eof_ = bof_ = false;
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
  const int at = pos_;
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
    if (pos_ >= 0) eof_ = bof_ = false;
    return note(s);
  }
  s = Impl::loadKeys(*this);
  const Status m = moveTo(at);
  if (pos_ >= 0) eof_ = bof_ = false;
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

Status Table::moveToRow(int row) {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  if (row < 0 || row >= recordCount())
    return note({ErrorCode::NoRecord, def_.name + " has no row " + std::to_string(row)});
  Status s = postIfEditing();
  if (!s) return s;
  s = moveTo(row);
  if (pos_ >= 0) eof_ = bof_ = false;
  return s;
}

Status Table::readRows(int firstRow, int count, std::vector<std::vector<Value>>* rows) {
  rows->clear();
  if (!isOpen()) return note(notOpen());
  const int end = std::min(recordCount(), firstRow + std::max(count, 0));
  if (firstRow < 0 || firstRow >= end) return note({});
  const RowIdentity& id = impl_->identity;
  Sql sql;
  sql.add("SELECT ");
  for (size_t i = 0; i < id.select.size(); ++i) sql.add((i ? ", " : "") + id.select[i]);
  for (const auto& f : def_.fields) sql.add(", " + quoteIdentifier(f.name));
  sql.add(" FROM " + impl_->table + " WHERE ");
  for (int r = firstRow; r < end; ++r) {
    sql.add(r == firstRow ? "(" : " OR (");
    for (size_t i = 0; i < id.match.size(); ++i) {
      sql.add((i ? " AND " : "") + id.match[i]);
      sql.params.push_back(keys_[static_cast<size_t>(r)][i]);
    }
    sql.add(")");
  }
  ResultSet rs;
  const Status s = db_.backend()->run(sql.text, sql.params, &rs, nullptr);
  if (!s) return note(s);
  // The engine returns them in any order: place each by its identity.
  const size_t idCount = id.select.size();
  rows->assign(static_cast<size_t>(end - firstRow), std::vector<Value>(def_.fields.size()));
  for (auto& found : rs.rows) {
    const int at = keys_.find(KeyList::Key(found.data(), idCount), static_cast<size_t>(firstRow),
                              static_cast<size_t>(end));
    if (at < 0) continue;
    auto& row = (*rows)[static_cast<size_t>(at - firstRow)];
    for (size_t i = 0; i < def_.fields.size(); ++i)
      row[i] = fromStoredValue(def_.fields[i].type, std::move(found[idCount + i]));
  }
  return note({});
}

}  // namespace platform::db
