/*
 * Keeps tables in memory and answers look-ups by row, field name or link value. RowsSource owns
 * the tables, and a loader fills them through addTable and addRow. The first look-up on a column
 * groups its rows by upper-cased text, and later ones reuse that grouping. Load the rows before
 * looking up details, as addRow throws the groupings away.
 */
#include "maintenance/import/rows_source.h"

#include <QString>

namespace harvel {
namespace {

bool sameName(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Look-ups return references, so an empty result needs an object that outlives the call.
const std::vector<size_t> kNoRows;

// Codes match without regard to case, as the Access engine compares them.
std::string upper(const std::string& s) {
  return QString::fromStdString(s).toUpper().toStdString();
}

}  // namespace

RowsTable::RowsTable(std::string name, std::vector<std::string> columns)
    : name_(std::move(name)), columns_(std::move(columns)) {}

void RowsTable::addRow(std::vector<platform::db::Value> row) {
  // A short row is filled with default values and a long one cut, so value() can index a known
  // column without checking the row's length.
  row.resize(columns_.size());
  rows_.push_back(std::move(row));
  // Row lists returned earlier by rowsWhere or rowsWithText are no longer valid after this.
  indexes_.clear();
}

int RowsTable::columnOf(const std::string& field) const {
  for (size_t c = 0; c < columns_.size(); ++c)
    if (sameName(columns_[c], field)) return static_cast<int>(c);
  return -1;
}

bool RowsTable::hasField(const std::string& name) const {
  return columnOf(name) >= 0;
}

platform::db::Value RowsTable::value(int row, const std::string& field) const {
  const int column = columnOf(field);
  if (row < 0 || row >= rowCount() || column < 0) return {};
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

const std::vector<size_t>& RowsTable::rowsWhere(const std::string& field, int64_t key) {
  // The key is compared as decimal text: 7 finds a field reading "7" but not "007".
  return rowsWithText(field, std::to_string(key));
}

const std::vector<size_t>& RowsTable::rowsWithText(const std::string& field,
                                                   const std::string& key) {
  const int column = columnOf(field);
  if (column < 0) return kNoRows;
  // Indexed by column number, so different spellings of a field name share one grouping; `added`
  // is true on the first look-up alone.
  auto [index, added] = indexes_.try_emplace(column);
  if (added)
    for (size_t r = 0; r < rows_.size(); ++r)
      index->second[upper(rows_[r][static_cast<size_t>(column)].asString())].push_back(r);
  const auto found = index->second.find(upper(key));
  return found == index->second.end() ? kNoRows : found->second;
}

RowsTable& RowsSource::addTable(std::string name, std::vector<std::string> columns) {
  // Held by pointer so that a RowsTable reference stays good when the vector grows.
  tables_.push_back(std::make_unique<RowsTable>(std::move(name), std::move(columns)));
  return *tables_.back();
}

std::vector<std::string> RowsSource::tableNames() const {
  std::vector<std::string> names;
  for (const auto& t : tables_) names.push_back(t->name());
  return names;
}

RowsTable* RowsSource::rowsTable(const std::string& name) {
  for (const auto& t : tables_)
    if (sameName(t->name(), name)) return t.get();
  return nullptr;
}

SourceTable* RowsSource::table(const std::string& name, std::string* error) {
  RowsTable* found = rowsTable(name);
  if (!found && error) *error = "Table " + name + " introuvable";
  return found;
}

}  // namespace harvel
