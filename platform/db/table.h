// The table cursor: one table opened in an index order, optionally narrowed by a
// filter, a range on the index fields or a master table, with a current record that
// is read, edited, appended, inserted and deleted as the old data-aware tables did.
//
//   Table t(db);
//   t.open("Examen", "FK_PAT");
//   t.setRange({patientKey}, {patientKey});
//   for (t.first(); !t.eof(); t.next()) use(t.field("DATE_EXA").asDate());
//
// The cursor holds the keys of a page or a few of its rows around the current one, never
// the whole set: moving past them reads the next page after (or before) the last key held,
// in index order, and the current record is read when the cursor moves there. first(),
// last(), locate(), findKey(), findNearest() and refresh() read their page afresh, so rows
// written meanwhile through other cursors show up then, and also in pages read later.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/key_list.h"
#include "platform/db/status.h"
#include "platform/db/table_def.h"
#include "platform/db/value.h"

namespace platform::db {

class Table;

// A field of the current record (or of the record being edited or inserted).
// An invalid Field (unknown name or position) reads as null and refuses writes.
class Field {
 public:
  bool isValid() const { return table_ != nullptr; }
  const std::string& name() const;
  FieldType type() const;
  int width() const;  // Alpha width in characters, 0 for other types
  int position() const { return pos_; }

  const Value& value() const;
  bool isNull() const { return value().isNull(); }
  int32_t asInt() const { return value().asInt(); }
  int64_t asInt64() const { return value().asInt64(); }
  double asDouble() const { return value().asDouble(); }
  std::string asString() const { return value().asString(); }
  Bytes asBytes() const { return value().asBytes(); }
  // Valid until the cursor moves or the field is written (see Value::bytesInPlace).
  std::span<const uint8_t> bytesInPlace() const { return value().bytesInPlace(); }
  bool asBool() const { return value().asBool(); }
  QDate asDate() const { return value().asDate(); }
  QTime asTime() const { return value().asTime(); }

  // Allowed in the edit and insert states. Alpha texts are cut to the field's width.
  Status setValue(const Value& v);
  Status setInt(int64_t v) { return setValue(Value(v)); }
  Status setDouble(double v) { return setValue(Value(v)); }
  Status setString(const std::string& v) { return setValue(Value(v)); }
  Status setBytes(Bytes v) { return setValue(Value(std::move(v))); }
  Status setBool(bool v) { return setValue(Value(v)); }
  Status setDate(QDate v) { return setValue(Value(v)); }
  Status setTime(QTime v) { return setValue(Value(v)); }
  Status clear() { return setValue(Value()); }

 private:
  friend class Table;
  Field(Table* table, int pos) : table_(table), pos_(pos) {}
  Field() = default;
  Table* table_ = nullptr;
  int pos_ = -1;
};

// One condition of a filter; a filter is the conjunction of its conditions.
struct Condition {
  enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, IsNull, NotNull };
  std::string field;
  Op op = Op::Equal;
  Value value;                   // ignored by IsNull / NotNull
  bool caseInsensitive = false;  // text comparisons blind to letter case and accents
};
// NotEqual holds for null fields too, as an empty field differs from any value.

class Table {
 public:
  enum class State { Inactive, Browse, Edit, Insert };
  // What a listener is told: the set of rows was read again and differs (or the table
  // opened or closed); the current record changed (moved, read again, cancelled, a new
  // record begun); one field of the record buffer was set (its position is given).
  enum class Change { Rows, Record, Field };
  using Listener = std::function<void(Change change, int fieldPos)>;
  // Runs before each delete of a row, inside the delete's transaction, with the cursor
  // on that row; a failure refuses the delete and undoes whatever the hook wrote.
  using BeforeDelete = std::function<Status()>;

  explicit Table(Database& db);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Opens on a named index ("" = primary key order) and goes to the first row.
  Status open(std::string_view tableName, std::string_view indexName = {});
  // Opens in the order of the given fields (the "index field names" of the old tables).
  Status openOnFields(std::string_view tableName, const std::vector<std::string>& keyFields);
  void close();  // an unposted edit or insert is cancelled
  bool isOpen() const { return state_ != State::Inactive; }
  State state() const { return state_; }
  const std::string& tableName() const { return def_.name; }
  const TableDef& definition() const { return def_; }

  // Change the order; the cursor goes to the first row.
  Status setIndexName(std::string_view indexName);
  Status setIndexFields(const std::vector<std::string>& keyFields);
  const std::vector<std::string>& indexFields() const { return orderFields_; }

