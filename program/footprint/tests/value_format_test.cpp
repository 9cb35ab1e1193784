// Values in the library's number formats: only a single fixed-point conversion is run,
// and a format keeps its verdict however often it is used.
#include <gtest/gtest.h>

#include "footprint/value_format.h"

namespace vard99::testing {
namespace {

TEST(ValueFormat, OnlyAFixedPointConversionRunsEveryTime) {
  const struct {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"%5.0f", 70.4, "   70"},  {"%.2f", 1.005, "1.00"},   {"%3.1f", 2.25, "2.2"},
      {"%f", 1.5, "1.500000"},   {"%s", 3.5, "3.5"},        {"%5.0f%n", 7, "7"},
      {"%5.0f %s", 7, "7"},      {"", 12.5, "12.5"},        {"%123.0f", 4, "4"},
  };
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.format) + " round " + std::to_string(round));
      EXPECT_EQ(FormatValue(c.format, c.value), c.text);
    }
  }
}

}  // namespace
}  // namespace vard99::testing
