/*
 * Reads tables of a SQLite practice file into memory as they are asked for. A request looks first
 * among the tables already read, then opens the database if needed, finds the stored name and
 * copies the rows into read_. Callers get pointers into read_, so they must not outlive this
 * object.
 */
#include "maintenance/import/practice_file_source.h"

#include "platform/db/table.h"

namespace harvel {

namespace db = platform::db;

PracticeFileSource::PracticeFileSource(std::filesystem::path file) : file_(std::move(file)) {}

bool PracticeFileSource::open(std::string* error) {
  if (db_.isOpen()) return true;
  // Never created here: a missing file is no practice.
  const db::Status s = db_.openSqlite(file_, false);
  if (!s && error) *error = file_.string() + " : " + s.message();
  return s.ok();
}

bool PracticeFileSource::holds(const std::string& name) {
  return open(nullptr) && !db_.resolveTableName(name).empty();
}

SourceTable* PracticeFileSource::table(const std::string& name, std::string* error) {
  if (RowsTable* done = read_.rowsTable(name)) return done;
  if (!open(error)) return nullptr;
  // The copy is registered under the stored name; rowsTable ignores case, so a request in another
  // case finds it again.
  const std::string stored = db_.resolveTableName(name);
  if (stored.empty()) {
    if (error) *error = "Table " + name + " introuvable dans " + file_.string();
    return nullptr;
  }
  db::Table source(db_);
  db::Status s = source.open(stored);
  std::vector<std::string> columns;
  for (const auto& field : source.definition().fields) columns.push_back(field.name);
  RowsTable& rows = read_.addTable(stored, columns);
  // A failed open skips the loop and keeps its status for the check below; a failed step ends the
  // loop the same way.
  for (s = s ? source.first() : s; s && !source.eof(); s = source.next()) {
    std::vector<db::Value> row;
    row.reserve(columns.size());
    for (int f = 0; f < source.fieldCount(); ++f) row.push_back(source.field(f).value());
    rows.addRow(std::move(row));
  }
  if (!s) {
    if (error) *error = "Table " + stored + " : " + s.message();
    return nullptr;
  }
  return &rows;
}

}  // namespace harvel