  // Narrowing; each goes to the first row of the new set.
  Status setFilter(std::vector<Condition> conditions);
  Status clearFilter();
  // The filter in force (empty when none), as a copy of it narrows another cursor alike.
  const std::vector<Condition>& filter() const;
  // Rows whose leading index fields lie between start and end, both included. Fewer
  // values than index fields compare on the leading fields only.
  Status setRange(const std::vector<Value>& start, const std::vector<Value>& end);
  Status cancelRange();
  // Master-detail: this table keeps only the rows whose detailFields equal the master's
  // masterFields of its current record, and follows the master as it moves, to its first
  // row; a master back on the same values, nothing written through this database since,
  // leaves it on its row. A new row gets the master's values in its detail fields. Pass
  // nullptr to unlink.
  Status setMaster(Table* master, const std::vector<std::string>& masterFields,
                   const std::vector<std::string>& detailFields);

  // Navigation. Moving while editing or inserting posts first, as the old tables did.
  Status first();
  Status last();
  Status next();
  Status prior();
  Status refresh();  // reads the rows again, staying on the current record when it remains
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  // Moves `distance` rows on (back when negative); past an end, to the row at that end.
  Status moveBy(int distance);
  bool isEmpty() const { return window_.empty(); }
  // One count of the set, kept until a write through this database, a new order or
  // narrowing, or a commit through another connection seen when the set is read again
  // (first(), last(), a search, refresh()).
  int recordCount() const;
  // 0-based position in the set, -1 when none: the rows before the current one, counted
  // when asked unless the cursor walked there from a known place, or found a row among
  // the keys it held (its pages, the grids' pages) or counted lately, while its count held.
  int recNo() const;
  // Rows read per statement while walking, and by the grids.
  static constexpr int kPageRows = 100;
  // The keys the cursor holds now (its pages), whatever the size of the set.
  size_t heldKeys() const;

  // Searches the whole set in the current order and moves to the first match; false
  // (and the cursor unmoved) when none. `partialKey`: texts match on their beginning.
  bool locate(const std::vector<std::string>& fields, const std::vector<Value>& values,
              bool caseInsensitive = false, bool partialKey = false);
  bool locate(const std::string& field, const Value& value, bool caseInsensitive = false,
              bool partialKey = false) {
    return locate(std::vector<std::string>{field}, std::vector<Value>{value}, caseInsensitive,
                  partialKey);
  }
  // Exact match on the leading fields of the current index (blind to case when the
  // index is case-insensitive).
  bool findKey(const std::vector<Value>& keyValues);
  // Moves to the first row whose leading index fields are not before keyValues, as the
  // index compares them, by one query on the index; past the end of the set, to the last
  // row. An empty set stays without a record.
  Status findNearest(const std::vector<Value>& keyValues);

  // Editing.
  Status edit();
  Status append();
  Status insert();  // as append: the new row takes its place in the index order on post
  Status post();    // the cursor stays on the posted row
  // Posts when `written` (the outcome of the field writes) is ok; otherwise, or when the
  // post fails, cancels, so that a row is stored whole or not at all. The first failure.
  Status postOrCancel(Status written = {});
  void cancel();
  Status remove();  // the cursor goes to the next row, or the prior one at the end
  // The AutoInc key of the last row this cursor inserted, 0 before any.
  int64_t lastInsertId() const { return lastInsertId_; }

  // Fields of the current record; in the insert and edit states, of the record buffer.
  int fieldCount() const { return static_cast<int>(def_.fields.size()); }
  int fieldIndex(std::string_view name) const;  // exact name, else case-blind; -1 if absent
  Field field(std::string_view name);
  Field field(int position);
  Value value(std::string_view name) const;
  Status setValue(std::string_view name, const Value& v) { return field(name).setValue(v); }
  // Sets each field in turn; the first refusal stops and is returned (the caller then
  // cancels rather than posts a half-written row).
  Status setValues(std::initializer_list<std::pair<std::string_view, Value>> values);

  const Status& lastStatus() const { return lastStatus_; }

  // Guarded edits, for records two workstations may edit at once: edit() reads the row
  // afresh, and post() stores the edit only when the row stands as edit() read it,
  // checked in the storing transaction; otherwise it stores nothing and answers
  // ChangedElsewhere (or NoRecord when the row is gone), the edit left open.
  void setGuardedEdits(bool on) { guardedEdits_ = on; }
  bool guardedEdits() const { return guardedEdits_; }
  // In a guarded edit, ChangedElsewhere (or NoRecord) when post() would be refused now:
  // lets a caller that stores other rows with this one check before writing them.
  Status unchangedSinceEdit();

