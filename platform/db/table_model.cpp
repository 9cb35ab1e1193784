/*
 * Shows a table cursor's rows to Qt views and carries their edits back to it. data() answers from
 * the cursor's buffer for a row being edited or inserted, and otherwise from pages of rows that
 * rowValues() reads on demand and keeps. setData() passes a value to the cursor; the views hear of
 * it through the listener, where onChange() updates the kept page and emits the signal. rows_ and
 * columns_ hold what the views were last told, so they change only inside reset(), while ownsEdit_
 * decides whether submit() and revert() may end an edit.
 */
#include "platform/db/table_model.h"

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <algorithm>

namespace platform::db {

namespace {

// Pages kept in memory: a screenful of rows, with room for scrolling back.
constexpr size_t kPagesKept = 8;

}  // namespace

TableModel::TableModel(Table& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {
  listenerId_ = table_.addListener([this](Table::Change c, int pos) { onChange(c, pos); });
  reset();
}

TableModel::~TableModel() {
  // The listener captures this, so it has to be removed before the model is gone.
  table_.removeListener(listenerId_);
}

void TableModel::setColumns(const std::vector<std::string>& fieldNames) {
  columnNames_ = fieldNames;
  reset();
}

void TableModel::setAppendOnEdit(bool on) {
  appendOnEdit_ = on;
  reset();
}

int TableModel::columnOf(const std::string& fieldName) const {
  const int pos = table_.fieldIndex(fieldName);
  return pos < 0 ? -1 : columnOfField(pos);
}

// The inverse of fieldOf(): with columns_ {4, 0, 2}, field 0 is column 1, and field 1, which is
// not shown, gives -1.
int TableModel::columnOfField(int fieldPos) const {
  const auto it = std::find(columns_.begin(), columns_.end(), fieldPos);
  return it == columns_.end() ? -1 : static_cast<int>(it - columns_.begin());
}

int TableModel::fieldOf(int column) const {
  return column >= 0 && column < static_cast<int>(columns_.size())
             ? columns_[static_cast<size_t>(column)]
             : -1;
}

std::vector<int> TableModel::shownColumns() const {
  std::vector<int> columns;
  if (!table_.isOpen()) return columns;
  if (columnNames_.empty()) {
    for (int i = 0; i < table_.fieldCount(); ++i) columns.push_back(i);
  } else {
    for (const auto& name : columnNames_) {
      // A name the table lacks is skipped and later columns close up: for A, X, B without an X, B
      // becomes column 1.
      const int pos = table_.fieldIndex(name);
      if (pos >= 0) columns.push_back(pos);
    }
  }
  return columns;
}

void TableModel::reset() {
  // The shape changes only between the begin and end calls, so that views drop their old indexes
  // before asking for cells again.
  beginResetModel();
  pages_.clear();
  pageOrder_.clear();
  columns_ = shownColumns();
  rows_ = shownRows();
  endResetModel();
}

// Other rows, read again. As many rows and the same columns keep the views' places
// (a form's mapper stays on its row); anything else starts the views afresh.
void TableModel::rowsReread() {
  if (shownRows() != rows_ || shownColumns() != columns_) {
    reset();
    return;
  }
  pages_.clear();
  pageOrder_.clear();
  // An empty grid has no cell to name, so nothing is emitted; otherwise the views ask again and
  // the pages cleared above are read anew.
  if (rows_ > 0 && !columns_.empty())
    emit dataChanged(index(0, 0), index(rows_ - 1, static_cast<int>(columns_.size()) - 1));
}

int TableModel::shownRows() const {
  if (!table_.isOpen()) return 0;
  // Tested before the blank row: five records and a pending one show six rows, the new one at row
  // 5. On an empty set the blank row and the pending row both give a count of 1, so starting the
  // first edit there needs no reset.
  if (table_.state() == Table::State::Insert) return table_.recordCount() + 1;
  if (appendOnEdit_ && table_.isEmpty()) return 1;
  return table_.recordCount();
}

int TableModel::pendingRow() const {
  return table_.state() == Table::State::Insert ? table_.recordCount() : -1;
}

bool TableModel::isBlankRow(int row) const {
  // Browse is required because after append() row 0 is the pending row, which shows the buffer
  // instead of blanks.
  return row == 0 && appendOnEdit_ && table_.isOpen() && table_.isEmpty() &&
         table_.state() == Table::State::Browse;
}

int TableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

std::vector<Value>* TableModel::cachedRow(int row) const {
  // Row 250 is entry 50 of page 2. The bounds check below matters for a page that holds fewer than
  // kPageRows rows.
  const auto page = pages_.find(row / kPageRows);
  if (page == pages_.end()) return nullptr;
  const size_t at = static_cast<size_t>(row % kPageRows);
  return at < page->second.size() ? &page->second[at] : nullptr;
}

const std::vector<Value>* TableModel::rowValues(int row) const {
  if (const auto* cached = cachedRow(row)) return cached;
  const int page = row / kPageRows;
  std::vector<std::vector<Value>> rows;
  // A failed read keeps nothing, so the cell shows empty and the next request tries again.
  if (!table_.readRows(page * kPageRows, kPageRows, &rows)) return nullptr;
  ++pagesRead_;
  pages_[page] = std::move(rows);
  pageOrder_.push_back(page);
  // Pages go by the order they were read, not by last use. The page just read sits at the back, so
  // the lookup below still finds it.
  if (pageOrder_.size() > kPagesKept) {
    pages_.erase(pageOrder_.front());
    pageOrder_.erase(pageOrder_.begin());
  }
  return cachedRow(row);
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const int field = fieldOf(index.column());
  if (field < 0 || index.row() >= rows_ || isBlankRow(index.row())) return {};
  // The record being edited or inserted shows its buffer.
  const bool editing = table_.state() == Table::State::Edit && index.row() == table_.recNo();
  if (editing || index.row() == pendingRow()) return toVariant(table_.field(field).value());
  const auto* row = rowValues(index.row());
  // Kept rows hold every field in table order, so they are indexed by field position, not by
  // column.
  return row ? toVariant((*row)[static_cast<size_t>(field)]) : QVariant();
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Vertical) return section + 1;
  const int field = fieldOf(section);
  return field < 0 ? QVariant() : QString::fromStdString(table_.field(field).name());
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  const int field = fieldOf(index.column());
  if (field >= 0 && table_.field(field).type() != FieldType::AutoInc) f |= Qt::ItemIsEditable;
  return f;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || index.row() >= rows_) return false;
  const int field = fieldOf(index.column());
  if (field < 0) return false;
  const int row = index.row();
  if (isBlankRow(row)) {
    if (!table_.append()) return false;
    ownsEdit_ = true;
  } else if (row != pendingRow()) {
    const bool onRow = table_.state() == Table::State::Edit && table_.recNo() == row;
    if (!onRow) {
      // Someone else's edit or insert is theirs to post or cancel: not moved away from.
      if (table_.state() != Table::State::Browse && !ownsEdit_) return false;
      // With the model's own edit open on row 3, a value for row 7 makes moveToRow() post row 3
      // before editing starts on row 7; a refused post stops here. During an insert the move is
      // made without comparing places.
      const bool elsewhere = table_.state() == Table::State::Insert || table_.recNo() != row;
      if (elsewhere && !table_.moveToRow(row)) return false;
      if (!table_.edit()) return false;
      // Set only after the move, since a notice that finds the cursor in Browse makes onChange()
      // clear the flag.
      ownsEdit_ = true;
    }
  }
  // A refused value returns false, but an edit begun above is not ended here; that is left to
  // submit() or revert().
  return table_.field(field).setValue(fromVariant(value)).ok();
}

