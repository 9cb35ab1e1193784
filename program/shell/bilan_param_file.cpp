/*
 * Moves the BilanParam rows between one semicolon-separated UTF-8 file per language and the
 * database table, in both directions. LoadBilanParam parses the whole file into a vector before it
 * touches the table, so a malformed line leaves the table as it was; SaveBilanParam goes the other
 * way, from table to file. Both stop at an empty source, so neither an empty file nor an empty
 * table wipes the other side. The functions keep no state between calls and report a failure
 * through a Status or an error text.
 */
#include "shell/bilan_param_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <system_error>

#include "platform/db/field_values.h"
#include "platform/db/table_def.h"
#include "platform/files.h"

namespace vard99 {

namespace {

namespace db = platform::db;

constexpr const char* kFileName = "BilanParam.csv";
constexpr const char* kHeader = "TYPE;COTE;NOM";
constexpr const char* kTable = "BilanParam";
// Rows of one INSERT: well under the engines' limits on bound values.
constexpr size_t kRowsPerStatement = 200;
// The width of a text field declared without one.
constexpr int kDefaultTextWidth = 20;
// TYPE and COTE are small integers in the table.
constexpr int kSmallIntMin = -32768;
constexpr int kSmallIntMax = 32767;

// Splits one line at the separators that lie outside double quotes; "" inside quotes
// is one quote.
QStringList splitLine(const QString& line) {
  // A quote switches the quoted state wherever it stands in a cell, not just at its start. The
  // line a;"b;""c""" gives the two cells a and b;"c".
  QStringList out;
  QString cell;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      out << cell;
      cell.clear();
    } else {
      cell += c;
    }
  }
  // The last cell has no separator behind it, so it is added here; a line ending in ';' therefore
  // yields a final empty cell.
  out << cell;
  return out;
}

// The inverse of splitLine for one cell: a;"b" is written as "a;""b""", while text without
// separator or quote goes out unchanged.
QString quoteCell(const QString& text) {
  if (!text.contains(';') && !text.contains('"')) return text;
  QString q = text;
  q.replace("\"", "\"\"");
  return '"' + q + '"';
}

}  // namespace

std::string BilanParamFolderName(int language) {
  switch (language) {
    case 6:
      return "BilanParamDA";
    case 7:
      return "BilanParamDE";
    case 10:
      return "BilanParamES";
    case 12:
      return "BilanParamFR";
    case 16:
      return "BilanParamIT";
    case 17:
      return "BilanParamJP";
    case 19:
      return "BilanParamNL";
    case 21:
      return "BilanParamPL";
    // Languages without a case of their own share this folder, so saving under two of them writes
    // the same file.
    default:
      return "BilanParamEN";
  }
}

std::filesystem::path BilanParamFile(const std::filesystem::path& dataFolder, int language) {
  return platform::resolveNoCase(dataFolder, BilanParamFolderName(language) + "/" + kFileName);
}

bool ReadBilanParamFile(const std::filesystem::path& file, std::vector<BilanParamRow>* rows,
                        std::string* error) {
  rows->clear();
  QFile f(QString::fromStdString(file.string()));
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) {
    *error = file.string() + ": " + f.errorString().toStdString();
    return false;
  }
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
  // Rows gather here and reach the caller's vector only after the last line has parsed, so a
  // failure halfway leaves the output empty.
  std::vector<BilanParamRow> read;
  for (qsizetype n = 0; n < lines.size(); ++n) {
    QString line = lines[n];
    if (line.endsWith('\r')) line.chop(1);
    // A byte order mark left in the text would become part of the first cell and hide the header
    // from the comparison below.
    if (n == 0 && line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
    if (line.trimmed().isEmpty()) continue;
    // The header is optional: a first line that differs from it is parsed as data.
    if (n == 0 && line.compare(kHeader, Qt::CaseInsensitive) == 0) continue;
    const QStringList cells = splitLine(line);
    bool typeOk = false, coteOk = false;
    BilanParamRow row;
    // Any other number of cells leaves both flags false, so 1;2;a;b is refused just as x;2;a is; a
    // name containing ';' has to be quoted.
    if (cells.size() == 3) {
      row.type = cells[0].trimmed().toInt(&typeOk);
      row.cote = cells[1].trimmed().toInt(&coteOk);
      // The name keeps its surrounding blanks, unlike the two numbers.
      row.nom = cells[2].toStdString();
      typeOk = typeOk && row.type >= kSmallIntMin && row.type <= kSmallIntMax;
      coteOk = coteOk && row.cote >= kSmallIntMin && row.cote <= kSmallIntMax;
    }
    // Skipped blank lines still count in n, so the reported number is the line's real position in
    // the file.
    if (!typeOk || !coteOk) {
      *error = file.string() + ", line " + std::to_string(n + 1) + ": not TYPE;COTE;NOM";
      return false;
    }
    read.push_back(std::move(row));
  }
  *rows = std::move(read);
  return true;
}

