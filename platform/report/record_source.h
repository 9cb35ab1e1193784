// The rows a detail band repeats over. The program gives one per report; the
// layer only moves it and asks for field texts, so it knows no database.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace platform::report {

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual int rowCount() const = 0;
  // Makes `row` the current row; the text handlers read the source's current row.
  virtual void moveTo(int row) = 0;
  // The text of `field` in the current row (empty for an unknown field).
  virtual QString text(const QString& field) const = 0;
};

// Rows held in memory: what tests and small fixed lists use.
class TableSource : public RecordSource {
 public:
  TableSource(QStringList fields, QVector<QStringList> rows)
      : fields_(std::move(fields)), rows_(std::move(rows)) {}
  int rowCount() const override { return int(rows_.size()); }
  void moveTo(int row) override { current_ = row; }
  int currentRow() const { return current_; }
  QString text(const QString& field) const override {
    const int column = int(fields_.indexOf(field));
    if (column < 0 || current_ < 0 || current_ >= rows_.size()) return {};
    return rows_[current_].value(column);
  }

 private:
  QStringList fields_;
  QVector<QStringList> rows_;
  int current_ = 0;
};

}  // namespace platform::report
