// Reading the table cursor's set: the run of keys it walks, page by page around its
// current row, the current record, the count and the places of its rows, and the pages of
// keys the grids read by position.
#include <algorithm>

#include "platform/db/field_values.h"
#include "platform/db/table_impl.h"

namespace platform::db {

using detail::notOpen;

namespace {

// A run of the set held while walking: a few pages, the oldest dropped behind the cursor.
constexpr size_t kWindowRows = 3 * Table::kPageRows;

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

int Table::recordCount() const {
  if (!isOpen()) return 0;
  const uint64_t gen = db_.writeGeneration();
  SetCache& kept = impl_->kept;
  if (const std::optional<int> counted = kept.count(gen)) return *counted;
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
  kept.keepCount(gen, n);
  return n;
}

int Table::recNo() const {
  if (cur_ < 0) return -1;
  const uint64_t gen = db_.writeGeneration();
  if (!winStart_ || posGen_ != gen) {
    SetCache& kept = impl_->kept;
    const KeyList::Key key = window_[static_cast<size_t>(cur_)];
    // A row of a page the grids read has its place from there, or from a place counted.
    std::optional<int> place = kept.placeInPages(gen, key, kPageRows);
    if (!place) place = kept.place(gen, key);
    if (place) {
      winStart_ = *place - cur_;
      posGen_ = gen;
      return *place;
    }
    stampBeforeReading();
    int before = 0;
    std::vector<Value> row = window_.row(static_cast<size_t>(cur_));
    if (!Impl::countBefore(*this, row, &before)) return cur_;
    winStart_ = before - cur_;
    posGen_ = db_.writeGeneration();
    kept.keepPlace(posGen_, std::move(row), before);
  }
  return *winStart_ + cur_;
}

size_t Table::heldKeys() const {
  return window_.size() + impl_->kept.keysInPages();
}

void Table::stampBeforeReading() const {
  SetCache& kept = impl_->kept;
  const uint64_t gen = db_.writeGeneration();
  Sql set;
  if (!Impl::setStatement(*this, &set)) {
    kept.unstamp();
    return;
  }
  if (kept.stampedFor(gen, set.text, set.params)) return;
  // Taken before the read, so that a commit made meanwhile elsewhere changes the token.
  std::string token;
  const bool given = static_cast<bool>(db_.backend()->changeToken(&token));
  kept.stamp(gen, std::move(set.text), std::move(set.params),
             given ? std::optional<std::string>(std::move(token)) : std::nullopt);
}

bool Table::countsHold() {
  SetCache& kept = impl_->kept;
  const uint64_t gen = db_.writeGeneration();
  // Only what costs more than a page to read again is worth a question to the engine.
  const bool worth = kept.count(gen).value_or(-1) > kPageRows || (winStart_ && *winStart_ > 0) ||
                     kept.hasPages(gen);
  Sql set;
  std::string token;
  if (worth && kept.stamped(gen) && Impl::setStatement(*this, &set) &&
      kept.stampedFor(gen, set.text, set.params) && db_.backend()->changeToken(&token) &&
      kept.tokenIs(token))
    return true;
  kept.unstamp();
  return false;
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
  if (!hold) impl_->kept.forget();
  countWholeSet();
}

void Table::countWholeSet() {
  // Read from its first row to its last: the count is the rows held, as read.
  if (atStart_ && atEnd_)
    impl_->kept.keepCount(db_.writeGeneration(), static_cast<int>(window_.size()));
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
  while (window_.size() > kWindowRows && cur_ + kPageRows < static_cast<int>(window_.size())) {
    window_.dropBack(kPageRows);
    atEnd_ = false;
  }
  countWholeSet();
  return {};
}

Status Table::dropCurrent() {
  const std::vector<Value> gone = window_.row(static_cast<size_t>(cur_));
  window_.erase(static_cast<size_t>(cur_));
  impl_->kept.oneRowGone(db_.writeGeneration());  // one row fewer than counted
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

Status Table::gridPage(int page, const KeyList** keys) {
  // Written through this database since a page was kept: the places of the rows may
  // have moved, and the kept pages are gone.
  const uint64_t gen = db_.writeGeneration();
  SetCache& kept = impl_->kept;
  if (const KeyList* held = kept.page(gen, page)) {
    *keys = held;
    return {};
  }
  stampBeforeReading();
  const int pageRows = kPageRows;
  KeyList got;
  Status s;
  bool read = false;
  // Next to a page held: the rows after its last key, by the index.
  if (const KeyList* prev = kept.page(gen, page - 1);
      prev != nullptr && prev->size() == static_cast<size_t>(pageRows)) {
    const std::vector<Value> anchor = prev->row(static_cast<size_t>(pageRows - 1));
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
  *keys = &kept.keepPage(gen, page, std::move(got));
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
