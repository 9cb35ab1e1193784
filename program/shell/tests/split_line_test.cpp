// The split line's percentage as the drawings pass it to the library.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <utility>

#include "shell/split_line.h"
#include "platform/tests/qt_test_app.h"

namespace vard99::testing {
namespace {

// Puts texts into the height label and checks the number ShownPercent reads back from it. Leading
// blanks, decimals and exponents are accepted, so "1e2" gives 100, while an empty or non-numeric
// text gives 0.
TEST(SplitLine, ThePercentageShownIsReadWholeOrNot) {
  platform::testing::qtApp();
  QWidget drawing, line;
  QLabel height;
  const SplitLine split{&drawing, &line, &height};
  const std::pair<const char*, float> cases[] = {{"50", 50},      {"25", 25},   {"0", 0}, {" 7", 7},
                                                 {"12.5", 12.5f}, {"1e2", 100}, {"", 0},  {"x", 0}};
  for (const auto& [text, percent] : cases) {
    height.setText(QString::fromLatin1(text));
    EXPECT_FLOAT_EQ(split.ShownPercent(), percent) << "'" << text << "'";
  }
}

}  // namespace
}  // namespace vard99::testing
