// The figures of the posture comparison: values, derived values and Romberg quotients.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "forms/post_comp_values.h"

namespace vardbox {
namespace {

// A sequence of 100 images at 10 Hz whose statistics are `scale` times a fixed set.
TPostCompSide Side(float scale) {
  TPostCompSide side;
  side.Images = 100;
  side.Frequency = 10;
  // Each statistic gets its own number, the index plus one times the scale, so a row that reads
  // the wrong slot shows a wrong figure.
  for (int i = 0; i < kPostResultCount; ++i) side.Result.Value[i] = scale * float(i + 1);
  return side;
}

// Finds a row by the name of its edit, so the tests do not depend on the order of the table. An
// unknown name fails the test and returns 0, which keeps the caller's index valid.
int Row(const std::string& edit) {
  for (int i = 0; i < kPostCompRowCount; ++i) {
    if (edit == kPostCompRows[i].Edit) return i;
  }
  ADD_FAILURE() << edit;
  return 0;
}

TEST(PostCompValues, RowsTakeTheirStatistics) {
  const auto lines = PostCompLines(Side(1), Side(2));
  struct Case {
    const char* edit;
    const char* first;
  };
  const Case cases[] = {
      {"edLong", "1.00"},        {"EdSurf", "2.00"},      {"edRectArea", "16.00"},
      {"edRMSArea", "17.00"},    {"edEnvArea", "18.00"},  {"edX0", "14.00"},
      {"edY0", "15.00"},         {"edXAvg", "12.00"},     {"edYAvg", "13.00"},
      {"edVMoy", "3.00"},        {"edLatVitMoy", "4.00"}, {"edAntVitMoy", "8.00"},
      {"edLatType", "6.00"},     {"edAntType", "10.00"},
      {"edLengthTime", "0.10"},  // 1 over 100 images at 10 Hz
      {"edLES", "0.06"},         // 1 / 18
      {"edLS", "0.50"},          // 1 / 2
  };
  for (const Case& c : cases) EXPECT_EQ(lines[Row(c.edit)].First, c.first) << c.edit;
  // The quotient is the first value as a percentage of the second: 100 x 1 / 2.
  EXPECT_EQ(lines[Row("edLong")].Quotient, "50.00");
  EXPECT_TRUE(lines[Row("edX0")].Quotient.empty()) << "no quotient on that row";
}

TEST(PostCompValues, TwoIdenticalSequencesGiveOneHundredInEveryQuotient) {
  // The derived rows must reach 100 as well, since both sides go through the same divisions. Rows
  // without a quotient are left out because their text is empty.
  const auto lines = PostCompLines(Side(1.37f), Side(1.37f));
  for (int i = 0; i < kPostCompRowCount; ++i) {
    if (kPostCompRows[i].Quotient != nullptr) {
      EXPECT_EQ(lines[i].Quotient, "100.00") << kPostCompRows[i].Quotient;
    }
  }
}

TEST(PostCompValues, AZeroEnvelopeAreaInTheSecondShowsHashWhereItDivides) {
  TPostCompSide second = Side(1);
  // The area itself is still a number and shows as 0.00; only where it is the divisor does "#"
  // appear, and a quotient built on such a value is "#" too.
  second.Result.Value[kResSectorArea] = 0;
  const auto lines = PostCompLines(Side(1), second);
  EXPECT_EQ(lines[Row("edLES")].Second, "#");
  EXPECT_EQ(lines[Row("edLES")].Quotient, "#") << "edRLSE";
  EXPECT_EQ(lines[Row("edEnvArea")].Quotient, "#") << "edREnvArea";
  EXPECT_EQ(lines[Row("edEnvArea")].Second, "0.00");
  EXPECT_EQ(lines[Row("edLES")].First, "0.06");
  for (const char* edit : {"edLong", "EdSurf", "edRectArea", "edRMSArea", "edLengthTime", "edLS"}) {
    EXPECT_EQ(lines[Row(edit)].Quotient, "100.00") << edit;
  }
}

TEST(PostCompValues, ZeroDenominatorsShowHash) {
  TPostCompSide first = Side(1);
  // The duration is images over frequency, so without a frequency there is no time to divide the
  // length by. Zero images, further down, end the same way.
  first.Frequency = 0;
  first.Result.Value[kResEllipseArea] = 0;
  const auto lines = PostCompLines(first, Side(1));
  EXPECT_EQ(lines[Row("edLengthTime")].First, "#") << "no frequency";
  EXPECT_EQ(lines[Row("edLengthTime")].Quotient, "#");
  EXPECT_EQ(lines[Row("edLS")].First, "#");
  EXPECT_EQ(lines[Row("edLS")].Quotient, "#");
  // Only the divisor matters: 100 x 0 / 2 is 0.00.
  EXPECT_EQ(lines[Row("EdSurf")].Quotient, "0.00") << "a zero numerator is a number";
  TPostCompSide noImages = Side(1);
  noImages.Images = 0;
  EXPECT_EQ(PostCompLines(noImages, Side(1))[Row("edLengthTime")].First, "#");
}

TEST(PostCompValues, NumbersTakeAPointWhateverTheLocale) {
  // Copied into a string because the next setlocale call may overwrite the text this pointer leads
  // to.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) GTEST_SKIP() << "no French locale";
  const auto lines = PostCompLines(Side(1.5f), Side(1));
  // The locale belongs to the whole process, so it is put back before any check.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(lines[Row("edLong")].First, "1.50");
  EXPECT_EQ(lines[Row("edLong")].Quotient, "150.00");
  EXPECT_EQ(lines[Row("edVMoy")].First, "4.50");
}

}  // namespace
}  // namespace vardbox
