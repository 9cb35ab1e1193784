// A user's workbook extended by an export: its sheets are added as new parts and every
// other part is kept byte for byte; a workbook that would lose something is not touched.
#include <gtest/gtest.h>

#include "platform/tests/temp_folder_test.h"
#include "platform/workbook/tests/openpyxl_reader.h"
#include "platform/workbook/tests/package_parts.h"
#include "platform/workbook/workbook_files.h"

namespace platform::workbook {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolderTest;
using namespace platform::workbook::testing;

// The parts an extension that adds sheets must change.
const std::vector<std::string> kListingParts = {"[Content_Types].xml", "xl/_rels/workbook.xml.rels",
                                                "xl/workbook.xml"};

class WorkbookExtend : public TempFolderTest {
 protected:
  fs::path copyOf(const fs::path& file, const char* name) {
    const fs::path copy = dir() / name;
    fs::copy_file(file, copy);
    return copy;
  }
  Workbook read(const fs::path& file) {
    Workbook book;
    std::string error;
    EXPECT_TRUE(readWorkbook(file, &book, &error)) << error;
    return book;
  }
};

TEST_F(WorkbookExtend, NewSheetsAreAddedAndEveryOtherPartKeptByteForByte) {
  const fs::path file = copyOf(practiceWorkbook(), "suivi.xlsx");
  const auto before = packageParts(file);
  const QJsonObject was = readWithOpenpyxl(file);
  Workbook book = read(file);
  Sheet* calculs = book.addSheet("Calculs", nullptr);
  calculs->assign(1, 1, "Surface (mm²)");
  calculs->assign(1, 2, "12.5");
  calculs->assign(2, 2, "0612345678");
  calculs->setColumnWidth(1, 25);
  book.addSheet("Feuil & <2>", nullptr)->assign(3, 3, "Poussée");
  std::string error;
  ASSERT_EQ(extendWorkbook(file, book, file, &error), Extension::Written) << error;

  const PartChanges changes = partChanges(before, packageParts(file));
  EXPECT_EQ(changes.changed, kListingParts) << "styles and everything else as they were";
  EXPECT_EQ(changes.added,
            (std::vector<std::string>{"xl/worksheets/sheet4.xml", "xl/worksheets/sheet5.xml"}));
  const QJsonObject now = readWithOpenpyxl(file);
  ASSERT_EQ(sheetNames(now), (QStringList{"Suivi", "Patient", "Tarifs", "Calculs", "Feuil & <2>"}));
  for (const char* name : {"Suivi", "Patient", "Tarifs"})
    EXPECT_EQ(sheetOf(now, name), sheetOf(was, name)) << name;
  const QJsonObject added = sheetOf(now, "Calculs");
  EXPECT_EQ(cellOf(added, "A1"), (QJsonArray{"s", "Surface (mm²)"}));
  EXPECT_EQ(cellOf(added, "B1"), (QJsonArray{"n", 12.5}));
  EXPECT_EQ(cellOf(added, "B2"), (QJsonArray{"s", "0612345678"}));
  EXPECT_NEAR(added["widths"].toObject()["A"].toDouble(), 25.71, 0.01);
  EXPECT_EQ(cellOf(sheetOf(now, "Feuil & <2>"), "C3"), (QJsonArray{"s", "Poussée"}));
  // One selected tab, the user's: several would group the sheets in a spreadsheet program.
  int selected = 0;
  for (const auto& [name, bytes] : packageParts(file))
    if (name.starts_with("xl/worksheets/sheet") &&
        bytes.find("tabSelected=\"1\"") != std::string::npos)
      ++selected;
  EXPECT_LE(selected, 1);
}

// A sheet of the workbook that the export writes into is written anew only when it holds
// nothing but values and widths; otherwise nothing is written at all.
TEST_F(WorkbookExtend, AWorkbookThatWouldLoseSomethingIsLeftUntouched) {
  const struct {
    const char* sheet;
    const char* renamed;
    const char* why;
  } cases[] = {
      {"Patient", nullptr, "la feuille « Patient » porte des cellules mises en forme"},
      {"Suivi", nullptr, "la feuille « Suivi » porte des cellules mises en forme"},
      {"Tarifs", "Prix", "la feuille « Tarifs » a changé de nom"},
  };
  const fs::path file = copyOf(practiceWorkbook(), "suivi.xlsx");
  const std::string bytes = readBytes(file);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    Workbook book = read(file);
    book.findSheet(c.sheet)->assign(40, 2, "24");
    book.addSheet("Calculs", nullptr)->assign(1, 1, "Nom");
    for (int i = 0; c.renamed && i < book.sheetCount(); ++i)
      if (book.sheet(i).name() == c.sheet) book.renameSheet(i, c.renamed, nullptr);
    std::string error;
    EXPECT_EQ(extendWorkbook(file, book, dir() / "out.xlsx", &error), Extension::Refused);
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_EQ(error.find('<'), std::string::npos) << "said in words, not XML: " << error;
    EXPECT_EQ(readBytes(file), bytes);
    EXPECT_FALSE(fs::exists(dir() / "out.xlsx"));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 1)
      << "no temporary file left";
}

