// Sheets in memory: paste, assign, the empty-cell scans and the sheet names.
#include <gtest/gtest.h>

#include "platform/workbook/workbook.h"

namespace platform::workbook {
namespace {

TEST(Sheet, PasteSpreadsTabsAndCarriageReturnsFromTheTargetCell) {
  Sheet sheet("Calculs");
  // The target is B18. "Surface" and 12.5 fill B18 and C18; the first carriage return goes back to
  // column 2, not column 1, so the empty piece falls on B19, "x" on C19 and "0612" on D19; "3"
  // lands on B20.
  sheet.paste(18, 2, "Surface\t12.5\r\tx\t0612\r\n3");
  EXPECT_EQ(sheet.cell(18, 2).text, "Surface");
  EXPECT_EQ(sheet.cell(18, 3).kind, Cell::Kind::Number);
  EXPECT_EQ(sheet.cell(18, 3).number, 12.5);
  EXPECT_TRUE(sheet.cell(19, 2).empty());
  EXPECT_EQ(sheet.cell(19, 3).text, "x");
  EXPECT_EQ(sheet.cell(19, 4).kind, Cell::Kind::Text);  // leading zero: a telephone number
  EXPECT_EQ(sheet.cell(19, 4).text, "0612");
  EXPECT_EQ(sheet.cell(20, 2).number, 3);  // the line feed after a CR adds no row
  // B18, C18, C19, D19 and B20; the empty piece on B19 is not stored.
  EXPECT_EQ(sheet.cells().size(), 5u);
}

TEST(Sheet, AnEmptyPiecePastedEmptiesItsCell) {
  Sheet sheet("Patient");
  sheet.assign(1, 2, "old");
  sheet.assign(2, 2, "kept");
  // Row 1 has two pieces, the second empty, so B1 loses "old". Row 2 has a single piece, so B2 is
  // outside the paste and keeps its text.
  sheet.paste(1, 1, "Nom\t\rx");
  EXPECT_TRUE(sheet.cell(1, 2).empty());
  EXPECT_EQ(sheet.cell(2, 2).text, "kept");
  EXPECT_EQ(sheet.cell(2, 1).text, "x");
}

TEST(Sheet, ScansCountFilledCellsAndFindEmptyRuns) {
  Sheet sheet("Calculs");
  // A1, B1, C1 and E1 are filled and D1 is empty. A run of one therefore starts at 4, but a run of
  // two must pass E1 and starts at 6.
  sheet.paste(1, 1, "Nom\tA\tB\t\tD");
  EXPECT_EQ(sheet.filledBeforeEmpty(1), 3);
  EXPECT_EQ(sheet.filledBeforeEmpty(2), 0);
  EXPECT_EQ(sheet.firstEmptyRun(1, 1), 4);
  EXPECT_EQ(sheet.firstEmptyRun(1, 2), 6);
  EXPECT_EQ(sheet.firstEmptyRun(2, 3), 1);
  // A formula whose last value is an empty text counts as empty, as its shown value does.
  Cell blank;
  blank.kind = Cell::Kind::Formula;
  blank.formula = "\"\"";
  // Without this flag the value shown would be the number 0, as "0"; column 6 would count as
  // filled and the run of two would start at 7.
  blank.formulaGivesText = true;
  sheet.setCell(1, 6, blank);
  EXPECT_EQ(sheet.firstEmptyRun(1, 2), 6);
}

TEST(Workbook, RefusesNamesASpreadsheetRefuses) {
  Workbook book;
  ASSERT_NE(book.addSheet("Calculs", nullptr), nullptr);
  // "CALCULS" clashes with the sheet added above despite its case, and the last name is 32
  // characters long, one over the limit.
  const char* refused[] = {"", "a[b", "a]b", "a:b", "a*b", "a?b", "a/b", "a\\b", "'quoted'",
                           "CALCULS", "12345678901234567890123456789012"};
  for (const char* name : refused) {
    std::string error;
    EXPECT_EQ(book.addSheet(name, &error), nullptr) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  // 31 characters, counted as characters rather than bytes, are allowed.
  EXPECT_NE(book.addSheet("Données capteurs éééééééééééééé", nullptr), nullptr);
  // Just "Calculs" and the 31-character name: a refusal adds no sheet.
  EXPECT_EQ(book.sheetCount(), 2);
}

TEST(Workbook, SheetNamedFindsOrAddsLastAndSearchesEverySheet) {
  Workbook book;
  for (int i = 1; i <= 300; ++i) book.addSheet("S" + std::to_string(i), nullptr);
  Sheet* far = book.sheetNamed("S290", nullptr);
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far, &book.sheet(289));
  EXPECT_EQ(book.sheetCount(), 300);

  Sheet* added = book.sheetNamed("Calculs", nullptr);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(&book.sheet(300), added);
  // The second call finds the sheet the first one added, so it returns the same pointer and the
  // count does not grow.
  EXPECT_EQ(book.sheetNamed("Calculs", nullptr), added);
  std::string error;
  EXPECT_EQ(book.sheetNamed("Calculs?", &error), nullptr);
  EXPECT_EQ(book.sheetCount(), 301);
}

TEST(Workbook, RenameKeepsTheRules) {
  Workbook book;
  book.addSheet("Feuil1", nullptr);
  book.addSheet("Feuil2", nullptr);
  // Changing the case alone works because the renamed sheet is left out of the comparison with the
  // names in use.
  EXPECT_TRUE(book.renameSheet(0, "feuil1", nullptr));
  EXPECT_FALSE(book.renameSheet(0, "Feuil2", nullptr));
  EXPECT_TRUE(book.renameSheet(1, "Patient", nullptr));
  EXPECT_EQ(book.sheet(1).name(), "Patient");
}

}  // namespace
}  // namespace platform::workbook
