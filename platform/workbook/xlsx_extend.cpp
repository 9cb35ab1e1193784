// Extending a user's .xlsx without rewriting it: the sheets an export adds are written
// through libxlsxwriter into a workbook of their own, whose sheet parts are then grafted
// into a copy of the user's package; libzip copies every part left alone as it was.
#include <zip.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>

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
      if (attribute.name() == u"sheetId")
        part->lastSheetId = std::max(part->lastSheetId, attribute.value().toLongLong());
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

// A sheet part that holds nothing but what the workbook model keeps (values, formulas,
// column widths), so that writing it anew loses nothing; otherwise what it holds beyond.
std::string beyondTheModel(const QByteArray& bytes) {
  // Outline and fit-to-page switches, which spreadsheet programs write unasked, count for
  // nothing here; a tab colour does.
  static const std::set<QString> kParts = {
      "sheetPr",    "outlinePr",  "pageSetUpPr", "dimension",
      "sheetViews", "sheetView",  "selection",   "sheetFormatPr",
      "cols",       "col",        "sheetData",   "row",
      "c",          "v",          "f",           "is",
      "t",          "pageMargins"};
  static const std::map<QString, std::set<QString>> kAttributes = {
      {"sheetView", {"tabSelected", "workbookViewId"}},
      {"col", {"min", "max", "width", "customWidth"}},
      {"row", {"r", "spans", "dyDescent"}},
      {"c", {"r", "t", "s"}},
      {"f", {}},
      {"t", {"space"}}};
  QXmlStreamReader xml(bytes);
  int depth = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement()) --depth;
    if (!xml.isStartElement()) continue;
    if (depth++ == 0) continue;  // <worksheet>
    const QString name = xml.name().toString();
    if (!kParts.contains(name)) {
      static const std::map<QString, const char*> kSaid = {
          {"mergeCells", "des cellules fusionnées"},
          {"pane", "des volets figés"},
          {"dataValidations", "des validations de données"},
          {"conditionalFormatting", "des mises en forme conditionnelles"},
          {"hyperlinks", "des liens"},
          {"drawing", "des objets"},
          {"legacyDrawing", "des commentaires"},
          {"tabColor", "une couleur d'onglet"}};
      const auto said = kSaid.find(name);
      return said != kSaid.end() ? said->second : "<" + name.toStdString() + ">";
    }
    const auto allowed = kAttributes.find(name);
    for (const auto& attribute : xml.attributes()) {
      const QString a = attribute.name().toString();
      if (allowed != kAttributes.end() && !allowed->second.contains(a))
        return "<" + name.toStdString() + " " + a.toStdString() + ">";
      // A format, or a value the model keeps as another kind (booleans, dates, errors).
      if (name == u"c" && a == u"s" && attribute.value() != u"0")
        return "des cellules mises en forme";
      if (name == u"c" && a == u"t" && attribute.value() != u"s" && attribute.value() != u"str" &&
          attribute.value() != u"inlineStr" && attribute.value() != u"n")
        return "des cellules de type « " + attribute.value().toString().toStdString() + " »";
    }
  }
  if (xml.hasError()) return xml.errorString().toStdString();
  return {};
}

// The folder of a part and its relationships part ("xl/worksheets/_rels/sheet1.xml.rels").
std::string relationshipsOf(const std::string& part) {
  const size_t slash = part.rfind('/');
  return slash == std::string::npos
             ? "_rels/" + part + ".rels"
             : part.substr(0, slash) + "/_rels/" + part.substr(slash + 1) + ".rels";
}

// One sheet going into the package: written anew in its part, or added as a new one.
struct Graft {
  const Sheet* sheet = nullptr;
  std::string part;       // the part it replaces; empty for a new sheet
  bool selected = false;  // the replaced sheet was the selected tab
};

