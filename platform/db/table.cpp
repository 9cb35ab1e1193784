// The table cursor: opening a table in an index order, narrowing its set, following a
// master, moving and searching, and telling the listeners. Reading the set is in
// table_pages.cpp, its statements in table_statements.cpp, writes in table_writes.cpp.
#include "platform/db/table.h"

#include <QtGlobal>
#include <algorithm>

#include "platform/db/field_values.h"
#include "platform/db/table_impl.h"

namespace platform::db {

using detail::concat;
using detail::notOpen;
using detail::operand;

namespace {

bool sameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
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

// Field::value() returns a reference, so a missing value needs an object that outlives the call.
const Value Table::kNull;

// ---------------------------------------------------------------- Field

namespace {
const std::string kNoName;
}

// A Field without a table gives neutral answers here and below: an empty name, Memo, width 0 and a
// null value. Only setValue() reports an error.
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
  // Closing a table empties its record, so a Field taken earlier reads as null afterwards.
  if (!table_ || static_cast<size_t>(pos_) >= table_->record_.size()) return Table::kNull;
  return table_->record_[static_cast<size_t>(pos_)];
}
Status Field::setValue(const Value& v) {
  if (!table_) return {ErrorCode::NoSuchField, "no such field"};
  return table_->setField(pos_, v);
}

// ---------------------------------------------------------------- Table

Table::Table(Database& db) : db_(db), impl_(std::make_unique<Impl>()) {}

// Master and details hold plain pointers to each other, so both directions are undone here: this
// cursor leaves its master's list, and its own details forget it.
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

// For the searches that return bool: false with an ok status means nothing was found, false with
// an error means the search could not be made.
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
  // The old table is closed before the new name is checked, so a failed open leaves the cursor
  // closed, not on its former table.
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
  // The order is looked up among the fields and indexes of def_, which must therefore be filled
  // before; if the order is refused, def_ is emptied again.
  Status s = applyOrder(indexName, keyFields);
  if (!s) {
    def_ = {};
    return note(s);
  }
  record_.assign(def_.fields.size(), Value());
  changed_.assign(def_.fields.size(), false);
  // Set before first(), which refuses a cursor that is not open.
  state_ = State::Browse;
  rowsChanged_ = true;  // new columns, whatever the rows
  return first();
}

// An edit in progress is dropped, not posted. The filter, the range and the master link are left
// as they are.
void Table::close() {
  if (state_ == State::Inactive) return;
  state_ = State::Inactive;
  window_.clear();
  cur_ = -1;
  winStart_.reset();
  atStart_ = atEnd_ = false;
  impl_->kept.forget();
  record_.clear();
  changed_.clear();
  impl_->currentId.clear();
  impl_->readLink.reset();
  eof_ = bof_ = true;
  // Told once this cursor is inactive and its record is gone, so that the details do not read the
  // values of a row no longer held.
  for (Table* d : details_)
    if (d->isOpen()) d->masterMoved();
  rowsChanged_ = false;
  notify(Change::Rows);
}

// An exact match wins over one that ignores case, so two fields whose names differ only in case
// can both be reached. Gives -1 when there is none.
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

// An unknown name gives the same null as an empty field; fieldIndex() tells the two apart.
Value Table::value(std::string_view name) const {
  const int i = fieldIndex(name);
  return i < 0 || static_cast<size_t>(i) >= record_.size() ? Value()
                                                           : record_[static_cast<size_t>(i)];
}

// ---------------------------------------------------------------- order and narrowing

