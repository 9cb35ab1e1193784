/*
 * Shows the rows of a statement in a Qt view without holding them all in memory. Loading reads the
 * first page, settles the row count and resets the model; later pages are read when a cell in them
 * is asked for. A small cache of pages, shared by the cell readers, drops the page that was loaded
 * first when it is full. Pages are separate statements, so the text needs an ordering of its own
 * for rows to keep their places.
 */
#include "platform/db/query_model.h"

#include "platform/text.h"

namespace platform::db {

namespace {

// Pages kept in memory: a screenful of rows, with room for scrolling back.
constexpr size_t kPagesKept = 8;

}  // namespace

QueryModel::QueryModel(Database& db, QObject* parent) : QAbstractTableModel(parent), db_(db) {}

Status QueryModel::setQuery(std::string sql, std::vector<Value> params) {
  sql_ = std::move(sql);
  params_ = std::move(params);
  return load();
}

Status QueryModel::refresh() {
  return load();
}

void QueryModel::clear() {
  beginResetModel();
  sql_.clear();
  params_.clear();
  columns_.clear();
  rows_ = 0;
  pages_.clear();
  pageOrder_.clear();
  lastStatus_ = {};
  endResetModel();
}

void QueryModel::setTitles(QStringList titles) {
  titles_ = std::move(titles);
  // An empty range is not a valid signal, so nothing is emitted before columns are known.
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

Status QueryModel::load() {
  beginResetModel();
  columns_.clear();
  rows_ = 0;
  pages_.clear();
  pageOrder_.clear();
  Status s;
  if (!sql_.empty()) {
    // The first page names the columns, also of an empty result; a page not full is the
    // whole result, which then needs no count.
    std::vector<Value> params = params_;
    // The limit and offset placeholders stand last in the text, so their values go after the
    // caller's own.
    params.emplace_back(int64_t{kPageRows});
    params.emplace_back(int64_t{0});
    ResultSet first;
    // The line break keeps a comment at the end of the caller's text from swallowing the limit.
    s = db_.query(sql_ + "\nLIMIT ? OFFSET ?", params, &first);
    if (s && first.rows.size() < static_cast<size_t>(kPageRows)) {
      rows_ = static_cast<int>(first.rows.size());
    } else if (s) {
      ResultSet counted;
      // Needed only after a full first page; it takes the caller's parameters alone, as it has no
      // limit.
      s = db_.query("SELECT COUNT(*) FROM (" + sql_ + ") AS \"Counted\"", params_, &counted);
      if (s && !counted.rows.empty() && !counted.rows[0].empty())
        rows_ = static_cast<int>(counted.rows[0][0].asInt64());
    }
    if (s) {
      columns_ = first.columns;
      ++pagesRead_;
      pages_[0] = std::move(first.rows);
      pageOrder_.push_back(0);
    } else {
      rows_ = 0;
    }
  }
  // Set before the reset ends, because views may then read cells and so change lastStatus_; the
  // load's own result is returned from s.
  lastStatus_ = s;
  endResetModel();
  return s;
}

// The pointer leads into the cache, so it holds only until another page is read or the model is
// reloaded.
const std::vector<Value>* QueryModel::rowValues(int row) const {
  if (row < 0 || row >= rows_) return nullptr;
  // Were kPageRows 100, row 250 would be entry 50 of page 2, read at offset 200.
  const int page = row / kPageRows;
  auto found = pages_.find(page);
  if (found == pages_.end()) {
    std::vector<Value> params = params_;
    params.emplace_back(int64_t{kPageRows});
    params.emplace_back(int64_t{page} * kPageRows);
    ResultSet rs;
    lastStatus_ = db_.query(sql_ + "\nLIMIT ? OFFSET ?", params, &rs);
    // A failed read is not cached, so the next request for the row tries again.
    if (!lastStatus_) return nullptr;
    ++pagesRead_;
    found = pages_.emplace(page, std::move(rs.rows)).first;
    pageOrder_.push_back(page);
    if (pageOrder_.size() > kPagesKept) {
      pages_.erase(pageOrder_.front());
      pageOrder_.erase(pageOrder_.begin());
      found = pages_.find(page);
    }
  }
  const size_t at = static_cast<size_t>(row % kPageRows);
  // A page may come back shorter than the count promised, if rows were deleted meanwhile; such
  // rows read as null.
  return at < found->second.size() ? &found->second[at] : nullptr;
}

Value QueryModel::value(int row, int column) const {
  const auto* values = rowValues(row);
  if (values == nullptr || column < 0 || static_cast<size_t>(column) >= values->size()) return {};
  return (*values)[static_cast<size_t>(column)];
}

Value QueryModel::value(int row, const std::string& column) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (equalsNoCase(columns_[i], column)) return value(row, static_cast<int>(i));
  return {};
}

int QueryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int QueryModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return TableModel::toVariant(value(index.row(), index.column()));
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Vertical) return section + 1;
  // Titles replace column names from the left; columns beyond them keep the statement's names.
  if (section < titles_.size()) return titles_[section];
  if (section >= 0 && static_cast<size_t>(section) < columns_.size())
    return QString::fromStdString(columns_[static_cast<size_t>(section)]);
  return {};
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace platform::db