// A sheet of values and widths written into is put anew in its own part, beside the others
// kept; a workbook of another program (no styles part, a freely named sheet part reached by
// an absolute target) gets its new sheet too, into another file, the first left as it was.
TEST_F(WorkbookExtend, APlainSheetIsWrittenInItsPartAndOtherProgramsWorkbooksExtend) {
  ASSERT_TRUE(makeWorkbookFile("make", dir() / "made.xlsx"));  // "Calculs" and "Notes"
  const auto before = packageParts(dir() / "made.xlsx");
  Workbook book = read(dir() / "made.xlsx");
  book.findSheet("Notes")->assign(2, 3, "41");
  std::string error;
  ASSERT_EQ(extendWorkbook(dir() / "made.xlsx", book, dir() / "made.xlsx", &error),
            Extension::Written)
      << error;
  const PartChanges changes = partChanges(before, packageParts(dir() / "made.xlsx"));
  EXPECT_EQ(changes.changed, (std::vector<std::string>{"xl/worksheets/sheet2.xml"}));
  EXPECT_TRUE(changes.added.empty());
  const QJsonObject notes = sheetOf(readWithOpenpyxl(dir() / "made.xlsx"), "Notes");
  EXPECT_EQ(cellOf(notes, "B2"), (QJsonArray{"s", "é à ü"}));
  EXPECT_EQ(cellOf(notes, "C2"), (QJsonArray{"n", 41}));

  // With a calculation chain, a formula written over would leave it naming a plain cell.
  {
    const fs::path chained = copyOf(dir() / "made.xlsx", "chained.xlsx");
    int code = 0;
    zip_t* zip = zip_open(chained.c_str(), 0, &code);
    const std::string chain = R"(<calcChain><c r="A2" i="1"/></calcChain>)";
    zip_file_add(zip, "xl/calcChain.xml", zip_source_buffer(zip, chain.data(), chain.size(), 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
    Workbook over = read(chained);
    over.findSheet("Calculs")->assign(2, 1, "Nom");
    EXPECT_EQ(extendWorkbook(chained, over, chained, &error), Extension::Refused);
    EXPECT_NE(error.find("la feuille « Calculs » perdrait une formule"), std::string::npos)
        << error;
    Workbook beside = read(chained);
    beside.findSheet("Calculs")->assign(2, 2, "24");
    EXPECT_EQ(extendWorkbook(chained, beside, chained, &error), Extension::Written) << error;
  }
  // Whatever hangs off a sheet by its relationships stays with the part's other content.
  {
    const fs::path related = copyOf(dir() / "made.xlsx", "related.xlsx");
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)";
    ASSERT_TRUE(replacePart(related, "xl/worksheets/_rels/sheet2.xml.rels", rels));
    Workbook over = read(related);
    over.findSheet("Notes")->assign(9, 9, "1");
    EXPECT_EQ(extendWorkbook(related, over, related, &error), Extension::Written) << error;
    EXPECT_EQ(packageParts(related)["xl/worksheets/_rels/sheet2.xml.rels"], rels);
    EXPECT_EQ(cellOf(sheetOf(readWithOpenpyxl(related), "Notes"), "I9"), (QJsonArray{"n", 1}));
  }

  ASSERT_TRUE(makeWorkbookFile("raw", dir() / "raw.xlsx"));
  const std::string raw = readBytes(dir() / "raw.xlsx");
  Workbook other = read(dir() / "raw.xlsx");
  other.addSheet("Patient", nullptr)->assign(1, 1, "Nom");
  ASSERT_EQ(extendWorkbook(dir() / "raw.xlsx", other, dir() / "extended.xlsx", &error),
            Extension::Written)
      << error;
  EXPECT_EQ(readBytes(dir() / "raw.xlsx"), raw);
  const QJsonObject extended = readWithOpenpyxl(dir() / "extended.xlsx");
  EXPECT_EQ(sheetNames(extended), (QStringList{"Résultats", "Patient"}));
  EXPECT_EQ(cellOf(sheetOf(extended, "Résultats"), "B1"), (QJsonArray{"n", 24}));
  EXPECT_EQ(cellOf(sheetOf(extended, "Patient"), "A1"), (QJsonArray{"s", "Nom"}));
}

// A workbook the exports wrote, saved again by LibreOffice without an edit: its sheet takes
// the next export, its views, page settings and every other part as they were.
TEST_F(WorkbookExtend, ALibreOfficeSavedWorkbookTakesTheExportIntoItsOwnSheet) {
  const fs::path file = copyOf(libreOfficeWorkbook(), "suivi.xlsx");
  const auto before = packageParts(file);
  const QJsonObject was = readWithOpenpyxl(file);
  Workbook book = read(file);
  Sheet* calculs = book.findSheet("Calculs");
  ASSERT_NE(calculs, nullptr);
  calculs->assign(1, 3, "13.75");
  calculs->assign(3, 3, "Droit");
  book.addSheet("Centres de pression", nullptr)->assign(1, 1, "X (mm)");
  std::string error;
  ASSERT_EQ(extendWorkbook(file, book, file, &error), Extension::Written) << error;

  const auto after = packageParts(file);
  const PartChanges changes = partChanges(before, after);
  EXPECT_EQ(changes.changed,
            (std::vector<std::string>{"[Content_Types].xml", "xl/_rels/workbook.xml.rels",
                                      "xl/workbook.xml", "xl/worksheets/sheet2.xml"}));
  EXPECT_EQ(changes.added, std::vector<std::string>{"xl/worksheets/sheet4.xml"});
  // The sheet's own settings stay as LibreOffice wrote them.
  const std::string& old = before.at("xl/worksheets/sheet2.xml");
  const std::string& now = after.at("xl/worksheets/sheet2.xml");
  for (const char* kept : {"<sheetViews>", "<pageSetup ", "<headerFooter ", "<printOptions "}) {
    const size_t at = old.find(kept);
    ASSERT_NE(at, std::string::npos) << kept;
    EXPECT_NE(now.find(old.substr(at, old.find('>', at) - at)), std::string::npos) << kept;
  }
  const QJsonObject read = readWithOpenpyxl(file);
  EXPECT_EQ(sheetNames(read), (QStringList{"Patient", "Calculs", "Suivi", "Centres de pression"}));
  for (const char* name : {"Patient", "Suivi"}) EXPECT_EQ(sheetOf(read, name), sheetOf(was, name));
  const QJsonObject sheet = sheetOf(read, "Calculs");
  EXPECT_EQ(cellOf(sheet, "A1"), (QJsonArray{"s", "Surface (mm²)"}));
  EXPECT_EQ(cellOf(sheet, "B2"), (QJsonArray{"n", 3.25}));
  EXPECT_EQ(cellOf(sheet, "C1"), (QJsonArray{"n", 13.75}));
  EXPECT_EQ(cellOf(sheet, "C3"), (QJsonArray{"s", "Droit"}));
  EXPECT_NEAR(sheet["widths"].toObject()["A"].toDouble(), 25, 1);
  // And the same again: the extended file extends.
  Workbook again = this->read(file);
  again.findSheet("Calculs")->assign(1, 4, "1");
  EXPECT_EQ(extendWorkbook(file, again, file, &error), Extension::Written) << error;
}

// What the cells and columns of a sheet hold is judged by what it means: an attribute at
// its default value is no loss, a real format or kind of value is, said in words.
TEST_F(WorkbookExtend, LossInASheetIsJudgedByMeaning) {
  const struct {
    const char* from;
    const char* to;
    const char* why;  // nullptr: written
  } cases[] = {
      {"", "", nullptr},
      {R"(<row r="2" customFormat="false" ht="15" hidden="false")",
       R"(<row r="2" customFormat="false" ht="15" hidden="true")", "des lignes masquées"},
      {R"(<row r="2" customFormat="false" ht="15" hidden="false" customHeight="false")",
       R"(<row r="2" customFormat="false" ht="30" hidden="false" customHeight="true")",
       "des hauteurs de lignes choisies"},
      {R"(<row r="2" customFormat="false" ht="15" hidden="false" customHeight="false" outlineLevel="0")",
       R"(<row r="2" customFormat="false" ht="15" hidden="false" customHeight="false" outlineLevel="1")",
       "des lignes ou des colonnes groupées"},
      {R"(hidden="false" outlineLevel="0" max="1")", R"(hidden="true" outlineLevel="0" max="1")",
       "des colonnes masquées"},
      {R"(<c r="B2" s="0" t="n">)", R"(<c r="B2" s="1" t="n">)", "des dates"},
      {R"(<c r="B2" s="0" t="n"><v>3.25</v>)", R"(<c r="B2" s="0" t="b"><v>1</v>)",
       "des valeurs vrai/faux"},
      {R"(<c r="B2" s="0" t="n"><v>3.25</v>)", R"(<c r="B2" s="0" t="e"><v>#DIV/0!</v>)",
       "des valeurs d'erreur"},
      {R"(<c r="B2" s="0" t="n"><v>3.25</v>)",
       R"(<c r="B2" s="0" t="n"><f t="shared" ref="B2:B3" si="0">A1</f><v>3.25</v>)",
       "des formules partagées"},
      {R"(<c r="B2" s="0" t="n"><v>3.25</v>)",
       R"(<c r="B2" s="0" t="inlineStr"><is><r><rPr><b/></rPr><t>gras</t></r></is>)",
       "des textes mis en forme"},
      {R"(<c r="B2" s="0" t="n"><v>3.25</v>)", R"(<c r="B2" s="0" t="n"><v>3.25</v><extLst/>)",
       "un contenu de cellules que ce programme ne sait pas garder"},
  };
  const std::string sheet = packageParts(libreOfficeWorkbook()).at("xl/worksheets/sheet2.xml");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    std::string changed = sheet;
    const size_t at = changed.find(c.from);
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, std::string(c.from).size(), c.to);
    const fs::path file = dir() / "lo.xlsx";
    fs::remove(file);
    fs::copy_file(libreOfficeWorkbook(), file);
    ASSERT_TRUE(replacePart(file, "xl/worksheets/sheet2.xml", changed));
    const std::string bytes = readBytes(file);
    Workbook book = read(file);
    book.findSheet("Calculs")->assign(1, 3, "1");
    std::string error;
    const Extension result = extendWorkbook(file, book, file, &error);
    if (!c.why) {
      EXPECT_EQ(result, Extension::Written) << error;
      continue;
    }
    EXPECT_EQ(result, Extension::Refused);
    EXPECT_EQ(error, std::string("la feuille « Calculs » porte ") + c.why + " qu'elle perdrait");
    EXPECT_EQ(readBytes(file), bytes);
  }
}

