// Extending a user's .xlsx without rewriting it: the sheets an export adds are written
// through libxlsxwriter into a workbook of their own, whose sheet parts are then grafted
// into a copy of the user's package; libzip copies every part left alone as it was.
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>

#include "platform/link_target.h"
#include "platform/workbook/sheet_writer.h"
#include "platform/workbook/workbook_files.h"

namespace platform::workbook {

namespace fs = std::filesystem;

namespace {

using Zip = std::unique_ptr<zip_t, decltype(&zip_discard)>;

constexpr char kMainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRelationshipsNamespace[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kWorksheetType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr char kWorksheetContent[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr qsizetype kLargestPart = qsizetype{32} << 20;
// A sheet's number is an unsigned 32-bit integer in the format.
constexpr long long kLastSheetId = 4294967295LL;

// A part read whole, within the reader's bound; false when it is missing or too large.
bool readPart(zip_t* zip, const std::string& name, QByteArray* bytes) {
  bytes->clear();
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(zip, name.c_str(), 0),
                                                          &zip_fclose);
  if (!file) return false;
  char chunk[64 * 1024];
  zip_int64_t got = 0;
  while ((got = zip_fread(file.get(), chunk, sizeof chunk)) > 0) {
    if (bytes->size() + got > kLargestPart) return false;
    bytes->append(chunk, static_cast<qsizetype>(got));
  }
  return got == 0;
}

QByteArray escaped(const std::string& text) {
  return QString::fromStdString(text).toHtmlEscaped().toUtf8();
}

// Puts `piece` just before the closing tag of the element `qualifiedName` (its last one).
bool insertBeforeEnd(QByteArray& xml, const QString& qualifiedName, const QByteArray& piece) {
  const QByteArray closing = "</" + qualifiedName.toUtf8();
  qsizetype at = xml.size();
  while ((at = xml.lastIndexOf(closing, at - 1)) >= 0) {
    qsizetype after = at + closing.size();
    while (after < xml.size() &&
           std::string_view(" \t\r\n").find(xml[after]) != std::string_view::npos)
      ++after;
    if (after < xml.size() && xml[after] == '>') {
      xml.insert(at, piece);
      return true;
    }
    if (at == 0) break;
  }
  return false;
}

// The name a relationship's target gives its part, from the workbook's folder xl/.
std::string partOf(const QString& target) {
  return (target.startsWith('/') ? target.mid(1) : "xl/" + target).toStdString();
}

// A sheet listed by the workbook part.
struct ListedSheet {
  std::string name;
  QString id;
};

// What the workbook part says of its sheets, and how it writes their list.
struct WorkbookPart {
  std::vector<ListedSheet> sheets;
  long long lastSheetId = 0;
  QString sheetsElement;        // the qualified name of <sheets>
  QString relationshipsPrefix;  // bound at the root, empty when it is not
};

bool readWorkbookPart(const QByteArray& bytes, WorkbookPart* part, std::string* why) {
  QXmlStreamReader xml(bytes);
  bool root = true;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (root) {
      root = false;
      if (xml.namespaceUri() != QLatin1String(kMainNamespace)) {
        *why = "son classeur n'est pas écrit dans la forme courante du format .xlsx";
        return false;
      }
      for (const auto& declaration : xml.namespaceDeclarations())
        if (declaration.namespaceUri() == QLatin1String(kRelationshipsNamespace))
          part->relationshipsPrefix = declaration.prefix().toString();
    }
    if (xml.name() == u"sheets") part->sheetsElement = xml.qualifiedName().toString();
    if (xml.name() != u"sheet") continue;
    ListedSheet sheet;
    sheet.name = xml.attributes().value("name").toString().toStdString();
    for (const auto& attribute : xml.attributes()) {
      if (attribute.name() == u"id" &&
          attribute.namespaceUri() == QLatin1String(kRelationshipsNamespace))
        sheet.id = attribute.value().toString();
      if (attribute.name() == u"sheetId") {
        // Bounded before anything is counted from it.
        bool ok = false;
        const long long id = attribute.value().toLongLong(&ok);
        if (!ok || id < 1 || id > kLastSheetId) {
          *why = "une de ses feuilles porte un numéro hors des bornes du format";
          return false;
        }
        part->lastSheetId = std::max(part->lastSheetId, id);
      }
    }
    part->sheets.push_back(sheet);
  }
  if (xml.hasError() || part->sheetsElement.isEmpty()) {
    *why = "la liste de ses feuilles ne se lit pas";
    return false;
  }
  return true;
}

// The relationships part: its ids with their targets, and the qualified name of its root.
struct RelationshipsPart {
  std::map<QString, QString> targets;
  QString root;
};

bool readRelationships(const QByteArray& bytes, RelationshipsPart* part) {
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (part->root.isEmpty()) part->root = xml.qualifiedName().toString();
    if (xml.name() == u"Relationship")
      part->targets[xml.attributes().value("Id").toString()] =
          xml.attributes().value("Target").toString();
  }
  return !xml.hasError() && !part->root.isEmpty();
}

QString rootOf(const QByteArray& bytes) {
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement) return xml.qualifiedName().toString();
  return {};
}