// The views call submit() and revert() whenever their current row moves or an editor
// closes; only an edit this model began is theirs to end.
bool TableModel::submit() {
  const auto state = table_.state();
  // The edit may have ended by another route, so a stale claim is dropped; with nothing of its own
  // to post, the model reports success.
  if (state != Table::State::Edit && state != Table::State::Insert) ownsEdit_ = false;
  if (!ownsEdit_) return true;
  // A refused post leaves the edit open, and still the model's to revert.
  if (!table_.post().ok()) return false;
  ownsEdit_ = false;
  return true;
}

void TableModel::revert() {
  if (!ownsEdit_) return;
  // Cleared first, so that a revert() reached again while cancel() runs returns at once.
  ownsEdit_ = false;
  table_.cancel();
}

void TableModel::onChange(Table::Change change, int fieldPos) {
  if (table_.state() == Table::State::Browse || table_.state() == Table::State::Inactive)
    ownsEdit_ = false;
  if (change == Table::Change::Rows) {
    rowsReread();
    return;
  }
  // Starting or dropping an insert changes the row count by one, which the views learn of through
  // a reset.
  if (shownRows() != rows_) {
    reset();
    return;
  }
  if (change == Table::Change::Record) {
    refreshCurrentRow();
    return;
  }
  // A field set in the buffer: what the views were shown of it is now that value.
  const int row = table_.state() == Table::State::Insert ? pendingRow() : table_.recNo();
  if (row < 0) return;
  // The kept row follows the buffer so that refreshCurrentRow() can compare with what was shown:
  // if 5 was changed to 8 and the record is read back as 5, 8 differs from 5 and the cell is
  // announced.
  if (auto* cached = cachedRow(row))
    (*cached)[static_cast<size_t>(fieldPos)] = table_.field(fieldPos).value();
  const int column = columnOfField(fieldPos);
  if (column >= 0) emit dataChanged(index(row, column), index(row, column));
}

