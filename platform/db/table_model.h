// A table cursor seen by Qt's views: grids (QTableView) and edit boxes bound through a
// QDataWidgetMapper. Rows are read in pages as the view asks for them, never the whole
// set at once. Edits go to the cursor: setData() puts it in the edit state on that row
// (moving there posts a pending edit of its own first, as any move does), submit() posts
// and revert() cancels what the model itself began; an edit or insert begun through the
// cursor belongs to its caller, who posts or cancels it, so the cursor's sequences keep
// their meaning. Whatever moves or
// changes the cursor elsewhere shows in the views through its listener.
#pragma once

#include <QAbstractTableModel>
#include <map>
#include <string>
#include <vector>

#include "platform/db/table.h"

namespace platform::db {

class TableModel : public QAbstractTableModel {
 public:
  // Rows read by one statement.
  static constexpr int kPageRows = 100;

  // `table` must outlive the model.
  explicit TableModel(Table& table, QObject* parent = nullptr);
  ~TableModel() override;

  Table& table() { return table_; }
  // The fields shown, in column order, by name; empty (the default) shows every field.
  void setColumns(const std::vector<std::string>& fieldNames);
  int columnOf(const std::string& fieldName) const;  // -1 when not shown
  // An empty set shows one blank row, and the first edit there appends the record
  // (a form bound to a table that has no row yet).
  void setAppendOnEdit(bool on);
  // How many pages were read from the database so far.
  int pagesRead() const { return pagesRead_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  bool submit() override;
  void revert() override;

  static QVariant toVariant(const Value& v);
  static Value fromVariant(const QVariant& v);

 private:
  void onChange(Table::Change change, int fieldPos);
  void reset();
  void rowsReread();
  std::vector<int> shownColumns() const;
  int shownRows() const;           // rows the table has now, with a pending or blank row
  int pendingRow() const;          // the row of the record being inserted, else -1
  bool isBlankRow(int row) const;  // the blank row of an empty set
  int fieldOf(int column) const;
  int columnOfField(int fieldPos) const;
  std::vector<Value>* cachedRow(int row) const;        // nullptr when its page is not read
  const std::vector<Value>* rowValues(int row) const;  // reads its page when needed
  void refreshCurrentRow();

  Table& table_;
  int listenerId_ = 0;
  std::vector<std::string> columnNames_;  // as set; empty: every field
  std::vector<int> columns_;              // their positions in the open table
  bool appendOnEdit_ = false;
  bool ownsEdit_ = false;  // the cursor's edit or insert was begun by setData()
  int rows_ = 0;  // the row count the views were last told
  mutable std::map<int, std::vector<std::vector<Value>>> pages_;
  mutable std::vector<int> pageOrder_;  // oldest first, to forget pages beyond a few
  mutable int pagesRead_ = 0;
};

}  // namespace platform::db
