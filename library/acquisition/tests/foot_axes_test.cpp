/*
 * Checks the geometry that TResults draws from one image: edge, centre and peak points, the
 * narrowest line below the toes, and the axes, perpendiculars, widths and angle built on such
 * points. The point and profile tests load sensors first, then construct a TResults and call a
 * Compute method. The geometry tests skip that scan and write the point fields by hand, so their
 * figures rest on those points and the plate's pitch alone. The Get methods return 1 or -1 and
 * leave their figures in output arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/foot_results.h"
#include "acquisition/tests/foot_fixture.h"
#include "settings/current_measure.h"

namespace vardbox::testing {
namespace {

using AxisPoints = FootTest;
using AxisProfile = FootTest;
using AxisGeometry = FootTest;

// Coordinates are compared exactly, which works because the expected values, such as 0.625 and
// 3.5, have an exact float form. The name goes into each message because a failure is reported at
// this helper's lines, not at the caller's.
void ExpectPoint(const TResultPoint& p, float x, float y, const std::string& name) {
  EXPECT_TRUE(p.Valid) << name;
  EXPECT_EQ(p.X, x) << name;
  EXPECT_EQ(p.Y, y) << name;
}

// Two feet on 8 x 8 sensors: the left foot on columns 1-3 of lines 0-3 and 1-2 of
// lines 4-7, touching the middle; the right foot on columns 4-5 of every line.
class TwoFeet : public FootTest {
 protected:
  TwoFeet() {
    // The base constructor has already reset the threshold to 0, so a test's own value has to be
    // set after it, here or in the test body.
    SensorThreshold = 5;
    Shape(a, 8, 8, 0, 1);
    for (int line = 0; line < 8; ++line) {
      for (int c = 1; c <= (line < 4 ? 3 : 2); ++c) Set(a, 0, c, line, 100);
      Set(a, 0, 4, line, 100);
      Set(a, 0, 5, line, 100);
    }
  }
  TAcqui a;
};

TEST_F(TwoFeet, EdgePointsStayInTheirFootsHalf) {
  TResults r(a, CurrentMeasureSettings());
  r.ComputeAxisPoints(0);
  // The left medial scan starts at the middle column, never at the right foot's.
  ExpectPoint(r.LeftMedialFore, 3, 0, "left medial fore");
  ExpectPoint(r.LeftMedialRear, 2, 4, "left medial rear");
  // The right foot's medial column is its first loaded one, less one.
  ExpectPoint(r.RightMedialFore, 3, 0, "right medial fore");
  ExpectPoint(r.RightMedialRear, 3, 4, "right medial rear");
  // Lateral points are searched bottom up in each half.
  ExpectPoint(r.LeftLateralFore, 1, 3, "left lateral fore");
  ExpectPoint(r.LeftLateralRear, 1, 7, "left lateral rear");
  ExpectPoint(r.RightLateralFore, 5, 3, "right lateral fore");
  ExpectPoint(r.RightLateralRear, 5, 7, "right lateral rear");
}

TEST_F(TwoFeet, TheLastColumnInTheScanDirectionIsNotExamined) {
  // Only the right half's first column is loaded: the lateral scan from the right stops
  // before it, so the points stay at the empty entry.
  for (int line = 0; line < 8; ++line) Set(a, 0, 5, line, 0);
  TResults r(a, CurrentMeasureSettings());
  r.ComputeEdgePoints(0, 2, 2, 1, 5, 8, 4);
  ExpectPoint(r.RightLateralFore, 0, 0, "right lateral fore");
  ExpectPoint(r.RightLateralRear, 0, 0, "right lateral rear");
}

TEST_F(AxisPoints, AnEmptyImageGivesPointsAtTheEmptyEntry) {
  SensorThreshold = 5;
  TAcqui a;
  Shape(a, 8, 8, 0, 1);
  TResults r(a, CurrentMeasureSettings());
  r.ComputeAxisPoints(0);
  ExpectPoint(r.LeftMedialFore, 0, 0, "left medial");
  // The step of one column back from the first loaded one is applied to the empty entry 0 as well,
  // which gives -1. Edge points are Valid even on an empty image, so Valid does not tell that a
  // foot was found; a centre's Valid does.
  ExpectPoint(r.RightMedialFore, -1, 0, "right medial");
  ExpectPoint(r.RightLateralRear, 0, 0, "right lateral");
  EXPECT_FALSE(r.LeftUpperCentre.Valid);
}

TEST_F(AxisPoints, ADynamicFootFillsTheWidthAndIsTreatedAsALeftFoot) {
  SensorThreshold = 5;
  TAcqui a;
  Shape(a, 8, 8, 1, 1);
  for (int line = 0; line < 8; ++line)
    for (int c = 2; c <= 5; ++c) Set(a, 0, c, line, 100);
  TResults r(a, CurrentMeasureSettings());
  r.ComputeAxisPoints(0);
  // Columns 2 to 5 average 3.5. A scan limited to the left half would see only columns 2 and 3 and
  // give 2.5.
  ExpectPoint(r.LeftUpperCentre, 3.5f, 1.5f, "left upper centre over the width");
  ExpectPoint(r.LeftLowerCentre, 3.5f, 5.5f, "left lower centre over the width");
  ExpectPoint(r.LeftMedialFore, 5, 0, "medial over the width");
  ExpectPoint(r.LeftLateralRear, 2, 7, "lateral over the width");
  for (const TResultPoint* p : {&r.RightUpperCentre, &r.RightLowerCentre, &r.RightMedialFore,
                                &r.RightMedialRear, &r.RightLateralFore, &r.RightLateralRear})
    EXPECT_FALSE(p->Valid);
}

TEST_F(AxisPoints, QuadrantCentresAndPeaks) {
  SensorThreshold = 5;
  TAcqui a;
  Shape(a, 4, 4, 0, 1);
  Set(a, 0, 0, 0, 30);
  Set(a, 0, 1, 1, 50);
  Set(a, 0, 3, 0, 70);
  Set(a, 0, 2, 3, 4);  // below the threshold
  TResults r(a, CurrentMeasureSettings());
  r.ComputeAxisPoints(0);
  ExpectPoint(r.LeftUpperCentre, 0.625f, 0.625f, "upper left centre");  // 130 / 80 - 1
  ExpectPoint(r.RightUpperCentre, 3, 0, "upper right centre");
  EXPECT_FALSE(r.LeftLowerCentre.Valid);
  EXPECT_FALSE(r.RightLowerCentre.Valid);
  ExpectPoint(r.LeftUpperPeak, 1, 1, "upper left peak");
  ExpectPoint(r.RightUpperPeak, 3, 0, "upper right peak");
  ExpectPoint(r.LeftLowerPeak, 0, 0, "empty quadrant");
  ExpectPoint(r.RightLowerPeak, 0, 0, "a peak below the threshold");
  EXPECT_EQ(r.QuadrantPeaks, (std::array<uint8_t, 4>{50, 70, 0, 0}));
  EXPECT_EQ(r.PeakValue, 0) << "the object's own peak is not touched";
}

TEST_F(AxisProfile, FindsTheNarrowestLineBelowTheToes) {
  SensorThreshold = 5;
  TAcqui a;
  Shape(a, 8, 20, 0, 1);
  // Sensors per line 1..18: the toes, a narrowing at line 10, the forefoot widening again.
  const int counts[18] = {0, 0, 2, 4, 5, 6, 6, 5, 4, 3, 4, 5, 6, 6, 6, 6, 6, 6};
  for (int line = 0; line < 18; ++line)
    for (int c = 0; c < counts[line]; ++c) Set(a, 0, c, line, 10);
  Set(a, 0, 0, 2, 5);  // a value equal to the threshold counts
  TResults r(a, CurrentMeasureSettings());
  EXPECT_EQ(r.ComputeAxisProfile(0), 10) << "stops at line 8, two sensors wider than line 10";
  // This line number counts from 0, unlike the returned one: the first non-zero entry of counts is
  // at index 2.
  EXPECT_EQ(r.FirstLoadedLine, 2);

  TAcqui empty;
  Shape(empty, 8, 20, 0, 1);
  TResults e(empty, CurrentMeasureSettings());
  EXPECT_EQ(e.ComputeAxisProfile(0), 18);
  EXPECT_EQ(e.FirstLoadedLine, 19) << "the line count less one";
}

// A result with the points of a line of kind 0 set to a and b.
TResults WithLine(TAcqui& a, TResultPoint first, TResultPoint second) {
  // Only the two ends of the left foot's axis are filled in; the other points stay invalid, which
  // later tests rely on to get -1 for the right foot.
  TResults r(a, CurrentMeasureSettings());
  r.LeftUpperCentre = first;
  r.LeftLowerCentre = second;
  return r;
}

TEST_F(AxisGeometry, AxisLinesThroughTwoPoints) {
  TAcqui a;
  Shape(a, 8, 8, 0, 1);
  const struct {
    std::string name;
    TResultPoint first, second;
    int32_t result;
    double slope, intercept;
  } cases[] = {
      {"a sloping line", {true, 2, 0}, {true, 4, 4}, 1, 2, -4},
      {"points of equal X: the rise times 10/3", {true, 2, 1}, {true, 2, 7}, 1, 20, -39},
      {"a missing point", {true, 2, 1}, {false, 4, 7}, -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TResults r = WithLine(a, c.first, c.second);
    double slope = 0, intercept = 0;
    EXPECT_EQ(r.GetAxisLine(0, slope, intercept), c.result);
    // For the sloping line, (4 - 0) / (4 - 2) = 2 and 0 - 2 x 2 = -4. For equal X, the rise of 6
    // is divided by 0.3 in place of 0, giving 20, and 1 - 20 x 2 = -39.
    EXPECT_DOUBLE_EQ(slope, c.slope);
    EXPECT_DOUBLE_EQ(intercept, c.intercept);
  }
  TResults r(a, CurrentMeasureSettings());
  r.LeftLateralFore = {true, 1, 2};
  r.LeftMedialFore = {true, 5, 4};
  double slope = 0, intercept = 0;
  EXPECT_EQ(r.GetAxisLine(9, slope, intercept), 1) << "lateral to medial fore";
  EXPECT_DOUBLE_EQ(slope, 0.5);
  EXPECT_EQ(r.GetAxisLine(8, slope, intercept), -1);
}

TEST_F(AxisGeometry, PerpendicularFromAPointToAnAxis) {
  TAcqui a;
  Shape(a, 8, 8, 0, 1);  // pitch 7.62 mm
  TResults r = WithLine(a, {true, 2, 0}, {true, 4, 4});
  TPerpendicular p;
  // The axis is Y = 2X - 4. Through (5, 1) the slope -1/2 gives the intercept 1 + 2.5 = 3.5, and
  // the two lines meet where 2.5X = 7.5, at (3, 2). The distance is the root of 2² + 1² sensors,
  // times the pitch.
  ASSERT_EQ(r.GetPerpendicular(0, 5, 1, p), 1);
  EXPECT_DOUBLE_EQ(p.Slope, -0.5);
  EXPECT_DOUBLE_EQ(p.Intercept, 3.5);
  EXPECT_DOUBLE_EQ(p.Foot.X, 3);
  EXPECT_DOUBLE_EQ(p.Foot.Y, 2);
  EXPECT_NEAR(p.Distance, std::sqrt(5.0) * 7.62, 1e-5);

  // A horizontal axis keeps the caller's slope and moves its intercept by 0.3.
  r = WithLine(a, {true, 1, 3}, {true, 5, 3});
  p = {};
  // On a horizontal axis Slope is an input, so it is set after the reset. The line Y = -X - 5 then
  // meets the axis, raised from 3 to 3.3, at X = -8.3.
  p.Slope = -1;
  ASSERT_EQ(r.GetPerpendicular(0, 3, 5, p), 1);
  EXPECT_DOUBLE_EQ(p.Slope, -1);
  EXPECT_NEAR(p.Intercept, 5 - 3 / 0.3, 1e-9);
  EXPECT_NEAR(p.Foot.X, -8.3, 1e-9);
  EXPECT_NEAR(p.Foot.Y, 3.3, 1e-9);

  EXPECT_EQ(r.GetPerpendicular(9, 3, 5, p), -1) << "kinds 0 to 7 only";
}

TEST_F(AxisGeometry, FootWidthsAcrossTheAxis) {
  TAcqui a;
  Shape(a, 8, 8, 0, 1);
  TResults r = WithLine(a, {true, 2, 0}, {true, 4, 4});  // Y = 2X - 4
  r.LeftMedialFore = {true, 6, 0};                       // Y = 2X - 12
  r.LeftMedialRear = {true, 8, 4};
  r.LeftLateralFore = {true, 0, 0};  // Y = 2X
  r.LeftLateralRear = {true, 2, 4};
  TFootWidths w;
  ASSERT_EQ(r.GetFootWidths(0, 5, 1, w), 1);
  // The perpendicular Y = -X / 2 + 3.5 meets the medial line at 6.2 and the lateral at 1.4.
  EXPECT_NEAR(w.Medial.X, 6.2, 1e-9);
  EXPECT_NEAR(w.Medial.Y, 0.4, 1e-9);
  EXPECT_NEAR(w.Lateral.X, 1.4, 1e-9);
  EXPECT_NEAR(w.Lateral.Y, 2.8, 1e-9);
  // Widths are measured from the given point (5, 1), not from the perpendicular's foot (3, 2):
  // 1.2² + 0.6² = 1.8 here, and 3.6² + 1.8² = 16.2 on the lateral side.
  EXPECT_NEAR(w.MedialDistance, std::sqrt(1.8) * 7.62, 1e-5);
  EXPECT_NEAR(w.LateralDistance, std::sqrt(16.2) * 7.62, 1e-5);

  EXPECT_EQ(r.GetFootWidths(2, 5, 1, w), -1) << "not an axis kind";
  EXPECT_EQ(r.GetFootWidths(1, 5, 1, w), -1) << "the right foot has no points";
  r.LeftLateralRear.Valid = false;
  EXPECT_EQ(r.GetFootWidths(0, 5, 1, w), -1) << "no lateral line";
}

TEST_F(AxisGeometry, AngleBetweenTheFeetInItsArctangentForm) {
  TAcqui a;
  Shape(a, 16, 16, 0, 1);
  // The expected angles fit the arctangent of (r - l) / (1 + r x l) for the left slope l and right
  // slope r. Slopes 2 and -2 give -4 / -3, so 53.13; slopes 0.5 and -0.5 give -1 / 0.75, so -53.13
  // where the real angle is 126.87. Slopes 1 and -1 make the divisor 0, which must come out as 90.
  // In the fifth case the lines cross at (6, 6), the left foot's own upper point, and no angle is
  // given.
  const struct {
    std::string name;
    TResultPoint leftUpper, leftLower, rightUpper, rightLower;
    int32_t result;
    double angle;
  } cases[] = {
      {"lines meeting below the toes",
       {true, 2, 0},
       {true, 4, 4},
       {true, 10, 0},
       {true, 8, 4},
       1,
       53.130102},
      {"an obtuse angle comes out negative",
       {true, 0, 0},
       {true, 4, 2},
       {true, 12, 0},
       {true, 8, 2},
       1,
       -53.130102},
      {"lines meeting above the plate: negated",
       {true, 2, 0},
       {true, 0, 4},
       {true, 10, 0},
       {true, 12, 4},
       1,
       -53.130102},
      {"square to each other", {true, 0, 0}, {true, 4, 4}, {true, 12, 0}, {true, 8, 4}, 1, 90},
      {"meeting at a first point", {true, 6, 6}, {true, 4, 4}, {true, 10, 2}, {true, 8, 4}, -1, 0},
      {"a missing point", {true, 2, 0}, {true, 4, 4}, {false, 10, 0}, {true, 8, 4}, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TResults r(a, CurrentMeasureSettings());
    r.LeftUpperCentre = c.leftUpper;
    r.LeftLowerCentre = c.leftLower;
    r.RightUpperCentre = c.rightUpper;
    r.RightLowerCentre = c.rightLower;
    double angle = 0;
    EXPECT_EQ(r.GetAxisAngle(0, angle), c.result);
    EXPECT_NEAR(angle, c.angle, 1e-5);
  }
  TResults r(a, CurrentMeasureSettings());
  double angle = 0;
  EXPECT_EQ(r.GetAxisAngle(3, angle), -1);
}

}  // namespace
}  // namespace vardbox::testing