// What the styles part says of each cell format: whether it shows a cell as the default
// format does (so that a cell written anew without it looks the same), and whether it
// shows a date; and the shared texts that carry formatting runs.
struct Styles {
  std::vector<bool> plain;
  std::vector<bool> date;
  std::set<qulonglong> richTexts;
  bool isPlain(qulonglong index) const { return index < plain.size() && plain[index]; }
  bool isDate(qulonglong index) const { return index < date.size() && date[index]; }
};

// A number format that shows a date or a time: the built-in ones, or a code with day,
// month, year or hour letters outside its quoted and bracketed pieces.
bool dateFormat(int id, const std::map<int, QString>& codes) {
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
  const auto code = codes.find(id);
  if (code == codes.end() || code->second.compare(u"General", Qt::CaseInsensitive) == 0)
    return false;
  bool quoted = false;
  int bracket = 0;
  for (qsizetype i = 0; i < code->second.size(); ++i) {
    const QChar ch = code->second[i];
    if (ch == '"')
      quoted = !quoted;
    else if (quoted)
      continue;
    else if (ch == '\\')
      ++i;
    else if (ch == '[')
      ++bracket;
    else if (ch == ']')
      bracket = std::max(0, bracket - 1);
    else if (bracket == 0 && QString("dmyhDMYH").contains(ch))
      return true;
  }
  return false;
}

Styles readStyles(const QByteArray& styles, const QByteArray& strings) {
  Styles out;
  std::map<int, QString> codes;
  std::vector<QString> signatures;
  std::vector<int> formats;
  QXmlStreamReader xml(styles);
  bool inCellFormats = false;
  QString signature;
  int depthInFormat = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto a = xml.attributes();
      if (xml.name() == u"numFmt")
        codes[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
      if (xml.name() == u"cellXfs") inCellFormats = true;
      if (inCellFormats && xml.name() == u"xf" && depthInFormat == 0) {
        depthInFormat = 1;
        signature.clear();
        for (const char* key : {"numFmtId", "fontId", "fillId", "borderId", "xfId"})
          signature += a.value(key).toString() + "|";
        formats.push_back(a.value("numFmtId").toInt());
        continue;
      }
      if (depthInFormat > 0) {
        ++depthInFormat;
        // Alignment and protection, attribute by attribute in a fixed order.
        std::map<QString, QString> sorted;
        for (const auto& attribute : a)
          sorted[attribute.name().toString()] = attribute.value().toString();
        signature += "<" + xml.name().toString();
        for (const auto& [name, value] : sorted) signature += " " + name + "=" + value;
      }
    } else if (xml.isEndElement()) {
      if (xml.name() == u"cellXfs") inCellFormats = false;
      if (depthInFormat > 0 && --depthInFormat == 0) signatures.push_back(signature);
    }
    if (signatures.size() > size_t{1} << 16) break;  // the format's own bound on cell formats
  }
  for (size_t i = 0; i < signatures.size(); ++i) {
    out.plain.push_back(signatures[i] == signatures.front());
    out.date.push_back(dateFormat(formats[i], codes));
  }
  QXmlStreamReader sst(strings);
  qulonglong item = 0;
  int depth = 0;
  while (!sst.atEnd()) {
    sst.readNext();
    if (sst.isStartElement()) {
      ++depth;
      if (depth == 3 && sst.name() == u"r") out.richTexts.insert(item);
    } else if (sst.isEndElement()) {
      if (--depth == 1 && sst.name() == u"si") ++item;
    }
  }
  return out;
}

