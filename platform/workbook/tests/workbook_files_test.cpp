// .xlsx files written here read the same in openpyxl, and files of other programs read here.
#include <gtest/gtest.h>

#include "platform/tests/temp_folder_test.h"
#include "platform/workbook/tests/openpyxl_reader.h"
#include "platform/workbook/workbook_files.h"

namespace platform::workbook {
namespace {

using platform::testing::TempFolderTest;
using namespace platform::workbook::testing;

class WorkbookFiles : public TempFolderTest {};

TEST_F(WorkbookFiles, WrittenCellsKeepTheirTypeSheetOrderAndWidths) {
  Workbook book;
  Sheet* patient = book.addSheet("Patient", nullptr);
  Sheet* calculs = book.addSheet("Calculs", nullptr);
  // Row 1 holds a name and row 2 a telephone number, whose leading zero must keep it a text; as a
  // number it would come back as 612345678. Only 42.5, in row 3, becomes a number.
  patient->paste(1, 1, "Nom\tDUPONT\rTéléphone Fixe\t0612345678\rPointure\t42.5");
  // Starting at row 18, the pieces fill A18 and B18, then two empty pieces fall on row 19, then
  // A20 and B20. The lone "#" is no number and stays a text.
  calculs->paste(18, 1, "Poussée (%)\t24\r\t\rL/S (1/mm)\t#");
  calculs->setColumnWidth(1, 25);
  // Built by hand because paste() and assign() make numbers and texts, not formulas.
  // formulaGivesText stays false, so the last value is taken from number: 24 in B18, doubled, is
  // 48.
  Cell formula;
  formula.kind = Cell::Kind::Formula;
  formula.formula = "B18*2";
  formula.number = 48;
  calculs->setCell(21, 2, formula);
  std::string error;
  ASSERT_TRUE(writeWorkbook(dir() / "out.xlsx", book, &error)) << error;

  const QJsonObject read = readWithOpenpyxl(dir() / "out.xlsx");
  EXPECT_EQ(sheetNames(read), (QStringList{"Patient", "Calculs"}));
  const QJsonObject p = sheetOf(read, "Patient");
  EXPECT_EQ(cellOf(p, "B1"), (QJsonArray{"s", "DUPONT"}));
  EXPECT_EQ(cellOf(p, "A2"), (QJsonArray{"s", "Téléphone Fixe"}));
  EXPECT_EQ(cellOf(p, "B2"), (QJsonArray{"s", "0612345678"}));
  EXPECT_EQ(cellOf(p, "B3"), (QJsonArray{"n", 42.5}));
  const QJsonObject c = sheetOf(read, "Calculs");
  EXPECT_EQ(cellOf(c, "B18"), (QJsonArray{"n", 24}));
  // The empty piece pasted on A19 erased the cell from the sheet, so there is nothing for the
  // writer to put there.
  EXPECT_TRUE(cellOf(c, "A19").isEmpty());
  EXPECT_EQ(cellOf(c, "B20"), (QJsonArray{"s", "#"}));
  // The model keeps the formula without its "=", while openpyxl reports it with one.
  EXPECT_EQ(cellOf(c, "B21"), (QJsonArray{"f", "=B18*2"}));
  EXPECT_EQ(c["v"].toObject()["B21"].toDouble(), 48);
  EXPECT_TRUE(cellOf(c, "A1").isEmpty());
  // With digits 7 pixels wide and 5 pixels of padding, the stored width is (25 * 7 + 5) / 7 =
  // 25.714.
  EXPECT_NEAR(c["widths"].toObject()["A"].toDouble(), 25.71, 0.01);  // 25 plus the padding
}

TEST_F(WorkbookFiles, ReadsWhatOpenpyxlWrote) {
  ASSERT_TRUE(makeWorkbookFile("make", dir() / "in.xlsx"));
  Workbook book;
  std::string error;
  ASSERT_TRUE(readWorkbook(dir() / "in.xlsx", &book, &error)) << error;
  // Asserted rather than expected: sheet() throws for an index past the last sheet, which would
  // hide the real failure.
  ASSERT_EQ(book.sheetCount(), 2);
  EXPECT_EQ(book.sheet(0).name(), "Calculs");
  EXPECT_EQ(book.sheet(1).name(), "Notes");
  const Sheet& s = book.sheet(0);
  EXPECT_EQ(s.cell(1, 1).text, "Surface (mm²)");
  EXPECT_EQ(s.cell(1, 2).kind, Cell::Kind::Number);
  EXPECT_EQ(s.cell(1, 2).number, 12.5);
  EXPECT_EQ(s.cell(1, 3).kind, Cell::Kind::Text);
  EXPECT_EQ(s.cell(1, 3).text, "0612345678");
  EXPECT_EQ(s.cell(2, 1).kind, Cell::Kind::Formula);
  EXPECT_EQ(s.cell(2, 1).formula, "B1*2");
  // The tolerance of 0.8 accepts the width with or without the 0.71 of padding.
  EXPECT_NEAR(s.columnWidth(1), 25, 0.8);
  EXPECT_EQ(book.sheet(1).cell(2, 2).text, "é à ü");
}

TEST_F(WorkbookFiles, InlineTextsAndFormulaValuesSurviveAReadAndAWrite) {
  ASSERT_TRUE(makeWorkbookFile("raw", dir() / "raw.xlsx"));
  Workbook book;
  std::string error;
  ASSERT_TRUE(readWorkbook(dir() / "raw.xlsx", &book, &error)) << error;
  ASSERT_EQ(book.sheetCount(), 1);
  Sheet& s = book.sheet(0);
  EXPECT_EQ(s.name(), "Résultats");
  EXPECT_EQ(s.cell(1, 1).text, "Poussée");
  EXPECT_EQ(s.cell(1, 3).number, 1);  // a boolean reads as its number
  EXPECT_EQ(s.cell(2, 1).formula, "B1*2");
  EXPECT_EQ(s.cell(2, 1).number, 48);
  EXPECT_EQ(s.cell(2, 2).valueText(), "ab");
  EXPECT_EQ(s.columnWidth(1), 25);

  // One added cell makes this a change to the sheet read above. The checks that follow look for it
  // in D1 and for the untouched cells beside it.
  s.assign(1, 4, "ajout");
  // Written over the file it was read from, so the formula values and the width found below have
  // gone through the Workbook and back.
  ASSERT_TRUE(writeWorkbook(dir() / "raw.xlsx", book, &error)) << error;
  const QJsonObject sheet = sheetOf(readWithOpenpyxl(dir() / "raw.xlsx"), "Résultats");
  EXPECT_EQ(cellOf(sheet, "A2"), (QJsonArray{"f", "=B1*2"}));
  EXPECT_EQ(sheet["v"].toObject()["A2"].toDouble(), 48);
  EXPECT_EQ(sheet["v"].toObject()["B2"].toString(), "ab");
  EXPECT_EQ(cellOf(sheet, "B1"), (QJsonArray{"n", 24}));
  EXPECT_EQ(cellOf(sheet, "D1"), (QJsonArray{"s", "ajout"}));
  EXPECT_NEAR(sheet["widths"].toObject()["A"].toDouble(), 25.71, 0.01);
}

// Dates written as ISO 8601 texts read as the day numbers a spreadsheet keeps for them;
// a text cell stays the text it holds, however much it looks like a date.
TEST_F(WorkbookFiles, IsoDateCellsReadAsDatesAndTextCellsStayTexts) {
  ASSERT_TRUE(makeWorkbookFile("isodates", dir() / "dates.xlsx"));
  Workbook book;
  std::string error;
  ASSERT_TRUE(readWorkbook(dir() / "dates.xlsx", &book, &error)) << error;
  const Sheet& s = book.sheet(0);
  EXPECT_EQ(s.cell(1, 1).kind, Cell::Kind::Number);
  EXPECT_EQ(s.cell(1, 1).number, 45366);  // 15/03/2024
  // The time is a fraction of the day: 0.75 is 18:00. Both 45366.75 and the whole day numbers are
  // exact in a double, so they can be compared without a tolerance.
  EXPECT_EQ(s.cell(1, 2).number, 45366.75);
  // Counting 01/01/1900 as day 1, January and February give 31 + 28 days, and 1 March would be day
  // 60; the extra 29/02/1900 moves it to 61.
  EXPECT_EQ(s.cell(1, 3).number, 61);  // 01/03/1900, past the spreadsheets' 29/02/1900
  EXPECT_EQ(s.cell(1, 4).kind, Cell::Kind::Text);
  EXPECT_EQ(s.cell(1, 4).text, "2024-02-30") << "no such day, kept as typed";
  EXPECT_EQ(s.cell(1, 5).kind, Cell::Kind::Text);
  EXPECT_EQ(s.cell(1, 5).text, "2024-03-15") << "a text, not a date cell";
}

TEST_F(WorkbookFiles, AMissingOrForeignFileIsRefusedAndLeavesTheWorkbook) {
  Workbook book;
  book.addSheet("Kept", nullptr);
  std::string error;
  EXPECT_FALSE(readWorkbook(dir() / "missing.xlsx", &book, &error));
  EXPECT_FALSE(error.empty());
  // The space after \xE0 ends the escape. A hexadecimal digit in its place would be read as part
  // of it.
  writeBytes(dir() / "old.xls", "\xD0\xCF\x11\xE0 not a zip");
  // Without this, the reason left by the missing file would satisfy the check on the second
  // refusal.
  error.clear();
  EXPECT_FALSE(readWorkbook(dir() / "old.xls", &book, &error));
  EXPECT_FALSE(error.empty());
  // The same workbook went through both refused reads, so a reader that emptied it or added sheets
  // before finding the file unusable would be caught here.
  ASSERT_EQ(book.sheetCount(), 1);
  EXPECT_EQ(book.sheet(0).name(), "Kept");
}

TEST_F(WorkbookFiles, AnUnwritableFolderFailsWithAReason) {
  Workbook book;
  book.addSheet("Patient", nullptr)->assign(1, 1, "Nom");
  std::string error;
  // The parent folder does not exist, so the write has to fail rather than create it.
  EXPECT_FALSE(writeWorkbook(dir() / "no-such-folder" / "out.xlsx", book, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform::workbook
