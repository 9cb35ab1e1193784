// The numbers of the library's log and traces: the shortest text of the single, with
// the system's separator.
#include "settings/settings_text.h"

#include <gtest/gtest.h>

#include "settings/tests/scoped_locale.h"

namespace vardbox {
namespace {

using testing::ScopedLocale;

struct DecimalCase {
  float value;
  const char* point;  // the text under a locale whose separator is '.'
};
// Shortest form of the single itself: 0.1f reads "0.1", not the 0.100000001 of its double.
constexpr DecimalCase kDecimals[] = {
    {0.1f, "0.1"}, {1.5f, "1.5"}, {-2.25f, "-2.25"}, {100.0f, "100"}, {0.0f, "0"}, {1e-7f, "1e-07"}};

TEST(SystemDecimal, WritesTheShortestTextOfTheSingle) {
  ScopedLocale locale("C");
  for (const DecimalCase& c : kDecimals) EXPECT_EQ(SystemDecimal(c.value), c.point) << c.point;
}

TEST(SystemDecimal, TakesTheSystemsSeparator) {
  ScopedLocale locale(testing::kFrenchLocale);
  if (!locale.available()) GTEST_SKIP() << "no French locale";
  EXPECT_EQ(SystemDecimal(1.5f), "1,5");
  EXPECT_EQ(SystemDecimal(-0.125f), "-0,125");
  EXPECT_EQ(SystemDecimal(3.0f), "3");
}

}  // namespace
}  // namespace vardbox
