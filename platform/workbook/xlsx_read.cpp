// Reading .xlsx: a zip of XML parts. Only what the exports keep is read: sheets in order,
// cell values and formulas, column widths. Formats, charts and pictures are not.
#include <zip.h>

#include <QDateTime>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "platform/workbook/cell_text.h"
#include "platform/workbook/workbook_files.h"

namespace platform::workbook {

namespace {

using Zip = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// What one workbook may hold: far above what the exports write, far below what would
// stall the program. A part's size is counted as it inflates, not taken from the zip.
constexpr qsizetype kLargestPart = qsizetype{32} << 20;
constexpr qsizetype kLargestWorkbook = qsizetype{64} << 20;
constexpr size_t kMostCells = size_t{1} << 20;
// The last row and column a spreadsheet has.
constexpr int kLastRow = 1048576;
constexpr int kLastColumn = 16384;

// Why the reading stopped, first come; the bytes inflated and cells met so far.
struct Reading {
  std::string file;
  std::string failure;
  qsizetype inflated = 0;
  size_t cells = 0;

  bool failed() const { return !failure.empty(); }
  void fail(const std::string& why) {
    if (failure.empty()) failure = file + " : " + why;
  }
};

bool readPart(zip_t* zip, const std::string& name, QByteArray* bytes, Reading& reading) {
  bytes->clear();
  // A size declared past the bound is refused before anything inflates; a smaller one
  // is not trusted either.
  zip_stat_t stat;
  if (zip_stat(zip, name.c_str(), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
      stat.size > static_cast<zip_uint64_t>(kLargestPart)) {
    reading.fail("la partie " + name + " annonce " + std::to_string(stat.size) +
                 " octets une fois décompressée, plus que les " +
                 std::to_string(kLargestPart >> 20) + " Mo admis");
    return false;
  }
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(zip, name.c_str(), 0),
                                                          &zip_fclose);
  if (!file) return false;
  char chunk[64 * 1024];
  zip_int64_t got = 0;
  while ((got = zip_fread(file.get(), chunk, sizeof chunk)) > 0) {
    if (bytes->size() + got > kLargestPart || reading.inflated + got > kLargestWorkbook) {
      reading.fail("la partie " + name + " dépasse " +
                   std::to_string((bytes->size() + got > kLargestPart ? kLargestPart
                                                                      : kLargestWorkbook) >> 20) +
                   " Mo une fois décompressée");
      bytes->clear();
      return false;
    }
    bytes->append(chunk, static_cast<qsizetype>(got));
    reading.inflated += got;
  }
  if (got < 0) {
    reading.fail("la partie " + name + " est endommagée (" + zip_file_strerror(file.get()) + ")");
    return false;
  }
  return true;
}

// The text of a string item (<si> or <is>): its <t> pieces, rich-text runs joined,
// phonetic runs left out.
QString stringItem(QXmlStreamReader& xml) {
  QString text;
  const QString closing = xml.name().toString();
  int phonetic = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == u"rPh") ++phonetic;
      else if (xml.name() == u"t" && phonetic == 0) text += xml.readElementText();
    } else if (xml.isEndElement()) {
      if (xml.name() == u"rPh") --phonetic;
      else if (xml.name() == closing) break;
    }
  }
  return text;
}

std::vector<std::string> sharedStrings(const QByteArray& bytes, Reading& reading) {
  std::vector<std::string> strings;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != u"si") continue;
    if (strings.size() == kMostCells) {
      reading.fail("plus de " + std::to_string(kMostCells) + " textes partagés");
      break;
    }
    strings.push_back(stringItem(xml).toStdString());
  }
  return strings;
}

// Relationship id -> part name under xl/.
std::map<QString, std::string> relationships(const QByteArray& bytes) {
  std::map<QString, std::string> targets;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"Relationship") {
      QString target = xml.attributes().value("Target").toString();
      if (target.startsWith('/')) target = target.mid(1);
      else target = "xl/" + target;
      targets[xml.attributes().value("Id").toString()] = target.toStdString();
    }
  }
  return targets;
}

