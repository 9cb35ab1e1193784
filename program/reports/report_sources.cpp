/*
 * Supplies reports with field texts, either from an open cursor or from rows read by key into a
 * map. Both ways end in ValueText, so a date looks the same wherever it came from. MeasureRows
 * follows the keys from row to row, which makes the order of its reads matter.
 */
#include "reports/report_sources.h"

#include <QDate>
#include <QRegularExpression>

#include "shell/date_text.h"

namespace vard99 {

namespace db = platform::db;

QString ValueText(const db::Value& value, const std::string& dateFormat) {
  switch (value.kind()) {
    case db::Value::Kind::Null:
      return QString();
    case db::Value::Kind::Date:
      return QString::fromStdString(FormatDate(value.asDate(), dateFormat));
    default: {
      // A statement's computed column (DISTINCT, a join) comes back from SQLite as the
      // stored ISO text: a date it is, printed as the screen shows dates.
      const std::string text = value.asString();
      static const QRegularExpression isoDate(
          QStringLiteral(R"(^\d{4}-\d{2}-\d{2}([T ]00:00:00)?$)"));
      const QString qtext = QString::fromStdString(text);
      // "2024-03-05T00:00:00" matches and prints as a date. "2024-03-05 14:30:00" does not match,
      // and "2024-13-45" matches but is no valid date; both print as stored.
      if (value.kind() == db::Value::Kind::Text && isoDate.match(qtext).hasMatch()) {
        const QDate date = QDate::fromString(qtext.left(10), Qt::ISODate);
        if (date.isValid()) return QString::fromStdString(FormatDate(date, dateFormat));
      }
      return qtext;
    }
  }
}

QString CursorSource::text(const QString& field) const {
  if (!table_.isOpen() || table_.isEmpty()) return QString();
  return ValueText(table_.value(field.toStdString()), dateFormat_);
}

// Starts from an empty map, so no field of an earlier measurement can print. Each row must be read
// before the keys it holds are used: Mesure, then Examen, then Patient before Prof.
bool MeasureRows::load(int64_t mesureKey) {
  values_.clear();
  read("Mesure", "PK_MES", mesureKey);
  if (values_.empty()) return false;
  read("Examen", "PK_EXA", value("Mesure.FK_EXA").asInt64());
  read("Patient", "PK_PAT", value("Examen.FK_PAT").asInt64());
  read("Pres", "PK_PRE", value("Examen.FK_PRE").asInt64());
  read("Path", "PK_PTH", value("Examen.FK_PTH").asInt64());
  read("Prof", "PK_PRO", value("Patient.FK_PRO").asInt64());
  return true;
}

bool MeasureRows::loadExamination(int64_t examKey) {
  values_.clear();
  read("Examen", "PK_EXA", examKey);
  if (values_.empty()) return false;
  read("Patient", "PK_PAT", value("Examen.FK_PAT").asInt64());
  read("Pres", "PK_PRE", value("Examen.FK_PRE").asInt64());
  read("Path", "PK_PTH", value("Examen.FK_PTH").asInt64());
  read("Prof", "PK_PRO", value("Patient.FK_PRO").asInt64());
  // The assessment is found by the examination's key, not by a key of its own.
  read("Bilan", "FK_EXA", examKey);
  return true;
}

// Copies one row into the map under "table.column", such as "Patient.NOM". A key of 0 or less, a
// failed open or filter, or no match adds nothing; an empty map after the first read thus means
// not found.
void MeasureRows::read(const char* table, const char* keyField, int64_t key) {
  if (key <= 0) return;
  db::Table cursor(db_);
  if (!cursor.open(table) ||
      !cursor.setFilter({{keyField, db::Condition::Op::Equal, db::Value(key)}}) || cursor.isEmpty())
    return;
  for (int i = 0; i < cursor.fieldCount(); ++i) {
    db::Field f = cursor.field(i);
    values_[std::string(table) + '.' + f.name()] = f.value();
  }
}

db::Value MeasureRows::value(const std::string& field) const {
  const auto it = values_.find(field);
  return it == values_.end() ? db::Value() : it->second;
}

QString MeasureRows::text(const QString& field) const {
  return ValueText(value(field.toStdString()), dateFormat_);
}

}  // namespace vard99