bool isFalse(QStringView value) {
  return value == u"false" || value == u"0";
}

// What the cells and columns of a sheet part hold beyond what the workbook model keeps
// (values, formulas with their last values, column widths), said for its user; empty when
// writing them anew loses nothing. An attribute at its default value, or one that only
// repeats what the program would write anyway (a row height the sheet works out itself), is
// no loss. The sheet's views, page settings, merged cells and objects are kept as they are.
std::string lostInCells(const QString& part, const Styles& styles) {
  static const std::map<QString, std::set<QString>> kFree = {
      {"row", {"r", "spans", "ht", "dyDescent", "s"}},
      {"col", {"min", "max", "width", "customWidth", "bestFit"}},
      {"c", {"r"}},
      {"f", {"ref", "si"}},
      {"t", {"space"}},
      {"v", {}},
      {"is", {}}};
  QXmlStreamReader xml(part);
  int depth = 0;
  bool inside = false;
  bool sharedText = false;  // the cell's value is the index of a shared text
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement() && --depth == 1) inside = false;
    if (!xml.isStartElement()) continue;
    ++depth;
    if (depth == 2) inside = xml.name() == u"sheetData" || xml.name() == u"cols";
    if (!inside || depth == 2) continue;
    const QString name = xml.name().toString();
    if (name == u"v" && sharedText) {
      sharedText = false;
      --depth;  // the text is read up to its end
      if (styles.richTexts.contains(xml.readElementText().trimmed().toULongLong()))
        return "des textes mis en forme";
      continue;
    }
    const auto free = kFree.find(name);
    if (name == u"r" && depth == 6) return "des textes mis en forme";
    if (free == kFree.end()) return "un contenu de cellules que ce programme ne sait pas garder";
    const auto a = xml.attributes();
    const bool customFormat = !isFalse(a.value("customFormat")) && a.hasAttribute("customFormat");
    for (const auto& attribute : a) {
      const QString key = attribute.name().toString();
      const QStringView value = attribute.value();
      if (free->second.contains(key)) {
        if (name == u"row" && key == u"s" && customFormat && !styles.isPlain(value.toULongLong()))
          return "des lignes mises en forme";
        continue;
      }
      if (key == u"hidden" || key == u"collapsed" || key == u"customHeight" ||
          key == u"customFormat" || key == u"thickTop" || key == u"thickBot" || key == u"ph" ||
          key == u"phonetic" || key == u"aca" || key == u"ca") {
        if (isFalse(value)) continue;
        if (key == u"customFormat") continue;  // judged with the row's format above
        if (key == u"hidden")
          return name == u"row" ? "des lignes masquées" : "des colonnes masquées";
        if (key == u"customHeight") return "des hauteurs de lignes choisies";
        if (key == u"collapsed") return "des lignes ou des colonnes groupées";
        if (key == u"aca" || key == u"ca") continue;  // when to recalculate, not what
        return "un contenu de cellules que ce programme ne sait pas garder";
      }
      if (key == u"outlineLevel") {
        if (value == u"0") continue;
        return "des lignes ou des colonnes groupées";
      }
      if ((name == u"col" && key == u"style") || (name == u"c" && key == u"s")) {
        const qulonglong index = value.toULongLong();
        if (styles.isPlain(index)) continue;
        if (name == u"c" && styles.isDate(index)) return "des dates";
        return name == u"col" ? "des colonnes mises en forme" : "des cellules mises en forme";
      }
      if (name == u"c" && key == u"t") {
        if (value == u"b") return "des valeurs vrai/faux";
        if (value == u"e") return "des valeurs d'erreur";
        if (value == u"d") return "des dates";
        continue;
      }
      if (name == u"f" && key == u"t") {
        if (value == u"normal") continue;
        return value == u"shared" ? "des formules partagées" : "des formules matricielles";
      }
      return "un contenu de cellules que ce programme ne sait pas garder";
    }
    if (name == u"c") sharedText = a.value("t") == u"s";
  }
  if (xml.hasError()) return "un contenu illisible";
  return {};
}

