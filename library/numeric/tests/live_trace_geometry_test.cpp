// Where a centre of pressure lands in the live trace, and its warning.
#include <gtest/gtest.h>

#include "numeric/live_trace_geometry.h"

namespace vardbox {
namespace {

TEST(LiveTraceGeometry, APointLandsInTheMiddleOfItsCell) {
  const TTracePoint p = TracePoint(0, 0, 400, 200, 40, 40);
  EXPECT_EQ(p.X, 5);  // cells of 10 x 5 pixels
  EXPECT_EQ(p.Y, 2) << "2.5 rounds to even";
  // (19.5 + 0.5) * 10 = 200 across, and (39 + 0.5) * 5 = 197.5 down, which rounds to the even 198.
  const TTracePoint q = TracePoint(19.5f, 39, 400, 200, 40, 40);
  EXPECT_EQ(q.X, 200);
  EXPECT_EQ(q.Y, 198);
}

TEST(LiveTraceGeometry, TheFirstSideThatHoldsGivesTheWarning) {
  const TWarnRect rect{100, 100, 200, 200};
  struct Case {
    const char* what;
    TTracePoint point;
    TWarning warning;
  };
  // Left and right are decided before up and down, so a point off a corner reports its horizontal
  // side. The comparisons are strict: x = 100 and y = 200 lie on the edges and give no warning.
  const Case cases[] = {
      {"left and above: left first", {50, 50}, TWarning::Left},
      {"right and below: right first", {250, 250}, TWarning::Right},
      {"above", {150, 99}, TWarning::Up},
      {"below", {150, 201}, TWarning::Down},
      {"on the edge is inside", {100, 200}, TWarning::None},
  };
  for (const Case& c : cases) EXPECT_EQ(WarningFor(c.point, rect), c.warning) << c.what;
}

// With left at 200 and right at 100, every x is below 200 or above 100, so a horizontal side
// answers before up or down is looked at. 150 breaks both sides and reports the left.
TEST(LiveTraceGeometry, ARectangleDrawnBackwardsWarnsOfEveryPoint) {
  const TWarnRect backwards{200, 200, 100, 100};
  EXPECT_EQ(WarningFor({150, 150}, backwards), TWarning::Left);
  EXPECT_EQ(WarningFor({50, 150}, backwards), TWarning::Left);
  EXPECT_EQ(WarningFor({250, 150}, backwards), TWarning::Right);
}

}  // namespace
}  // namespace vardbox