// The current record was read again or replaced: tell the views about the cells
// that now differ from what they were shown, and only those, so that a form bound
// to the other fields keeps what is typed there.
void TableModel::refreshCurrentRow() {
  const bool inserting = table_.state() == Table::State::Insert;
  const int row = inserting ? pendingRow() : table_.recNo();
  if (row < 0 || row >= rows_) return;
  std::vector<Value>* cached = inserting ? nullptr : cachedRow(row);
  for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
    const int field = columns_[static_cast<size_t>(column)];
    const Value& now = table_.field(field).value();
    Value* before = cached ? &(*cached)[static_cast<size_t>(field)] : nullptr;
    // Without a kept row there is nothing to compare: an insert announces just its non-null
    // fields, and another record announces all the shown ones.
    if (before ? *before == now : (inserting && now.isNull())) continue;
    // Updated before the signal, because a view may call data() from within it and would otherwise
    // get the old value.
    if (before) *before = now;
    emit dataChanged(index(row, column), index(row, column));
  }
}

QVariant TableModel::toVariant(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null:
      return {};
    case Value::Kind::Int:
      return QVariant::fromValue<qlonglong>(v.asInt64());
    case Value::Kind::Double:
      return v.asDouble();
    case Value::Kind::Text:
      return QString::fromStdString(v.asString());
    case Value::Kind::Bytes: {
      const Bytes b = v.asBytes();
      // Given a pointer and a size, QByteArray makes its own copy, so it outlives b and keeps zero
      // bytes inside the data.
      return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    }
    case Value::Kind::Bool:
      return v.asBool();
    case Value::Kind::Date:
      return v.asDate();
    case Value::Kind::Time:
      return v.asTime();
  }
  return {};
}

Value TableModel::fromVariant(const QVariant& v) {
  // Mirrors toVariant(), which gives an invalid variant for a null value.
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::Bool:
      return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return Value(static_cast<int64_t>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
      return Value(v.toDouble());
    case QMetaType::QDate:
      return Value(v.toDate());
    case QMetaType::QTime:
      return Value(v.toTime());
    case QMetaType::QByteArray: {
      const QByteArray a = v.toByteArray();
      return Value(Bytes(a.begin(), a.end()));
    }
    default:
      // Text typed in an edit box arrives here even for a number or date field; setValue() then
      // decides whether the field takes it.
      return Value(v.toString().toStdString());
  }
}

}  // namespace platform::db