// Where an element of the sheet (a child of <worksheet>) stands in its part, in characters.
struct Span {
  qsizetype begin = -1;
  qsizetype end = -1;
  bool found() const { return begin >= 0; }
};

struct SheetSpans {
  Span dimension;
  Span cols;
  Span sheetData;
};

// The places of <dimension>, <cols> and <sheetData>; false for a part that does not write
// them unprefixed in the main namespace, where a part written by this program could not
// stand in their place.
bool sheetSpans(const QString& part, SheetSpans* spans) {
  QXmlStreamReader xml(part);
  int depth = 0;
  Span* open = nullptr;
  const auto expected = [&](const Span& span, const char* name) {
    return !span.found() ||
           (part.mid(span.begin).startsWith(QLatin1String("<") + QLatin1String(name)) &&
            span.end > span.begin && part[span.end - 1] == '>');
  };
  while (!xml.atEnd()) {
    const qsizetype before = xml.characterOffset();
    xml.readNext();
    if (xml.isStartElement()) {
      ++depth;
      if (depth == 1 &&
          (xml.namespaceUri() != QLatin1String(kMainNamespace) || !xml.prefix().isEmpty()))
        return false;
      if (depth != 2) continue;
      if (xml.name() == u"dimension")
        open = &spans->dimension;
      else if (xml.name() == u"cols")
        open = &spans->cols;
      else if (xml.name() == u"sheetData")
        open = &spans->sheetData;
      else
        continue;
      if (!xml.prefix().isEmpty() || open->found()) return false;
      open->begin = before;
    } else if (xml.isEndElement()) {
      if (depth-- == 2 && open) {
        open->end = xml.characterOffset();
        open = nullptr;
      }
    }
  }
  return !xml.hasError() && spans->sheetData.found() && expected(spans->dimension, "dimension") &&
         expected(spans->cols, "cols") && expected(spans->sheetData, "sheetData");
}

// The user's sheet part with its cells, column widths and extent taken from `written`,
// a part this program wrote for the same sheet; everything else stays as it was.
bool spliced(const QString& original, const QString& written, QString* out) {
  SheetSpans was, now;
  if (!sheetSpans(original, &was) || !sheetSpans(written, &now)) return false;
  auto text = [&](const Span& span) {
    return span.found() ? written.mid(span.begin, span.end - span.begin) : QString();
  };
  struct Change {
    qsizetype at;
    qsizetype length;
    QString by;
  };
  std::vector<Change> changes = {
      {was.sheetData.begin, was.sheetData.end - was.sheetData.begin, text(now.sheetData)}};
  if (was.cols.found())
    changes.push_back({was.cols.begin, was.cols.end - was.cols.begin, text(now.cols)});
  else if (now.cols.found())
    changes.push_back({was.sheetData.begin, 0, text(now.cols)});
  if (was.dimension.found() && now.dimension.found())
    changes.push_back(
        {was.dimension.begin, was.dimension.end - was.dimension.begin, text(now.dimension)});
  // From the end backward, so that each place still holds; an insertion at the place of
  // <sheetData> goes before it.
  std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
    return a.at != b.at ? a.at > b.at : a.length > b.length;
  });
  *out = original;
  for (const Change& change : changes) out->replace(change.at, change.length, change.by);
  return true;
}