// A date written as an ISO 8601 text (cell type "d"): the day number a spreadsheet keeps
// for it, days from 30/12/1899 with the time as the fraction; NaN when it is no date.
double isoDateNumber(const QString& text) {
  QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!moment.isValid()) moment = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
  if (!moment.isValid()) return std::numeric_limits<double>::quiet_NaN();
  const QTime time = moment.time();
  return static_cast<double>(QDate(1899, 12, 30).daysTo(moment.date())) +
         time.msecsSinceStartOfDay() / 86400000.0;
}

// The place of a cell: its own name, else the one after the row's previous cell.
bool placeOf(QXmlStreamReader& xml, int row, int previousColumn, int* r, int* c) {
  const auto name = xml.attributes().value("r");
  if (!name.isNull()) return parseCellName(name.toString().toStdString(), r, c);
  *r = row;
  *c = previousColumn + 1;
  return row >= 1 && *c <= kLastColumn;
}

void readCell(QXmlStreamReader& xml, Sheet* sheet, const std::vector<std::string>& strings,
              int rowOfRow, int* lastColumn, Reading& reading) {
  int row = 0;
  int column = 0;
  if (!placeOf(xml, rowOfRow, *lastColumn, &row, &column)) {
    reading.fail("feuille « " + sheet->name() + " », cellule « " +
                 xml.attributes().value("r").toString().toStdString() + " » : adresse illisible");
    return;
  }
  *lastColumn = column;
  const QString type = xml.attributes().value("t").toString();
  QString value;
  QString formula;
  bool hasFormula = false;
  QString inlineText;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == u"v") value = xml.readElementText();
      else if (xml.name() == u"f") {
        hasFormula = true;
        formula = xml.readElementText();
      } else if (xml.name() == u"is") inlineText = stringItem(xml);
      else xml.skipCurrentElement();
    } else if (xml.isEndElement() && xml.name() == u"c") {
      break;
    }
  }

  Cell cell;
  const bool textValue = type == u"s" || type == u"str" || type == u"inlineStr" || type == u"e";
  std::string text;
  if (type == u"s") {
    bool ok = false;
    const qulonglong index = value.toULongLong(&ok);
    if (!ok || index >= strings.size()) {
      reading.fail("feuille « " + sheet->name() + " », cellule " + cellName(row, column) +
                   " : texte partagé « " + value.toStdString() + " » absent du classeur");
      return;
    }
    text = strings[static_cast<size_t>(index)];
  } else if (type == u"inlineStr") {
    text = inlineText.toStdString();
  } else {
    text = value.toStdString();
  }
  if (hasFormula && !formula.isEmpty()) {
    cell.kind = Cell::Kind::Formula;
    cell.formula = formula.toStdString();
    cell.formulaGivesText = textValue;
    if (textValue) cell.text = text;
    else cell.number = value.toDouble();
  } else if (textValue) {
    if (text.empty()) return;
    cell.kind = Cell::Kind::Text;
    cell.text = text;
  } else if (type == u"d") {
    // A date cell holds an ISO 8601 date; one that holds anything else does not read, like
    // a number cell holding no number. Text cells are never taken for dates.
    const double day = isoDateNumber(value);
    if (std::isnan(day)) {
      reading.fail("feuille « " + sheet->name() + " », cellule " + cellName(row, column) +
                   " : date illisible « " + value.left(40).toStdString() + " »");
      return;
    }
    cell.kind = Cell::Kind::Number;
    cell.number = day;
  } else {
    if (value.isEmpty()) return;
    bool ok = false;
    cell.kind = Cell::Kind::Number;
    cell.number = value.toDouble(&ok);
    if (!ok) {
      reading.fail("feuille « " + sheet->name() + " », cellule " + cellName(row, column) +
                   " : nombre illisible « " + value.left(40).toStdString() + " »");
      return;
    }
  }
  sheet->setCell(row, column, std::move(cell));
}

