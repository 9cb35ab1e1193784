// The deviation curves of the live balance display: scrolling, alarms, limits moved
// with the mouse, value-axis labels.
#include <gtest/gtest.h>

#include <vector>

#include "numeric/deviation_curve.h"

namespace vardbox {
namespace {

// The oldest value drops out as the new one enters, so the length stays fixed; an empty curve
// therefore stays empty.
TEST(DeviationCurve, ANewValueScrollsInAtTheEnd) {
  std::vector<float> values{1, 2, 3};
  ScrollIn(values, 9);
  EXPECT_EQ(values, (std::vector<float>{2, 3, 9}));
  std::vector<float> none;
  ScrollIn(none, 9);
  EXPECT_TRUE(none.empty());
}

// A limit of 0 means that side has none, and the lower limit is stored as a positive distance
// below zero: {1, 2} allows values from -2 to 1, both ends included.
TEST(DeviationCurve, AlarmOnlyBeyondALimitInForce) {
  struct Case {
    const char* what;
    TDeviationLimits limits;
    float value;
    bool alarm;
  };
  const Case cases[] = {
      {"equal to the upper limit", {1, 1}, 1.0f, false},
      {"just above it", {1, 1}, 1.0001f, true},
      {"equal to minus the lower limit", {1, 2}, -2.0f, false},
      {"just below it", {1, 2}, -2.0001f, true},
      {"no upper limit", {0, 1}, 50.0f, false},
      {"no lower limit", {1, 0}, -50.0f, false},
      {"inside", {1, 1}, 0.5f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(InAlarm(c.limits, c.value), c.alarm) << c.what;
}

// The value is rounded before it is compared with Upper and with minus Lower. So 1.6 becomes 2 and
// grips the upper limit, -0.7 becomes -1 and grips the lower one, while 1.2 becomes 1 and grips
// nothing, as the lower limit lies at -1.
TEST(DeviationCurve, APressGripsTheLimitUnderItsRoundedValue) {
  const TDeviationLimits limits{2, 1};
  EXPECT_EQ(GripAt(limits, 1.6), TLimitGrip::Upper);
  EXPECT_EQ(GripAt(limits, 2.4), TLimitGrip::Upper);
  EXPECT_EQ(GripAt(limits, -0.7), TLimitGrip::Lower);
  EXPECT_EQ(GripAt(limits, 0.2), TLimitGrip::None);
  EXPECT_EQ(GripAt(limits, 1.2), TLimitGrip::None);
  EXPECT_EQ(GripAt(limits, 2.5), TLimitGrip::Upper) << "halves round to even";
}

// The value is rounded to a whole unit: 2.7 sets the upper limit to 3, and -2.2 sets the lower one
// to 2. A result of 0 would switch the limit off, so 0.4 must leave 1; 5.2 rounds to 5, beyond the
// axis end of 4, and leaves the limit as it was.
TEST(DeviationCurve, AGrippedLimitMovesInWholeUnitsOnItsSideOfZero) {
  struct Case {
    const char* what;
    TLimitGrip grip;
    double value;
    TDeviationLimits after;
  };
  const Case cases[] = {
      {"upper to a whole unit", TLimitGrip::Upper, 2.7, {3, 1}},
      {"upper never to 0", TLimitGrip::Upper, 0.4, {1, 1}},
      {"upper never below 0", TLimitGrip::Upper, -1.5, {1, 1}},
      {"upper not past the axis", TLimitGrip::Upper, 5.2, {1, 1}},
      {"upper to the axis end", TLimitGrip::Upper, 4.0, {4, 1}},
      {"lower as a distance", TLimitGrip::Lower, -2.2, {1, 2}},
      {"lower never to 0", TLimitGrip::Lower, -0.3, {1, 1}},
      {"lower never above 0", TLimitGrip::Lower, 1.0, {1, 1}},
      {"nothing gripped", TLimitGrip::None, 3.0, {1, 1}},
  };
  for (const Case& c : cases) {
    // Each case starts again from {1, 1}, so an earlier drag cannot affect a later one.
    TDeviationLimits limits{1, 1};
    DragLimit(limits, c.grip, c.value, -4.0, 4.0);
    EXPECT_EQ(limits.Upper, c.after.Upper) << c.what;
    EXPECT_EQ(limits.Lower, c.after.Lower) << c.what;
  }
}

// Trailing zeros go, but one decimal stays: 2 gives 2.0 and 12.25 keeps two. A value that rounds
// to zero loses its minus sign, as -0.00001 shows.
TEST(DeviationCurve, AxisLabelsHaveOneToFourDecimals) {
  struct Case {
    double value;
    char separator;
    const char* text;
  };
  const Case cases[] = {
      {2.0, '.', "2.0"},      {-1.5, '.', "-1.5"},      {0.1, ',', "0,1"},
      {0.12345, '.', "0.1235"}, {-0.00001, '.', "0.0"}, {12.25, ',', "12,25"},
  };
  for (const Case& c : cases) EXPECT_EQ(AxisLabel(c.value, c.separator), c.text) << c.value;
}

}  // namespace
}  // namespace vardbox