// The parts libxlsxwriter wrote for `sheets`, in their order, with inline texts (no
// shared strings) and no selected tab.
bool writtenParts(const std::vector<const Sheet*>& sheets, const fs::path& folder,
                  std::vector<QByteArray>* parts, std::string* why) {
  QTemporaryFile scratch(QString::fromStdString((folder / ".~vard-XXXXXX.xlsx").string()));
  if (!scratch.open()) {
    *why = "le dossier n'accepte pas de fichier de travail (" +
           scratch.errorString().toStdString() + ")";
    return false;
  }
  scratch.close();
  const fs::path path = scratch.fileName().toStdString();
  if (!writeSheets(path, sheets, true, why)) return false;
  int code = 0;
  Zip zip(zip_open(path.c_str(), ZIP_RDONLY, &code), &zip_discard);
  for (size_t k = 0; zip && k < sheets.size(); ++k) {
    QByteArray bytes;
    if (!readPart(zip.get(), "xl/worksheets/sheet" + std::to_string(k + 1) + ".xml", &bytes)) break;
    // No format is asked of the writer: a style on a cell would point into the wrong table.
    static const QRegularExpression styled(R"(<(c|row|col) [^>]*\b(s|style)=")");
    if (QString::fromUtf8(bytes).contains(styled)) break;
    bytes.replace(" tabSelected=\"1\"", "");
    parts->push_back(std::move(bytes));
  }
  if (parts->size() == sheets.size()) return true;
  *why = "les feuilles écrites pour l'exportation ne se relisent pas";
  return false;
}

// A sheet a new export wrote into or added: not equal to the sheet of that place read.
bool exported(const Workbook& original, const Workbook& edited, int index) {
  return index >= original.sheetCount() || !(edited.sheet(index) == original.sheet(index));
}

}  // namespace

