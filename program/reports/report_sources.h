// The rows that reports print, read from the database module's cursors or by key. Every
// field prints as the record windows show it: dates in the program's short date format.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <string>

#include "platform/db/db.h"
#include "platform/db/query_model.h"
#include "platform/report/record_source.h"

namespace vard99 {

// A value as a report prints it; a null value prints nothing.
QString ValueText(const platform::db::Value& value, const std::string& dateFormat);

// The rows of a cursor in its order and narrowing; the current row is the cursor's.
// Without moveTo (a header's own source) it prints the cursor's current record.
class CursorSource : public platform::report::RecordSource {
 public:
  CursorSource(platform::db::Table& table, std::string dateFormat)
      : table_(table), dateFormat_(std::move(dateFormat)) {}
  int rowCount() const override { return table_.recordCount(); }
  // A row the cursor cannot reach prints the row it stays on; the report has no
  // channel for the failure.
  void moveTo(int row) override { (void)table_.moveToRow(row); }
  QString text(const QString& field) const override;

 private:
  platform::db::Table& table_;
  std::string dateFormat_;
};

// The rows of a statement in its order, as the read-only model over it reads them (in
// pages): the lists and counts that a window shows are what its report prints.
class StatementSource : public platform::report::RecordSource {
 public:
  StatementSource(const platform::db::QueryModel& rows, std::string dateFormat)
      : rows_(rows), dateFormat_(std::move(dateFormat)) {}
  int rowCount() const override { return rows_.rowCount(); }
  void moveTo(int row) override { row_ = row; }
  QString text(const QString& field) const override {
    return ValueText(rows_.value(row_, field.toStdString()), dateFormat_);
  }

 private:
  const platform::db::QueryModel& rows_;
  std::string dateFormat_;
  int row_ = 0;
};

// The rows that one measurement's page prints, by that measurement's own keys: its
// Mesure row, the examination it belongs to, that examination's patient, and the
// prescriber, pathology and profession they point to. Fields are named by table and
// column ("Patient.NOM"); a row that is not pointed to (key 0) or not found prints
// nothing.
class MeasureRows : public platform::report::RecordSource {
 public:
  MeasureRows(platform::db::Database& db, std::string dateFormat)
      : db_(db), dateFormat_(std::move(dateFormat)) {}
  // Reads the rows of measurement `mesureKey`; false when that measurement is not found.
  bool load(int64_t mesureKey);
  // Reads examination `examKey` with its patient, references and assessment row
  // ("Bilan.INTERRO"), without a measurement; false when it is not found.
  bool loadExamination(int64_t examKey);

  int rowCount() const override { return 1; }
  void moveTo(int) override {}
  QString text(const QString& field) const override;
  // A field as read ("Examen.FK_PRE"); null when its row is missing.
  platform::db::Value value(const std::string& field) const;

 private:
  void read(const char* table, const char* keyField, int64_t key);

  platform::db::Database& db_;
  std::string dateFormat_;
  std::map<std::string, platform::db::Value> values_;
};

}  // namespace vard99
