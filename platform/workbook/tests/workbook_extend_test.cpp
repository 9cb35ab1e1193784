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
      {"Suivi", nullptr, "la feuille « Suivi » porte des volets figés"},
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
  // Whatever hangs off a sheet by its relationships would be lost with its part.
  {
    const fs::path related = copyOf(dir() / "made.xlsx", "related.xlsx");
    int code = 0;
    zip_t* zip = zip_open(related.c_str(), 0, &code);
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)";
    zip_file_add(zip, "xl/worksheets/_rels/sheet2.xml.rels",
                 zip_source_buffer(zip, rels.data(), rels.size(), 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
    Workbook over = read(related);
    over.findSheet("Notes")->assign(9, 9, "1");
    EXPECT_EQ(extendWorkbook(related, over, related, &error), Extension::Refused);
    EXPECT_NE(error.find("la feuille « Notes » porte des objets"), std::string::npos) << error;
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

}  // namespace
}  // namespace platform::workbook