bool WriteBilanParamFile(const std::filesystem::path& file, const std::vector<BilanParamRow>& rows,
                         std::string* error) {
  std::error_code ec;
  // The error code is not looked at: a folder that could not be made shows up as a failure to open
  // the file below.
  std::filesystem::create_directories(file.parent_path(), ec);
  // Written aside and renamed, so that a failed write leaves the old file whole.
  QSaveFile f(QString::fromStdString(file.string()));
  if (!f.open(QIODevice::WriteOnly)) {
    *error = file.string() + ": " + f.errorString().toStdString();
    return false;
  }
  QString text = QString(kHeader) + "\r\n";
  for (const auto& r : rows)
    text += QString::number(r.type) + ';' + QString::number(r.cote) + ';' +
            quoteCell(QString::fromStdString(r.nom)) + "\r\n";
  f.write(text.toUtf8());
  // QSaveFile remembers a failed write and then refuses to commit, so this one test covers the
  // write above too.
  if (!f.commit()) {
    *error = file.string() + ": " + f.errorString().toStdString();
    return false;
  }
  return true;
}

db::Status ReadBilanParamTable(db::Database& database, std::vector<BilanParamRow>* rows) {
  rows->clear();
  // One query for the whole vocabulary, however long.
  db::ResultSet rs;
  const db::Status s = database.query(
      "SELECT " + db::Database::quote("TYPE") + ", " + db::Database::quote("COTE") + ", " +
          db::Database::quote("NOM") + " FROM " + db::Database::quote(kTable) + " ORDER BY " +
          db::Database::quote("PK_PARAM"),
      {}, &rs);
  if (!s) return s;
  rows->reserve(rs.rows.size());
  // The cells are taken by position, so the order of the columns in the SELECT has to stay TYPE,
  // COTE, NOM.
  for (const auto& r : rs.rows)
    rows->push_back({r[0].asInt(), r[1].asInt(),
                     r[2].asString()});
  return s;
}

db::Status ReplaceBilanParamTable(db::Database& database, const std::vector<BilanParamRow>& rows) {
  // The words go in by statements of many rows, not through a cursor that would read its
  // set again after each row: a file of 200 000 lines is stored in seconds, in one transaction.
  const std::optional<db::TableDef> def = database.describeTable(kTable);
  const db::FieldDef* nom = def ? def->field("NOM") : nullptr;
  // Tested before the transaction and the DELETE, so the rows survive when there is no NOM field;
  // a table that cannot be described ends here as well.
  if (nom == nullptr) return {db::ErrorCode::NoSuchField, std::string(kTable) + " has no field NOM"};
  const size_t width = static_cast<size_t>(nom->width > 0 ? nom->width : kDefaultTextWidth);
  db::Transaction tx(database);
  db::Status s = tx.status();
  if (s) s = database.execute("DELETE FROM " + db::Database::quote(kTable));
  const std::string insert = "INSERT INTO " + db::Database::quote(kTable) + " (" +
                             db::Database::quote("TYPE") + ", " + db::Database::quote("COTE") +
                             ", " + db::Database::quote("NOM") + ") VALUES ";
  // With 450 rows the statements take rows 0-199, 200-399 and 400-449. The first failed statement
  // ends the loop through s, and an empty vector leaves just the DELETE to commit.
  for (size_t first = 0; s && first < rows.size(); first += kRowsPerStatement) {
    const size_t end = std::min(rows.size(), first + kRowsPerStatement);
    std::string sql = insert;
    std::vector<db::Value> values;
    values.reserve(3 * (end - first));
    for (size_t i = first; i < end; ++i) {
      // Each row adds three placeholders and three values in the column order of the INSERT; the
      // two lists have to stay in step.
      sql += i == first ? "(?, ?, ?)" : ", (?, ?, ?)";
      values.emplace_back(rows[i].type);
      values.emplace_back(rows[i].cote);
      // Cut to the field's width, as a write through the table does.
      values.emplace_back(db::cutToChars(rows[i].nom, width));
    }
    s = database.execute(sql, values);
  }
  // Commits only when the DELETE and every INSERT succeeded; otherwise the first error is returned
  // and nothing is committed.
  return s ? tx.commit() : s;
}

BilanParamLoad LoadBilanParam(db::Database& database, const std::filesystem::path& dataFolder,
                              int language) {
  // Starts with replaced false and no error, which is also the answer for a missing or empty file.
  // A caller tells "nothing to load" from "could not load" by whether error is filled.
  BilanParamLoad result;
  std::vector<BilanParamRow> rows;
  if (!ReadBilanParamFile(BilanParamFile(dataFolder, language), &rows, &result.error) ||
      rows.empty())
    return result;
  const db::Status s = ReplaceBilanParamTable(database, rows);
  if (!s) result.error = "BilanParam: " + s.message();
  result.replaced = s.ok();
  return result;
}

bool SaveBilanParam(db::Database& database, const std::filesystem::path& dataFolder, int language,
                    std::string* error) {
  std::vector<BilanParamRow> rows;
  const db::Status s = ReadBilanParamTable(database, &rows);
  if (!s) {
    *error = "BilanParam: " + s.message();
    return false;
  }
  if (rows.empty()) return true;  // an earlier file keeps its words
  return WriteBilanParamFile(BilanParamFile(dataFolder, language), rows, error);
}

}  // namespace vard99
