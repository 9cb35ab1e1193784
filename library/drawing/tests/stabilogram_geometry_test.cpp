// Where the stabilogram puts its samples, grid, captions and feet.
#include "drawing/stabilogram_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vardbox {
namespace {

TEST(StabilogramGeometry, GridStepFollowsTheRoundedZoom) {
  // Halves go to the even neighbour: 1.5 and 2.5 both count as zoom 2 and give 25 mm, and 0.5
  // counts as 0, which shares the 10 mm step of the large zooms.
  const struct {
    float zoom;
    int32_t step;
  } cases[] = {{1.0f, 50}, {1.4f, 50}, {1.5f, 25}, {2.0f, 25}, {2.5f, 25},
               {3.0f, 15}, {4.0f, 10}, {0.5f, 10}, {0.4f, 10}};
  for (const auto& c : cases) EXPECT_EQ(GridStepMm(c.zoom), c.step) << c.zoom;
}

TEST(StabilogramGeometry, SampleCountAndLastSampleShown) {
  EXPECT_EQ(StabilogramSamples(true, 300, 40), 300) << "posture mode: one sample a frame";
  // 50 images at frequency 20 give 50 x 20 / 5 = 200 samples.
  EXPECT_EQ(StabilogramSamples(false, 50, 20), 200) << "coupled: images x frequency / 5";
  EXPECT_EQ(StabilogramSamples(false, 3, 5), 3);
  EXPECT_EQ(LastShownSample(4, 10), 4);
  EXPECT_EQ(LastShownSample(9, 10), 9);
  EXPECT_EQ(LastShownSample(10, 10), 9);
  EXPECT_EQ(LastShownSample(-1, 10), 9) << "taken unsigned, -1 shows the whole path";
  EXPECT_EQ(LastShownSample(-1, 0), -1) << "no sample";
}

TEST(StabilogramGeometry, CaptionShowsTheSampleNumberOrGAndTheTime) {
  const struct {
    int16_t index;
    bool withCount;
    const char* caption;
    const char* time;
  } cases[] = {
      {0, false, "1", "25 ms"},       {98, false, "99", "2475 ms"}, {99, false, "100", "2500 ms"},
      {100, false, "G", "2500 ms"},   {-1, false, "G", "2500 ms"},  {5, true, "6/100", "150 ms"},
      {-1, true, "G/100", "2500 ms"},
  };
  for (const auto& c : cases) {
    // The cast turns -1 into 65535, which is past the 100 samples and so shows G like index 100
    // does. The time is (index + 1) x 1000 / 40 ms, held at the last sample: index 5 gives 150 ms,
    // index 100 gives 2500 ms.
    const auto index = static_cast<uint16_t>(c.index);
    EXPECT_EQ(StabilogramCaption(index, 100, c.withCount), c.caption) << c.index;
    EXPECT_EQ(StabilogramTime(index, 100, 40), c.time) << c.index;
  }
  EXPECT_EQ(StabilogramTime(3, 100, 0), "") << "no time without a frequency";
  EXPECT_EQ(ZoomText(1.5f), "Zoom x 1.50");
}

TEST(StabilogramGeometry, PosturePointsAndSensorCentresMapWithShiftPanAndZoom) {
  // The width gives one pixel a millimetre and the height half a pixel, so x is 220 + 10 and 20 mm
  // upwards are 10 pixels.
  TStabilogramGeometry g(true, 440, 220, kPostureFieldMm, 0, 0, 1.0);
  EXPECT_DOUBLE_EQ(g.Y0(), 220 - kPostureOriginMm / 2);
  TPointD p = g.Posture(10, 20);
  EXPECT_DOUBLE_EQ(p.x, 230);
  EXPECT_DOUBLE_EQ(p.y, g.Y0() - 10) << "the vertical scale is the picture's height over the field";

  const TPlateGrid plate{10, 20, 8, 8};
  TStabilogramGeometry pressure(false, 200, 100, 80, 10, 20, 2.0);
  EXPECT_DOUBLE_EQ(pressure.Y0(), 100 - kPressureOriginMm * 100 / 80);
  // A sensor index names a cell, so half a cell is added to reach its centre. The pan is taken off
  // before the zoom multiplies: x is (90 - 10) x 2 = 160 and y is (47.5 - 20) x 2 = 55.
  ASSERT_TRUE(pressure.Sensor(plate, 4, 9, p));
  EXPECT_DOUBLE_EQ(p.x, (4.5 * 20 - 10) * 2);
  EXPECT_DOUBLE_EQ(p.y, (9.5 * 5 - 20) * 2);
  // The shift counts whole sensors and is added before pan and zoom: 1 column is 20 pixels and 2
  // lines are 10, so the point moves to (200, 75).
  pressure.SetShift(1, 2, plate);
  ASSERT_TRUE(pressure.Sensor(plate, 4, 9, p));
  EXPECT_DOUBLE_EQ(p.x, (4.5 * 20 + 20 - 10) * 2) << "one sensor column is 20 pixels";
  EXPECT_DOUBLE_EQ(p.y, (9.5 * 5 + 10 - 20) * 2);
  EXPECT_FALSE(pressure.Sensor(TPlateGrid{}, 1, 1, p)) << "no plate grid, no sensor point";
}

TEST(StabilogramGeometry, GridLinesAndAxisTicksSpanThePanAndKeepOffTheEdges) {
  TStabilogramGeometry g(true, 440, 440, kPostureFieldMm, 0, 0, 1.0);
  const TIndexRange columns = g.ColumnRange();
  EXPECT_EQ(columns.first, -4);  // nearest(-4.4)
  EXPECT_EQ(columns.last, 4);
  // Grid lines are counted from the middle of the picture, 220, and not from the origin line Y0;
  // row numbers grow downwards.
  EXPECT_DOUBLE_EQ(g.GridX(1), 270);
  EXPECT_DOUBLE_EQ(g.GridY(-1), 170);
  EXPECT_EQ(GridLabel(3, 50, 1.0), 150);
  // 150 mm x 0.03937 is 5.9, shown rounded.
  EXPECT_EQ(GridLabel(3, 50, 0.03937), 6) << "inches";
  EXPECT_FALSE(g.InsideForTick(g.AxisTickX(-4), 440)) << "20 pixels from the edge";
  EXPECT_TRUE(g.InsideForTick(g.AxisTickX(-3), 440));
  EXPECT_EQ(g.AxisTickY(1, 30), Nearest(g.Y0() - 30 + 50));

  TStabilogramGeometry panned(true, 440, 440, kPostureFieldMm, 100, 0, 2.0);
  EXPECT_EQ(panned.StepMm(), 25);
  // The pan widens the range on both sides, not just the side it moves towards: 320 / 25 = 12.8,
  // so the lines run from -13 to 13.
  EXPECT_EQ(panned.ColumnRange().first, Nearest((-220 - 100) / 25.0));
  EXPECT_EQ(panned.ColumnRange().last, Nearest((220 + 100) / 25.0));
  // The pan comes off before the zoom: (220 - 100) x 2.
  EXPECT_DOUBLE_EQ(panned.AxisX(), 240);
}

TEST(StabilogramGeometry, FeetTakeTheLengthOfTheClampedShoeSize) {
  // The f suffix is needed: 25.8f widened to double differs from 25.8 by more than
  // EXPECT_DOUBLE_EQ accepts.
  EXPECT_DOUBLE_EQ(FootLengthMm(40), 10.0 * 25.8f);
  const auto at47 = FootSchemaLines(47);
  const auto at50 = FootSchemaLines(50);
  // Must stop the test on failure, as the loop below indexes both lists by this size.
  ASSERT_EQ(at50.size(), 8u);
  for (std::size_t i = 0; i < at50.size(); ++i) {
    EXPECT_DOUBLE_EQ(at50[i].to.x, at47[i].to.x) << i;
    EXPECT_DOUBLE_EQ(at50[i].to.y, at47[i].to.y) << i;
  }
  // The lower limit is 27 as the upper one is 47; size 40 lies between them and keeps a length of
  // its own.
  EXPECT_DOUBLE_EQ(FootSchemaLines(20)[1].to.y, FootSchemaLines(27)[1].to.y);
  EXPECT_NE(FootSchemaLines(40)[1].to.y, at47[1].to.y);
}

TEST(StabilogramGeometry, FootSchemaIsTwoMirroredFeetTurnedOutwards) {
  const auto lines = FootSchemaLines(40);
  const double l = FootLengthMm(40);
  // Each foot is turned by 15 degrees. For size 40 the inner line is 258 mm long and runs from
  // (-7.489, -80.47) to about (-74.3, 168.7).
  const double s = std::sin(M_PI / 12), c = std::cos(M_PI / 12);
  EXPECT_DOUBLE_EQ(lines[0].from.x, -7.489);
  EXPECT_DOUBLE_EQ(lines[0].from.y, -80.470055);
  EXPECT_NEAR(lines[0].to.x, -114.489 * c, 1e-9);
  EXPECT_NEAR(lines[1].to.x, -7.489 - l * s, 1e-9) << "the inner line reaches the toe";
  EXPECT_NEAR(lines[1].to.y, -80.470055 + l * c, 1e-9);
  EXPECT_NEAR(lines[2].to.x, lines[1].to.x - 107 * c, 1e-9);
  EXPECT_NEAR(lines[3].to.x, -7.489 - 107 * c, 1e-9);
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(lines[i + 4].from.x, -lines[i].from.x);
    EXPECT_DOUBLE_EQ(lines[i + 4].to.y, lines[i].to.y);
  }
}