// The parts libxlsxwriter wrote for `grafts`, in their order, each fitted to stand in the
// user's package: no shared strings (inline texts), no selected tab but the one replaced.
bool writtenParts(const std::vector<Graft>& grafts, const fs::path& scratch,
                  std::vector<QByteArray>* parts, std::string* why) {
  std::vector<const Sheet*> sheets;
  for (const Graft& g : grafts) sheets.push_back(g.sheet);
  if (!writeSheets(scratch, sheets, true, why)) return false;
  int code = 0;
  Zip zip(zip_open(scratch.c_str(), ZIP_RDONLY, &code), &zip_discard);
  for (size_t k = 0; zip && k < grafts.size(); ++k) {
    QByteArray bytes;
    if (!readPart(zip.get(), "xl/worksheets/sheet" + std::to_string(k + 1) + ".xml", &bytes)) break;
    // No format is asked of the writer: a style on a cell would point into the wrong table.
    static const QRegularExpression styled(R"(<(c|row|col) [^>]*\b(s|style)=")");
    if (QString::fromUtf8(bytes).contains(styled)) break;
    bytes.replace(" tabSelected=\"1\"", "");
    if (grafts[k].selected) bytes.replace("<sheetView ", "<sheetView tabSelected=\"1\" ");
    parts->push_back(std::move(bytes));
  }
  if (parts->size() == grafts.size()) return true;
  *why = "les feuilles écrites pour l'exportation ne se relisent pas";
  return false;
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

  std::vector<Graft> grafts;
  for (int i = 0; i < edited.sheetCount(); ++i) {
    const Sheet& sheet = edited.sheet(i);
    if (i >= original.sheetCount()) {
      grafts.push_back({&sheet, {}, false});
      continue;
    }
    if (sheet.name() != original.sheet(i).name() || listed.sheets[size_t(i)].name != sheet.name())
      return refuse("la feuille « " + original.sheet(i).name() + " » a changé de nom");
    if (sheet == original.sheet(i)) continue;
    const auto target = relationships.targets.find(listed.sheets[size_t(i)].id);
    if (target == relationships.targets.end())
      return refuse("la feuille « " + sheet.name() + " » n'est pas une feuille de calcul");
    Graft graft{&sheet, partOf(target->second), false};
    QByteArray part;
    if (!readPart(zip.get(), graft.part, &part))
      return refuse("la feuille « " + sheet.name() + " » ne se lit pas");
    const std::string beyond = beyondTheModel(part);
    if (!beyond.empty())
      return refuse("la feuille « " + sheet.name() + " » porte " + beyond + " qu'elle perdrait");
    if (zip_name_locate(zip.get(), relationshipsOf(graft.part).c_str(), ZIP_FL_NOCASE) >= 0)
      return refuse("la feuille « " + sheet.name() +
                    " » porte des objets (graphique, commentaire, image...) qu'elle perdrait");
    // The calculation chain lists the formula cells by place; one that lost its formula
    // would have the spreadsheet program repair the file.
    if (zip_name_locate(zip.get(), "xl/calcChain.xml", ZIP_FL_NOCASE) >= 0)
      for (const auto& [place, cell] : original.sheet(i).cells())
        if (cell.kind == Cell::Kind::Formula &&
            sheet.cell(place.first, place.second).formula != cell.formula)
          return refuse("la feuille « " + sheet.name() + " » perdrait une formule");
    graft.selected = part.contains("tabSelected=\"1\"");
    grafts.push_back(graft);
  }

  // The new sheets' parts, relationships and list entries.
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

  // From here on, a failure leaves the target as it was.
  auto failed = [&](const std::string& reason) {
    if (error) *error = "Le classeur " + target.string() + " n'a pas pu être écrit : " + reason;
    return Extension::Failed;
  };
  const fs::path scratch = target.parent_path() / ("~" + target.filename().string() + ".sheets");
  const fs::path temporary = target.parent_path() / ("~" + target.filename().string() + ".tmp");
  std::error_code ec;
  std::vector<QByteArray> parts;
  const bool written = writtenParts(grafts, scratch, &parts, &why);
  fs::remove(scratch, ec);
  if (!written) return failed(why);
  fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec);
  if (ec) return failed(ec.message());
  Zip out(zip_open(temporary.c_str(), 0, &code), &zip_discard);
  if (!out) {
    fs::remove(temporary, ec);
    return failed("copie illisible");
  }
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
  if (!ok || zip_close(out.get()) != 0) {
    const std::string reason = zip_strerror(out.get());
    out.reset();
    fs::remove(temporary, ec);
    return failed(reason);
  }
  out.release();  // closed
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return failed(ec.message());
  }
  return Extension::Written;
}

}  // namespace platform::workbook
