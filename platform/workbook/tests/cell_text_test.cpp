// A text becomes a number only when the whole of it reads as one.
#include <gtest/gtest.h>

#include <optional>

#include "platform/tests/french_numbers.h"
#include "platform/workbook/cell_text.h"

namespace platform::workbook {
namespace {

struct Case {
  const char* text;
  // Empty when the text must stay a text, which the comparison of optionals keeps apart from the
  // number 0.
  std::optional<double> number;
};

TEST(CellText, TextsThatReadWhollyAsNumbersBecomeNumbers) {
  const Case cases[] = {
      {"42", 42},         {"-3.25", -3.25},   {"0", 0},           {"0.5", 0.5},
      {" 5.0", 5},        {"+7", 7},          {"1e3", 1000},      {".5", 0.5},
      {"24", 24},         {"0612345678", {}}, {"01000", {}},      {"12/03/2020", {}},
      {"#", {}},          {"", {}},           {"12 mm", {}},      {"1.2.3", {}},
      {"-", {}},          {"nan", {}},        {"inf", {}},        {"1e", {}},
      {"42,5", {}},  // a comma is no separator under the C locale
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(numberFromText(c.text), c.number);
  }
}

TEST(CellText, TheSystemSeparatorAndThePointBothRead) {
  platform::testing::FrenchNumbers french;
  // The locale may not be installed on the machine running the tests, so its absence skips the
  // test instead of failing it.
  if (!french.ok()) GTEST_SKIP() << "no French locale";
  EXPECT_EQ(numberFromText("42,5"), 42.5);
  EXPECT_EQ(numberFromText("42.5"), 42.5);
  EXPECT_EQ(numberFromText("0,25"), 0.25);
  // The comma is taken as the one separator, then ".3" is left over and the whole text is refused.
  EXPECT_EQ(numberFromText("1,2.3"), std::nullopt);
}

TEST(CellText, CellNamesGoBothWays) {
  const struct {
    int row, column;
    const char* name;
  } cases[] = {{1, 1, "A1"}, {18, 2, "B18"}, {3, 26, "Z3"}, {4, 27, "AA4"}, {9, 702, "ZZ9"},
               {1, 703, "AAA1"}};
  // The names sit where the letters change length: 26 is Z and 27 AA, 702 (26 * 26 + 26) is ZZ and
  // 703 AAA.
  for (const auto& c : cases) {
    EXPECT_EQ(cellName(c.row, c.column), c.name);
    int row = 0, column = 0;
    ASSERT_TRUE(parseCellName(c.name, &row, &column)) << c.name;
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(column, c.column);
  }
  int row = 0, column = 0;
  // In turn: nothing, no row, no column, row 0, a lower-case letter, and a letter after the
  // digits.
  for (const char* bad : {"", "A", "1", "A0", "a1", "A1B"})
    EXPECT_FALSE(parseCellName(bad, &row, &column)) << bad;
}

}  // namespace
}  // namespace platform::workbook