Status Table::applyOrder(std::string_view indexName, const std::vector<std::string>* keyFields) {
  // Gathered in locals and stored at the end, so a refused order leaves the former one in force.
  // The names are kept as the table spells them, not as the caller wrote them.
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
    // An index counts when the wanted fields are its first ones: ordering by Author follows a
    // case-insensitive index on Author and Title. One such index is enough.
    for (const IndexDef& ix : def_.indexes)
      if (ix.fields.size() >= keyFields->size() &&
          std::equal(keyFields->begin(), keyFields->end(), ix.fields.begin(), sameNoCase))
        indexCi = indexCi || ix.caseInsensitive;
    for (const auto& k : *keyFields)
      if (!addField(k, indexCi)) return {ErrorCode::NoSuchField, def_.name + " has no field " + k};
  } else if (indexName.empty()) {
    // Without an index name the primary key orders the rows, case counting; a table without one
    // leaves the list of order fields empty.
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

// A pending record is posted while the old order still holds, and if it is refused the order is
// not changed. On success the cursor goes to the first row of the new order and does not stay on
// its own.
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

const std::vector<Condition>& Table::filter() const {
  return impl_->filter;
}

Status Table::setFilter(std::vector<Condition> conditions) {
  if (!isOpen()) return note(notOpen());
  if (notifying_ > 0) return note(changedWhileTelling());
  // Every condition is checked and converted before any is stored, so an unknown field or an unfit
  // value leaves the former filter, and the pending edit, untouched.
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
  // The new list replaces the old one; nothing is added to it.
  impl_->filter = std::move(conditions);
  return first();
}

Status Table::clearFilter() {
  return setFilter({});
}

// The values belong to the leading order fields, so either list may be shorter than the index but
// not longer. The range is stored after the pending record has been posted, and a refused post
// keeps the former one.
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

// A null master removes the link. The checks come before the old link is undone, so a refused call
// leaves it in place.
Status Table::setMaster(Table* master, const std::vector<std::string>& masterFields,
                        const std::vector<std::string>& detailFields) {
  if (master) {
    if (masterFields.empty() || masterFields.size() != detailFields.size())
      return note({ErrorCode::BadValue, "a master link needs as many master as detail fields"});
    // Climbs from the proposed master to the top. If A already follows B, making B follow A meets
    // B on the way and is refused; so is a table as its own master.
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
  // A closed cursor just remembers the link for when it is opened.
  if (!isOpen()) return note({});
  Status s = postIfEditing();
  return s ? first() : s;
}

// The details keep the rows they hold and are not read again. Clearing their master_ also keeps
// their destructors from reaching into this cursor.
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
    // Nothing is read from the database on this path.
    recordRead();
    return;
  }
  // The master has already moved, so its detail cannot hold it back: a pending record is posted if
  // possible, and otherwise given up.
  if (!postIfEditing()) cancel();
  // A failed move leaves this cursor on no row; its status keeps why.
  (void)first();
}

// ---------------------------------------------------------------- navigation

Status Table::postIfEditing() {
  // Ok when there is nothing to post, so the callers can go on with a single test.
  return state_ == State::Edit || state_ == State::Insert ? post() : Status();
}

