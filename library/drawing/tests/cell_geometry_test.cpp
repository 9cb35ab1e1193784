/*
 * Checks the arithmetic that turns sensor positions and values into pixels, labels and classes,
 * and the enlargement of an image to the grid that is displayed. The functions are called directly
 * with numbers, without drawing anything. Many inputs fall exactly on a half, because the results
 * depend on halves being rounded to the even neighbour, and others sit on either side of a limit.
 */
#include "drawing/cell_geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "drawing/display_grid.h"

namespace vardbox {
namespace {

// The half size is the level as a percentage of the pitch, halved and then rounded: level 50 of 10
// pixels gives 2.5 and so 2. Level 1 gives 0.05, which would round to nothing, so the minimum of 1
// applies.
TEST(CellGeometry, LevelSizedCellsSpanUpToHalfTheirPitch) {
  const struct {
    const char* what;
    int level;
    double pitchX, pitchY;
    int halfX, halfY;
  } cases[] = {
      {"level 1 of a 10-pixel pitch takes the minimum", 1, 10, 10, 1, 1},
      {"level 100 of a 10-pixel pitch: half the pitch", 100, 10, 10, 5, 5},
      {"level 50: 2.5 rounds to the even 2", 50, 10, 20, 2, 5},
      {"level 70: 3.5 rounds to the even 4", 70, 10, 20, 4, 7},
      {"each direction by its own pitch", 100, 40, 60, 20, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const THalfSize h = LevelHalfSize(c.level, c.pitchX, c.pitchY);
    EXPECT_EQ(h.x, c.halfX);
    EXPECT_EQ(h.y, c.halfY);
  }
}

TEST(CellGeometry, FullCellsAreHalfThePitchAndOnePixelMoreAtFactor8) {
  EXPECT_EQ(FullHalfSize(10, 20, 0).x, 5);
  EXPECT_EQ(FullHalfSize(10, 20, 0).y, 10);
  EXPECT_EQ(FullHalfSize(10, 20, 4).x, 5);
  EXPECT_EQ(FullHalfSize(10, 20, 8).x, 6);
  EXPECT_EQ(FullHalfSize(10, 20, 8).y, 11);
  EXPECT_EQ(FullHalfSize(0.9, 0.9, 0).x, kMinCellHalfSize) << "rnd(0.45) is 0";
  // Sizes above a byte stay whole (large file output).
  EXPECT_EQ(FullHalfSize(1200, 1200, 0).x, 600);
  // Kept in a byte, 600 would wrap to 88.
  EXPECT_EQ(LevelHalfSize(100, 1200, 1200).x, 600);
  // This variant cuts the fraction off: 4.95 becomes 4, where rounding would give 5.
  EXPECT_EQ(TruncatedHalfSize(9.9, 1200.6).x, 4);
  EXPECT_EQ(TruncatedHalfSize(9.9, 1200.6).y, 600);
}

// The shift is four times the percentage above 100, so 150 gives 4 * 50 = 200.
TEST(CellGeometry, ZoomMovesThePictureBackFourPixelsAPercent) {
  EXPECT_EQ(DrawShiftFor(100), 0);
  EXPECT_EQ(DrawShiftFor(150), 200);
  EXPECT_EQ(DrawShiftFor(500), 1600);
  EXPECT_EQ(DrawShiftFor(100.125), 0) << "0.5 rounds to the even 0";
}

// A centre is the index times the pitch, plus half a pitch and half a pixel, rounded. The pan is
// subtracted before the zoom multiplies: 308 - 200 = 108 becomes 216, while zooming first would
// give 416.
TEST(CellGeometry, CellCentresFollowPitchPanAndZoom) {
  TCellPlacement at;
  at.pitchX = CellPitch(100, 10, 100);
  at.pitchY = CellPitch(60, 10, 100);
  EXPECT_DOUBLE_EQ(at.pitchX, 10);
  EXPECT_EQ(at.X(0), 6) << "5.5 rounds to 6";
  EXPECT_EQ(at.X(1), 16) << "15.5 rounds to 16";
  EXPECT_EQ(at.Y(1), 10) << "6 + 3.5: 9.5 rounds to the even 10";
  at.pitchX = CellPitch(100, 10, 150);
  EXPECT_DOUBLE_EQ(at.pitchX, 15);
  at.originX = 200;
  EXPECT_EQ(at.X(20), 300 + 8 - 200);
  at.zoom = 2;
  EXPECT_EQ(at.X(20), 2 * (300 + 8 - 200));
}

TEST(CellGeometry, PercentLabels) {
  EXPECT_EQ(PercentLabel(200, 200), "%");
  EXPECT_EQ(PercentLabel(100, 200), "50");
  EXPECT_EQ(PercentLabel(99, 200), "50") << "49.5 rounds to the even 50";
  EXPECT_EQ(PercentLabel(253, 255), "99");
  // The sign follows the rounded percentage, so a value just below the maximum can get it too.
  EXPECT_EQ(PercentLabel(254, 255), "%") << "99.6 rounds to 100";
  EXPECT_EQ(PercentLabel(1, 255), "0");
  EXPECT_EQ(PercentLabel(0, 0), "") << "no maximum, no label";
}

TEST(CellGeometry, ContactClassesByPercentOfTheLargest) {
  const struct {
    const char* what;
    int value;
    int largest;
    int cls;
  } cases[] = {
      {"3 % is not drawn", 3, 100, kNoContactClass},
      {"4 % takes class 0", 4, 100, 0},
      {"2.5 % rounds to 2: not drawn", 5, 200, kNoContactClass},
      {"3.5 % rounds to 4: class 0", 7, 200, 0},
      {"14 % is still class 0", 14, 100, 0},
      {"15 % class 1", 15, 100, 1},
      {"30 % class 1", 30, 100, 1},
      {"31 % class 2", 31, 100, 2},
      {"62 % class 3", 62, 100, 3},
      {"63 % class 4", 63, 100, 4},
      {"94 % class 5", 94, 100, 5},
      {"95 % class 6", 95, 100, 6},
      {"the largest itself class 6", 254, 254, 6},
      {"a largest of 0 draws nothing", 0, 0, kNoContactClass},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ContactClass(c.value, c.largest), c.cls) << c.what;
  }
}

// The offsets are 0.5, 1.5 and 3.75 pitches for factors 2, 4 and 8; 37.5 rounds to 38. Factor 3
// gets no offset.
TEST(CellGeometry, MedialGridOffsetByFactor) {
  const struct {
    uint8_t factor;
    int x, y;
  } cases[] = {{0, 0, 0}, {2, 5, 10}, {4, 15, 30}, {8, 38, 75}, {3, 0, 0}};
  for (const auto& c : cases) {
    const TPixelOffset o = MedialGridOffset(c.factor, 10, 20);
    EXPECT_EQ(o.x, c.x) << int(c.factor);
    EXPECT_EQ(o.y, c.y) << int(c.factor);
  }
}

TEST(DisplayGrid, DoublingsByInterpolationFactor) {
  // The position in the list is the factor: 4 to 7 double twice, 8 three times, and 9 falls back
  // to two.
  const int expected[] = {0, 0, 1, 1, 2, 2, 2, 2, 3, 2};
  for (int f = 0; f <= 9; ++f) EXPECT_EQ(DoublingsFor(uint8_t(f)), expected[f]) << f;
}

TEST(DisplayGrid, EachDoublingStartsFromZeros) {
  const std::vector<uint8_t> image(3 * 2, 200);
  const TDisplayGrid grid = DisplayGrid(image, 3, 2, 3, 0);
  // Three doublings multiply each side by eight: 3 x 2 becomes 24 x 16.
  ASSERT_EQ(grid.columns, 24);
  ASSERT_EQ(grid.lines, 16);
  ASSERT_EQ(grid.doublings, 3);
  ASSERT_EQ(grid.values.size(), 24u * 16);
  EXPECT_EQ(grid.values[0], 200);
  // The doubling never writes the last line and column: they read 0, whatever the
  // memory held before.
  for (int x = 0; x < 24; ++x) EXPECT_EQ(grid.values[15 * 24 + x], 0) << x;
  for (int y = 0; y < 16; ++y) EXPECT_EQ(grid.values[y * 24 + 23], 0) << y;
}

TEST(DisplayGrid, AShortImageReadsAsZeros) {
  // Two values for a grid of four: the missing ones must not be read past the end of the vector.
  const std::vector<uint8_t> image = {9, 8};
  const TDisplayGrid grid = DisplayGrid(image, 2, 2, 0, 0);
  EXPECT_EQ(grid.values, (std::vector<uint8_t>{9, 8, 0, 0}));
  EXPECT_TRUE(DisplayGrid(image, 0, 2, 1, 0).values.empty());
}

}  // namespace
}  // namespace vardbox