  // Listeners, as data-aware controls watch their data source. Each is called after
  // the change, on the thread that made it; it may read this cursor and write fields of
  // its buffer, but a move, edit, append, post, cancel or delete it asks is refused
  // (WrongState): whoever began an edit or insert finds it as they left it.
  int addListener(Listener listener);  // an id for removeListener
  void removeListener(int id);
  void setBeforeDelete(BeforeDelete hook) { beforeDelete_ = std::move(hook); }

  // For grids that page through the set: moving to a row by its position (an edit is
  // posted first, as any move does), and reading whole rows of the set without moving.
  Status moveToRow(int row);
  // Rows [firstRow, firstRow + count) of the set in one statement; a row deleted
  // meanwhile through another connection reads as empty values.
  Status readRows(int firstRow, int count, std::vector<std::vector<Value>>* rows);

 private:
  friend class Field;
  struct Impl;

  Status openWith(std::string_view tableName, std::string_view indexName,
                  const std::vector<std::string>* keyFields);
  Status applyOrder(std::string_view indexName, const std::vector<std::string>* keyFields);
  Status reload(bool keepPosition);
  // Replaces the pages held; tells the listeners of other rows when they can tell.
  void setWindow(KeyList window, int current, int start, bool atStart, bool atEnd);
  Status loadFirst();
  Status loadLast();
  Status loadAround(const std::vector<Value>& key);  // the key's row, or the next one
  Status extend(bool forward, const std::vector<Value>* anchor, int* added);
  // Drops the current row (gone from the set); the next row takes its place, or at the
  // end the prior one.
  Status dropCurrent();
  Status stepTo(int current);  // a place in the pages held; reads the record
  // A row found with its record: the pages become that row alone (placed when asked).
  Status standOn(std::vector<Value> keyAndRecord);
  Status readCurrent();
  void recordRead();  // the details follow and the listeners are told
  // Notes what the set stands on before a count, a place or a grid's page is read.
  void stampBeforeReading() const;
  // Whether what was counted holds still (asks the engine only when it is worth it).
  bool countsHold();
  void countWholeSet();
  Status gridPage(int page, const KeyList** keys);
  Status postIfEditing();
  void masterMoved();
  void detachDetails();
  Status setField(int pos, const Value& v);
  Status note(Status s);
  bool refuse(Status s);  // notes s; false, for the searches that answer found or not
  void notify(Change change, int fieldPos = -1);
  Status changedWhileTelling() const;
  Status deleteCurrent(const std::vector<Value>& id);
  // The stored fields of the current row (none when it is gone), locked for the
  // transaction on engines that lock rows.
  Status readStoredRow(bool lock, std::optional<std::vector<Value>>* row);

  Database& db_;
  std::unique_ptr<Impl> impl_;
  TableDef def_;
  State state_ = State::Inactive;
  std::vector<std::string> orderFields_;
  std::vector<bool> orderCaseInsensitive_;
  // The keys of a run of the set around the current row: its index fields, then its
  // identity. window_[cur_] is the current row; winStart_ the run's place in the set (none
  // until counted, and valid while the database's writes stand at posGen_).
  KeyList window_;
  int cur_ = -1;
  mutable std::optional<int> winStart_;
  mutable uint64_t posGen_ = 0;
  bool atStart_ = false, atEnd_ = false;  // the run reaches the first / last row
  uint64_t setGen_ = 0;                   // the database's writes when the run was read
  // The count, the places counted and the grids' pages (readRows, moveToRow) are kept in
  // Impl, as one SetCache.
  bool eof_ = true;
  bool bof_ = true;
  std::vector<Value> record_;  // current record, or the buffer while editing/inserting
  std::vector<bool> changed_;
  int64_t lastInsertId_ = 0;
  Table* master_ = nullptr;
  std::vector<Table*> details_;
  Status lastStatus_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListenerId_ = 1;
  bool rowsChanged_ = false;  // the rows differ from what the listeners were last told
  int notifying_ = 0;         // listeners being told of a change; they may not move it
  BeforeDelete beforeDelete_;
  bool guardedEdits_ = false;
  std::vector<Value> readForEdit_;  // the row as a guarded edit read it
  static const Value kNull;
};

}  // namespace platform::db