Extension extendWorkbook(const fs::path& source, const Workbook& edited, const fs::path& target,
                         std::string* error) {
  std::string why;
  auto refuse = [&](const std::string& reason) {
    if (error) *error = reason;
    return Extension::Refused;
  };
  Workbook original;
  if (!readWorkbook(source, &original, &why)) return refuse(why);

  int code = 0;
  Zip zip(zip_open(source.c_str(), ZIP_RDONLY, &code), &zip_discard);
  QByteArray types, book, rels;
  if (!zip || !readPart(zip.get(), "[Content_Types].xml", &types) ||
      !readPart(zip.get(), "xl/workbook.xml", &book) ||
      !readPart(zip.get(), "xl/_rels/workbook.xml.rels", &rels))
    return refuse("son paquet n'a pas les parties d'un classeur .xlsx");
  WorkbookPart listed;
  if (!readWorkbookPart(book, &listed, &why)) return refuse(why);
  RelationshipsPart relationships;
  const QString typesRoot = rootOf(types);
  if (!readRelationships(rels, &relationships) || typesRoot.isEmpty())
    return refuse("ses relations ou ses types de contenu ne se lisent pas");
  if (static_cast<int>(listed.sheets.size()) != original.sheetCount() ||
      edited.sheetCount() < original.sheetCount())
    return refuse("ses feuilles ne sont plus celles qui ont été lues");
  if (edited.sheetCount() - original.sheetCount() > kLastSheetId - listed.lastSheetId)
    return refuse("les numéros de ses feuilles sont au bout de ce que le format permet");
  QByteArray stylesBytes, stringBytes;
  readPart(zip.get(), "xl/styles.xml", &stylesBytes);
  readPart(zip.get(), "xl/sharedStrings.xml", &stringBytes);
  const Styles styles = readStyles(stylesBytes, stringBytes);

  // Each sheet the export wrote into or added, in order, with the part it goes to and,
  // for a sheet of the file, that part as it is.
  struct Graft {
    const Sheet* sheet = nullptr;
    std::string part;  // empty for a new sheet until it is named below
    QString kept;      // the user's part; empty for a new sheet
  };
  std::vector<Graft> grafts;
  for (int i = 0; i < edited.sheetCount(); ++i) {
    const Sheet& sheet = edited.sheet(i);
    if (i >= original.sheetCount()) {
      grafts.push_back({&sheet, {}, {}});
      continue;
    }
    if (sheet.name() != original.sheet(i).name() || listed.sheets[size_t(i)].name != sheet.name())
      return refuse("la feuille « " + original.sheet(i).name() + " » a changé de nom");
    if (!exported(original, edited, i)) continue;
    const auto target = relationships.targets.find(listed.sheets[size_t(i)].id);
    if (target == relationships.targets.end())
      return refuse("la feuille « " + sheet.name() + " » n'est pas une feuille de calcul");
    Graft graft{&sheet, partOf(target->second), {}};
    QByteArray part;
    if (!readPart(zip.get(), graft.part, &part))
      return refuse("la feuille « " + sheet.name() + " » ne se lit pas");
    graft.kept = QString::fromUtf8(part);
    if (graft.kept.toUtf8() != part)
      return refuse("la feuille « " + sheet.name() +
                    " » n'est pas écrite dans la forme courante du format .xlsx");
    const std::string lost = lostInCells(graft.kept, styles);
    if (!lost.empty())
      return refuse("la feuille « " + sheet.name() + " » porte " + lost + " qu'elle perdrait");
    // The calculation chain lists the formula cells by place; one that lost its formula
    // would have the spreadsheet program repair the file.
    if (zip_name_locate(zip.get(), "xl/calcChain.xml", ZIP_FL_NOCASE) >= 0)
      for (const auto& [place, cell] : original.sheet(i).cells())
        if (cell.kind == Cell::Kind::Formula &&
            sheet.cell(place.first, place.second).formula != cell.formula)
          return refuse("la feuille « " + sheet.name() + " » perdrait une formule");
    grafts.push_back(graft);
  }

  // The new sheets' parts, relationships and list entries. Every counter is bounded by
  // the parts and ids the package holds.
  QByteArray sheetEntries, relationshipEntries, typeEntries;
  int nextPart = 1;
  int nextId = 1;
  long long sheetId = listed.lastSheetId;
  std::set<std::string> taken;
  const QString prefix = listed.sheetsElement.contains(':')
                             ? listed.sheetsElement.section(':', 0, 0) + ":"
                             : QString();
  for (Graft& g : grafts) {
    if (!g.part.empty()) continue;
    std::string part;
    do part = "xl/worksheets/sheet" + std::to_string(nextPart++) + ".xml";
    while (zip_name_locate(zip.get(), part.c_str(), ZIP_FL_NOCASE) >= 0 || taken.contains(part));
    taken.insert(part);
    QString id;
    do id = QString("rId%1").arg(nextId++);
    while (relationships.targets.contains(id));
    relationships.targets[id] = QString::fromStdString(part);
    g.part = part;
    const QByteArray idAttribute =
        listed.relationshipsPrefix.isEmpty()
            ? "r:id=\"" + id.toUtf8() + "\" xmlns:r=\"" + kRelationshipsNamespace + "\""
            : listed.relationshipsPrefix.toUtf8() + ":id=\"" + id.toUtf8() + "\"";
    sheetEntries += "<" + prefix.toUtf8() + "sheet name=\"" + escaped(g.sheet->name()) +
                    "\" sheetId=\"" + QByteArray::number(++sheetId) + "\" " + idAttribute + "/>";
    relationshipEntries += "<Relationship Id=\"" + id.toUtf8() + "\" Type=\"" + kWorksheetType +
                           "\" Target=\"/" + QByteArray::fromStdString(part) + "\"/>";
    typeEntries += "<Override PartName=\"/" + QByteArray::fromStdString(part) +
                   "\" ContentType=\"" + kWorksheetContent + "\"/>";
  }
  const bool adds = !sheetEntries.isEmpty();
  if (adds && (!insertBeforeEnd(book, listed.sheetsElement, sheetEntries) ||
               !insertBeforeEnd(rels, relationships.root, relationshipEntries) ||
               !insertBeforeEnd(types, typesRoot, typeEntries)))
    return refuse("la liste de ses feuilles ne peut pas être complétée");
  zip.reset();

  // The workbook a link names is written in its place, and the link kept.
  const fs::path real = linkTarget(target);
  const fs::path folder = real.parent_path().empty() ? fs::path(".") : real.parent_path();
  // From here on, a failure leaves the target as it was.
  auto failed = [&](const std::string& reason) {
    if (error) *error = "Le classeur " + target.string() + " n'a pas pu être écrit : " + reason;
    return Extension::Failed;
  };
  std::vector<const Sheet*> sheets;
  for (const Graft& g : grafts) sheets.push_back(g.sheet);
  std::vector<QByteArray> parts;
  if (!writtenParts(sheets, folder, &parts, &why)) return failed(why);
  for (size_t k = 0; k < grafts.size(); ++k) {
    if (grafts[k].kept.isEmpty()) continue;
    QString joined;
    if (!spliced(grafts[k].kept, QString::fromUtf8(parts[k]), &joined))
      return refuse("la feuille « " + grafts[k].sheet->name() +
                    " » n'est pas écrite dans la forme courante du format .xlsx");
    parts[k] = joined.toUtf8();
  }

  QTemporaryFile copy(QString::fromStdString((folder / ".~vard-XXXXXX.xlsx").string()));
  QFile from(QString::fromStdString(source.string()));
  if (!copy.open() || !from.open(QIODevice::ReadOnly))
    return failed("le dossier n'accepte pas de fichier de travail (" +
                  copy.errorString().toStdString() + ")");
  while (!from.atEnd()) {
    const QByteArray chunk = from.read(1 << 20);
    if (chunk.isEmpty() || copy.write(chunk) != chunk.size())
      return failed("la copie s'interrompt (" + copy.errorString().toStdString() + ")");
  }
  if (!copy.flush()) return failed(copy.errorString().toStdString());
  copy.close();
  const fs::path temporary = copy.fileName().toStdString();
  Zip out(zip_open(temporary.c_str(), 0, &code), &zip_discard);
  if (!out) return failed("copie illisible");
  // libzip reads each buffer when the archive closes.
  auto put = [&](const std::string& name, const QByteArray& bytes) {
    zip_source_t* data =
        zip_source_buffer(out.get(), bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!data) return false;
    const zip_int64_t index = zip_name_locate(out.get(), name.c_str(), ZIP_FL_NOCASE);
    const bool ok = index >= 0 ? zip_file_replace(out.get(), zip_uint64_t(index), data, 0) == 0
                               : zip_file_add(out.get(), name.c_str(), data, ZIP_FL_ENC_UTF_8) >= 0;
    if (!ok) zip_source_free(data);
    return ok;
  };
  bool ok = true;
  for (size_t k = 0; ok && k < grafts.size(); ++k) ok = put(grafts[k].part, parts[k]);
  if (ok && adds)
    ok = put("xl/workbook.xml", book) && put("xl/_rels/workbook.xml.rels", rels) &&
         put("[Content_Types].xml", types);
  if (!ok || zip_close(out.get()) != 0) return failed(zip_strerror(out.get()));
  out.release();  // closed
  // The workbook keeps the access rights it had; a new one takes those of a new file.
  std::error_code ec;
  const fs::perms rights =
      fs::exists(real, ec) ? fs::status(real, ec).permissions() : fs::perms::unknown;
  if (rights != fs::perms::unknown)
    fs::permissions(temporary, rights, ec);
  else
    fs::permissions(temporary,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read,
                    ec);
  fs::rename(temporary, real, ec);
  if (ec) return failed(ec.message());
  copy.setAutoRemove(false);
  return Extension::Written;
}

Workbook exportedSheets(const Workbook& original, const Workbook& edited) {
  Workbook out;
  for (int i = 0; i < edited.sheetCount(); ++i) {
    if (!exported(original, edited, i)) continue;
    const Sheet& from = edited.sheet(i);
    Sheet* to = out.addSheet(from.name(), nullptr);
    if (!to) continue;
    for (const auto& [place, cell] : from.cells()) to->setCell(place.first, place.second, cell);
    for (const auto& [column, width] : from.columnWidths()) to->setColumnWidth(column, width);
  }
  return out;
}

}  // namespace platform::workbook