Status Table::first() {
  if (!isOpen()) return note(notOpen());
  // Tested before the pending record is posted; otherwise a listener's move would post the record
  // its caller is still filling. The other moves keep the same order.
  if (notifying_ > 0) return note(changedWhileTelling());
  Status s = postIfEditing();
  if (!s) return s;
  s = loadFirst();
  // Set after the read and whatever its outcome, so an empty set is at its beginning too.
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
  // On the last row held, the next page is read. If it brings nothing, the cursor stays on that
  // row and eof_ is set: in a set of three rows, the third next() after first() reports the end,
  // still standing on row three.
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
  // The flags are cleared only if the cursor holds a row after the step.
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
  // The mirror of next(). After rows are read in front, cur_ must have been shifted by their
  // number, or the step below would go to -1.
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

// The distance is widened before its sign is turned, since the lowest int has no positive
// counterpart. Negative distances go towards the start.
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
    // The rows that can be passed without reading. With 50 rows held, cur_ at 45 and a distance of
    // 10, room is 4; after the read one more step reaches the first new row, and 5 are left for
    // the next round.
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
  // The rows passed over change cur_ alone; stepTo() runs once, for the row arrived at.
  s = stepTo(cur_);
  eof_ = bof_ = false;
  // Arriving exactly on the last row is not the end: from the first of ten rows, moveBy(9) leaves
  // eof_ false, while moveBy(12) stops on the same row with 3 left over and sets it.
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
    if (fi < 0) return refuse({ErrorCode::NoSuchField, def_.name + " has no field " + fields[i]});
    const FieldDef& f = def_.fields[static_cast<size_t>(fi)];
    Value v = toFieldValue(f, values[i], &s);
    if (!s) return refuse(s);  // a value the field cannot hold matches nothing
    const std::string col = quoteIdentifier(f.name);
    const bool text = isTextType(f.type);
    // Ignoring case has a meaning for text alone, so the switch is dropped for other types.
    const bool ci = caseInsensitive && text;
    sql.add(" AND ");
    // In SQL nothing equals NULL, so a null value needs a test of its own and binds no parameter.
    if (v.isNull()) {
      sql.add(col + " IS NULL");
    } else if (partialKey && text) {
      // Compares as many leading characters as the value has: "Mar" finds "Martin" by its first 3.
      // The engine itself counts the length, so both sides use the same measure, and a % or _ in
      // the value stays a plain character, unlike with LIKE.
      sql.add(
          operand(std::string("substr(") + col + ", 1, " + db_.backend()->lengthFunction() + "(?))",
                  ci) +
          " = ");
      // The value goes in twice: here for the `?` already written inside the length function, then
      // through bind() for the comparison. The parameters must follow the order of the marks in
      // the text.
      sql.params.push_back(v);
      sql.bind(v);
    } else {
      sql.add(operand(col, ci) + " = ");
      sql.bind(v);
    }
  }
  // With the cursor's order, the one row returned is the first match of the set, wherever the
  // cursor stands now.
  sql.add(Impl::orderBy(*this) + " LIMIT 1");
  ResultSet found;
  s = db_.backend()->run(sql.text, sql.params, &found, nullptr);
  if (!s) return refuse(s);
  // Not found is no error: the status is ok and the cursor keeps its row.
  if (found.rows.empty()) return refuse({});
  return standOn(std::move(found.rows[0])).ok();
}

// Takes values for the leading order fields, so a key may be given in part, but each value given
// must match whole.
bool Table::findKey(const std::vector<Value>& keyValues) {
  if (!isOpen()) return refuse(notOpen());
  if (keyValues.empty() || keyValues.size() > orderFields_.size())
    return refuse({ErrorCode::BadValue, "more key values than index fields"});
  const std::vector<std::string> fields(orderFields_.begin(),
                                        orderFields_.begin() + static_cast<long>(keyValues.size()));
  // One switch serves all the fields: applyOrder() gives the text fields of an order the same
  // setting, and locate() ignores the switch for the others.
  const bool ci = std::any_of(orderCaseInsensitive_.begin(),
                              orderCaseInsensitive_.begin() + static_cast<long>(keyValues.size()),
                              [](bool b) { return b; });
  return locate(fields, keyValues, ci, false);
}

// Goes to the first row at or after the key in index order: among keys 10, 20 and 30, asking for
// 15 gives 20, and asking for 35 gives 30.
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
  // A failure of either step is noted by the single check below.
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

// ---------------------------------------------------------------- listeners

int Table::addListener(Listener listener) {
  // The numbers only grow, so one that was removed is not given out again and a late
  // removeListener() with it cannot hit another listener.
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void Table::removeListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [id](const auto& l) { return l.first == id; }),
                   listeners_.end());
}

// Because the round runs over a copy, a listener removed during it may still be called once more;
// what it refers to must last until the round ends.
void Table::notify(Change change, int fieldPos) {
  // A copy: a listener may remove itself or another.
  const auto listeners = listeners_;
  // A depth instead of a flag: a listener may set off another round, and the end of the inner one
  // must not lift the refusal while the outer one still runs.
  const Telling telling(notifying_);
  for (const auto& l : listeners) l.second(change, fieldPos);
}

// A listener only follows the cursor: were it to post, cancel or move it, the caller that
// began an insert would find its record gone (posted empty) at its next field write.
Status Table::changedWhileTelling() const {
  qWarning("%s: refused a move, post or cancel asked by a listener of the cursor",
           def_.name.c_str());
  return {
      ErrorCode::WrongState,
      def_.name + " cannot be moved, posted or cancelled while its listeners are told of a change"};
}

}  // namespace platform::db
