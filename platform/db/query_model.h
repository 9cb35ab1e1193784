// A statement's rows seen by Qt's views, read-only: the grids that list what a query
// finds (the rows that point to a reference, the words of an assessment item). The
// rows are read in pages of TableModel::kPageRows by LIMIT and OFFSET as the view asks
// for them, and counted once by COUNT(*); never the whole result at once. The statement
// is the program's own text, every value a bound `?`; it should order its rows fully,
// so that the pages follow one another.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/table_model.h"

namespace platform::db {

class QueryModel : public QAbstractTableModel {
 public:
  static constexpr int kPageRows = TableModel::kPageRows;

  // `db` must outlive the model.
  explicit QueryModel(Database& db, QObject* parent = nullptr);

  // Counts the rows and reads the first page; on failure the model is empty and the
  // engine's status is returned. `sql` carries no LIMIT, OFFSET or final semicolon.
  Status setQuery(std::string sql, std::vector<Value> params = {});
  // The same statement again (after writes elsewhere).
  Status refresh();
  // No statement, no rows.
  void clear();
  // Column titles in place of the statement's column names (a shorter list titles the
  // first columns only).
  void setTitles(QStringList titles);

  const std::string& sql() const { return sql_; }
  // The value of a row and column, read with its page when needed (null when outside).
  Value value(int row, int column) const;
  Value value(int row, const std::string& column) const;
  int pagesRead() const { return pagesRead_; }
  const Status& lastStatus() const { return lastStatus_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  Status load();
  const std::vector<Value>* rowValues(int row) const;

  Database& db_;
  std::string sql_;
  std::vector<Value> params_;
  QStringList titles_;
  std::vector<std::string> columns_;
  int rows_ = 0;
  mutable std::map<int, std::vector<std::vector<Value>>> pages_;
  mutable std::vector<int> pageOrder_;  // oldest first, to forget pages beyond a few
  mutable int pagesRead_ = 0;
  mutable Status lastStatus_;
};

}  // namespace platform::db