// What a workbook that cannot be extended leaves to a file of its own: the export's sheets
// alone, never copies of the user's.
TEST_F(WorkbookExtend, TheExportedSheetsAloneAreTakenApart) {
  const Workbook original = read(practiceWorkbook());
  Workbook book = read(practiceWorkbook());
  book.findSheet("Patient")->assign(1, 3, "MARTIN");
  book.addSheet("Calculs", nullptr)->assign(1, 1, "Nom");
  const Workbook own = exportedSheets(original, book);
  ASSERT_EQ(own.sheetCount(), 2);
  EXPECT_EQ(own.sheet(0), book.sheet(1));
  EXPECT_EQ(own.sheet(1).name(), "Calculs");
}

// A workbook reached through a link is extended where it lies and the link kept; a file of
// the user's named as a working file would be stays; no working file is left.
TEST_F(WorkbookExtend, TheFileALinkNamesIsExtendedAndNoOtherFileTouched) {
  fs::create_directory(dir() / "real");
  const fs::path real = copyOf(libreOfficeWorkbook(), "real/suivi.xlsx");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const fs::path link = dir() / "suivi.xlsx";
  fs::create_symlink("real/suivi.xlsx", link);
  for (const char* name : {"~suivi.xlsx.tmp", "~suivi.xlsx.sheets"}) {
    writeBytes(dir() / name, "à moi");
    writeBytes(dir() / "real" / name, "à moi");
  }
  Workbook book = read(link);
  book.addSheet("Calculs FFT", nullptr)->assign(1, 1, "Fréquence");
  std::string error;
  ASSERT_EQ(extendWorkbook(link, book, link, &error), Extension::Written) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(sheetNames(readWithOpenpyxl(real)).last(), "Calculs FFT");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Each folder: the workbook or its link, the user's two files, and the folder "real".
  for (const auto& [folder, count] : {std::pair{dir(), 4}, std::pair{dir() / "real", 3}}) {
    EXPECT_EQ(readBytes(folder / "~suivi.xlsx.tmp"), "à moi");
    EXPECT_EQ(readBytes(folder / "~suivi.xlsx.sheets"), "à moi");
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      (void)entry;
      ++entries;
    }
    EXPECT_EQ(entries, count) << folder << ": no working file left";
  }
}

// Sheet numbers are bounded before one is counted from them.
TEST_F(WorkbookExtend, SheetNumbersAtTheirBoundAreRefused) {
  const std::string book = packageParts(libreOfficeWorkbook()).at("xl/workbook.xml");
  const struct {
    const char* id;
    const char* why;
  } cases[] = {
      {"9223372036854775807", "une de ses feuilles porte un numéro hors des bornes du format"},
      {"4294967295", "les numéros de ses feuilles sont au bout de ce que le format permet"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    std::string changed = book;
    const std::string from = R"(sheetId="3")";
    changed.replace(changed.find(from), from.size(), std::string("sheetId=\"") + c.id + "\"");
    const fs::path file = dir() / "ids.xlsx";
    fs::remove(file);
    fs::copy_file(libreOfficeWorkbook(), file);
    ASSERT_TRUE(replacePart(file, "xl/workbook.xml", changed));
    Workbook edited = read(file);
    edited.addSheet("Calculs FFT", nullptr)->assign(1, 1, "1");
    std::string error;
    EXPECT_EQ(extendWorkbook(file, edited, file, &error), Extension::Refused);
    EXPECT_EQ(error, c.why);
  }
}

}  // namespace
}  // namespace platform::workbook