void readSheetPart(const QByteArray& bytes, Sheet* sheet, const std::vector<std::string>& strings,
                   Reading& reading) {
  QXmlStreamReader xml(bytes);
  int row = 0;
  int lastColumn = 0;
  while (!xml.atEnd() && !reading.failed()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"row") {
      // A row's number is bounded before the next one is counted from it.
      const auto r = xml.attributes().value("r");
      bool ok = true;
      row = r.isNull() ? row + 1 : r.toInt(&ok);
      if (!ok || row < 1 || row > kLastRow) {
        reading.fail("feuille « " + sheet->name() + " » : ligne « " +
                     r.left(20).toString().toStdString() + " » hors de la feuille");
        return;
      }
      lastColumn = 0;
    } else if (xml.name() == u"c") {
      // Blank cells count too: a sheet of nothing but them must not take minutes.
      if (++reading.cells > kMostCells) {
        reading.fail("plus de " + std::to_string(kMostCells) + " cellules");
        return;
      }
      readCell(xml, sheet, strings, row, &lastColumn, reading);
    } else if (xml.name() == u"col") {
      const auto a = xml.attributes();
      if (!a.hasAttribute("width")) continue;
      // Bounded to the sheet's columns before any arithmetic.
      const int min = std::clamp(a.value("min").toInt(), 0, kLastColumn + 1);
      const int max = std::clamp(a.value("max").toInt(), 0, kLastColumn);
      // The file's width carries the cell padding; the sheet keeps the width as typed.
      const double stored = a.value("width").toDouble();
      const double width = stored > 1 ? std::round((stored * 7 - 5) / 7 * 100) / 100 : stored;
      // A range over every column (a whole-sheet default) is not kept cell by cell.
      for (int c = min; c >= 1 && c <= max && c <= min + 255; ++c) sheet->setColumnWidth(c, width);
    }
  }
  if (xml.hasError() && !reading.failed())
    reading.fail("feuille « " + sheet->name() + " » : " + xml.errorString().toStdString());
}

}  // namespace

bool readWorkbook(const std::filesystem::path& file, Workbook* workbook, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  int code = 0;
  Zip zip(zip_open(file.c_str(), ZIP_RDONLY, &code), &zip_discard);
  if (!zip) return fail("Le classeur " + file.string() + " ne peut pas être lu.");

  Reading reading;
  reading.file = file.string();
  QByteArray bytes;
  if (!readPart(zip.get(), "xl/workbook.xml", &bytes, reading))
    return fail(reading.failed() ? reading.failure : file.string() + " n'est pas un classeur .xlsx.");
  QByteArray relBytes;
  readPart(zip.get(), "xl/_rels/workbook.xml.rels", &relBytes, reading);
  const auto targets = relationships(relBytes);
  QByteArray stringBytes;
  std::vector<std::string> strings;
  if (readPart(zip.get(), "xl/sharedStrings.xml", &stringBytes, reading))
    strings = sharedStrings(stringBytes, reading);
  stringBytes.clear();
  if (reading.failed()) return fail(reading.failure);

  Workbook read;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != u"sheet") continue;
    const std::string name = xml.attributes().value("name").toString().toStdString();
    QString id;
    for (const auto& attribute : xml.attributes())
      if (attribute.name() == u"id") id = attribute.value().toString();
    auto target = targets.find(id);
    std::string why;
    Sheet* sheet = read.addSheet(name, &why);
    if (!sheet) return fail(why);
    QByteArray sheetBytes;
    // A chart sheet or a missing part leaves an empty sheet of that name in its place.
    if (target != targets.end() && readPart(zip.get(), target->second, &sheetBytes, reading))
      readSheetPart(sheetBytes, sheet, strings, reading);
    if (reading.failed()) return fail(reading.failure);
  }
  if (xml.hasError()) return fail(file.string() + " : " + xml.errorString().toStdString());
  *workbook = std::move(read);
  return true;
}

}  // namespace platform::workbook
