/*
 * Turns the numbered merge fields of a letter into text and writes the practice header at its top.
 * Patient, examination and measurement values come from the rows their tables currently stand on,
 * so those must be positioned before a field is asked for. The correspondent is looked up by its
 * own query instead. Missing data gives empty text rather than an error, both in the fields and in
 * the header.
 */
#include "records/courrier_fields.h"

#include <QDate>
#include <QTextBlockFormat>
#include <QTextCursor>

#include "platform/db/database.h"
#include "platform/db/table.h"
#include "records/document_rows.h"
#include "shell/configuration.h"
#include "shell/date_text.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr const char* kFallbackDateFormat = "dd/mm/yyyy";

std::string DateFormat(const Configuration& config) {
  return config.ShortDateFormat.empty() ? kFallbackDateFormat : config.ShortDateFormat;
}

// Only date values go through the configured format; other kinds use their own string form.
QString Text(const db::Value& value, const Configuration& config) {
  if (value.isNull()) return {};
  if (value.kind() == db::Value::Kind::Date)
    return QString::fromStdString(FormatDate(value.asDate(), DateFormat(config)));
  return QString::fromStdString(value.asString());
}

// A closed or empty table gives empty text, but the callers still add their separators: with no
// patient, field 2 is a single blank.
QString Field(db::Table& table, const char* name, const Configuration& config) {
  if (!table.isOpen() || table.isEmpty()) return {};
  return Text(table.value(name), config);
}

// The examination's correspondent, read apart: the shared cursor of Pres stays.
bool Correspondent(TF_Data& data, db::ResultSet& row) {
  if (!data.tExa.isOpen() || data.tExa.isEmpty()) return false;
  // An examination without a correspondent has a null key here, and the query is then skipped.
  const db::Value key = data.tExa.value("FK_PRE");
  if (key.isNull()) return false;
  const db::Status s = data.DB.query(
      "SELECT \"PRENOM\", \"NOM\", \"ADRESSE\", \"CP\", \"VILLE\" FROM \"Pres\" WHERE \"PK_PRE\" = ?",
      {key}, &row);
  // The callers index the five columns directly, so a shorter row is refused here.
  return s && !row.rows.empty() && row.rows[0].size() == 5;
}

}  // namespace

QString MergeFieldText(int field, TF_Data& data, const Configuration& config) {
  db::Table& p = data.tPat;
  db::Table& e = data.tExa;
  const QString blank = QStringLiteral(" ");
  switch (field) {
    case 1:
      return QString::fromStdString(FormatDate(QDate::currentDate(), DateFormat(config)));
    case 2:
      return Field(p, "PRENOM", config) + blank + Field(p, "NOM", config);
    case 3:
      return Field(p, "BIRTHDT", config);
    case 4:
      return Field(p, "ADRESSE", config) + blank + Field(p, "CP", config) + blank +
             Field(p, "VILLE", config);
    case 5:
      // The unit is added even when the height is empty.
      return Field(p, "TAILLE", config) + blank + config.Units.Height;
    case 6:
      return Field(p, "POIDS", config) + blank + config.Units.Weight;
    case 7:
      return Field(p, "POINTURE", config);
    case 8:
      return Field(e, "PRESCDT", config);
    case 9:
    case 10: {
      db::ResultSet row;
      // Without a correspondent both fields are wholly empty, with no separating blanks.
      if (!Correspondent(data, row)) return {};
      const auto& r = row.rows[0];
      if (field == 9) return Text(r[0], config) + blank + Text(r[1], config);
      return Text(r[2], config) + blank + Text(r[3], config) + blank + Text(r[4], config);
    }
    case 11:
      return Field(p, "NOTE", config);
    case 12:
      return Field(e, "NOTE", config);
    case 13:
      return Field(data.tMes, "NOTE", config);
    default:
      return {};
  }
}

void InsertPracticeHeader(QTextCursor& cursor, TF_Data& data) {
  db::Table& c = data.tClefs;
  const auto text = [&c](const char* field) {
    return c.isOpen() && !c.isEmpty() ? QString::fromStdString(c.value(field).asString()) : QString();
  };
  // The header goes to the start of the document wherever the caret was, and the cursor is left at
  // the start of the letter's own text.
  cursor.movePosition(QTextCursor::Start);
  // The first paragraph's format is kept before centring, so that it can be given back to the
  // letter's text after the header.
  const QTextBlockFormat letter = cursor.blockFormat();
  QTextBlockFormat centred = letter;
  centred.setAlignment(Qt::AlignHCenter);
  cursor.setBlockFormat(centred);
  QString address = text("Adresse");
  // The stored address may span several lines; joining them keeps it in a single header paragraph.
  address.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  cursor.insertText(text("Nom"));
  // An empty entry still gets its own paragraph, so the header is five paragraphs whatever is
  // filled in.
  for (const QString& line : {address, text("Tel"), text("Mail"), text("Web")}) {
    cursor.insertBlock(centred);
    cursor.insertText(line);
  }
  // The letter goes on below the header, in its own paragraph and alignment.
  cursor.insertBlock(letter);
}

}  // namespace vard99