TEST(StabilogramGeometry, FootPicturesStandEitherSideOfTheMiddle) {
  TStabilogramGeometry g(true, 440, 440, kPostureFieldMm, 0, 0, 1.0);
  const double l = FootLengthMm(40);
  const TPixelRect left = FootPictureRect(g, 40, false);
  const TPixelRect right = FootPictureRect(g, 40, true);
  // The picture keeps a 5 to 9 shape: 258 mm high and 143 wide, so the left one starts at 210 -
  // 143 = 67.
  EXPECT_EQ(left.width, Nearest(l * 5 / 9));
  EXPECT_EQ(left.height, Nearest(l));
  EXPECT_EQ(left.left + left.width, 210) << "10 mm left of the middle";
  EXPECT_EQ(right.left, 230) << "10 mm right of it";
  EXPECT_EQ(left.top, Nearest(g.Y0() - (l - 70.5)));
  EXPECT_EQ(right.top, left.top);
}

TEST(StabilogramGeometry, EllipseStartsOnItsMainAxisAndSlopeCrossesTheCentre) {
  const TPointD start = EllipsePoint(10, 20, 6, 2, 0, 0, 8, 1.0);
  EXPECT_DOUBLE_EQ(start.x, 16);
  EXPECT_DOUBLE_EQ(start.y, 20);
  // Step 2 of 8 is a quarter turn, which lands on the end of the short half axis, 2 away from the
  // centre.
  const TPointD quarter = EllipsePoint(10, 20, 6, 2, 0, 2, 8, 1.0);
  EXPECT_NEAR(quarter.x, 10, 1e-12);
  EXPECT_NEAR(quarter.y, 22, 1e-12);
  // Dividing by the unit factor 0.5 takes the centre (1, 2) to (2, 4). The right angle makes the
  // line upright, with its ends 90 mm from the centre.
  const TSegment slope = SlopeLine(1, 2, 3, M_PI / 2, 0.5);
  EXPECT_NEAR(slope.from.x, 2, 1e-12) << "back from the length unit to millimetres";
  EXPECT_NEAR(slope.from.y, 4 + 90, 1e-12);
  EXPECT_NEAR(slope.to.y, 4 - 90, 1e-12);
}

}  // namespace
}  // namespace vardbox
