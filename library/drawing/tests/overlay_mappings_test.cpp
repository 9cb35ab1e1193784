/*
 * Checks how a cell of the sensor plate becomes a pixel of the picture. MakeOverlayScale divides
 * the picture among the cells, one of four mappings places a cell point with that scale, and
 * RoundPixel turns the result into a whole pixel. The mappings share one signature, so the tests
 * run them through function pointers in a loop.
 */
#include "drawing/overlay_mappings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vardbox {
namespace {

// Sets the cell size only; pan, zoom and shift keep the defaults of the struct until a test sets
// them.
TOverlayScale Scale(float cw, float ch) {
  TOverlayScale s;
  s.CellWidth = cw;
  s.CellHeight = ch;
  return s;
}

TEST(OverlayScale, CellsShareThePictureAndGrowWithTheZoomPercentage) {
  // 400 / 40 gives 10 and 300 / 60 gives 5; at 150 percent they become 15 and 7.5.
  const TOverlayScale plain = MakeOverlayScale(400, 300, 40, 60, 100);
  EXPECT_FLOAT_EQ(plain.CellWidth, 10);
  EXPECT_FLOAT_EQ(plain.CellHeight, 5);
  const TOverlayScale zoomed = MakeOverlayScale(400, 300, 40, 60, 150);
  EXPECT_FLOAT_EQ(zoomed.CellWidth, 15);
  EXPECT_FLOAT_EQ(zoomed.CellHeight, 7.5);
}

TEST(OverlayMappings, EachPlacesACellPointByItsOwnRule) {
  TOverlayScale s = Scale(10, 8);
  s.ViewOffsetX = 10;
  s.ViewOffsetY = 4;
  s.ViewZoom = 2;
  struct Case {
    const char* what;
    TPixel (*map)(const TOverlayScale&, double, double, double);
    int x, y;
  };
  // For cell (3, 2) of 10 by 8 pixels the corner is (30, 16) and the middle (35, 20). The view
  // mappings subtract the offset before they multiply: (30 - 10) * 2 = 40 and (16 - 4) * 2 = 24.
  const Case cases[] = {
      {"edge: the cell's corner, no pan or zoom", EdgeMap, 30, 16},
      {"centred: the cell's middle, no pan or zoom", CentredMap, 35, 20},
      {"view: the corner, panned then zoomed", ViewMap, 40, 24},
      {"centred view: the middle, panned then zoomed", CentredViewMap, 50, 32},
  };
  for (const Case& c : cases) {
    const TPixel p = c.map(s, 3, 2, 0);
    EXPECT_EQ(p.X, c.x) << c.what;
    EXPECT_EQ(p.Y, c.y) << c.what;
  }
}

TEST(OverlayMappings, TheZoomShiftMovesEveryMappingUpAndLeft) {
  TOverlayScale s = Scale(15, 15);
  s.ShiftX = 200;
  s.ShiftY = 200;
  for (auto map : {EdgeMap, CentredMap, ViewMap, CentredViewMap}) {
    TOverlayScale plain = s;
    plain.ShiftX = plain.ShiftY = 0;
    // The centred mappings hit halves here, 20.5 * 15 = 307.5. An even shift keeps the direction
    // of rounding, 308 against 108, so the difference is exactly 200.
    const TPixel shifted = map(s, 20, 30, 0), unshifted = map(plain, 20, 30, 0);
    EXPECT_EQ(unshifted.X - shifted.X, 200);
    EXPECT_EQ(unshifted.Y - shifted.Y, 200);
  }
}

TEST(OverlayMappings, AnIconCornerIsTakenOffBeforeRounding) {
  // The cell middle falls on 7.5: alone it rounds to 8, less 5 it rounds to 2 (even).
  const TOverlayScale s = Scale(5, 5);
  EXPECT_EQ(CentredMap(s, 1, 1, 0).X, 8);
  // Rounding before the subtraction would give 8 - 5 = 3.
  EXPECT_EQ(CentredMap(s, 1, 1, kIconCornerOffset).X, 2);
  EXPECT_EQ(CentredMap(s, 1, 1, kIconCornerOffset).Y, 2);
}

TEST(OverlayMappings, HalvesRoundToTheEvenPixel) {
  const TOverlayScale s = Scale(2.5f, 2.5f);
  // Rounding halves upwards would give 3 here.
  EXPECT_EQ(EdgeMap(s, 1, 3, 0).X, 2);  // 2.5
  EXPECT_EQ(EdgeMap(s, 1, 3, 0).Y, 8);  // 7.5
}

TEST(OverlayMappings, PointsFarOutsideAnyPictureStayWithinRange) {
  // Converting a double that does not fit an int is undefined in C++, so the value has to be
  // limited before the conversion.
  EXPECT_GT(RoundPixel(1e300), 1 << 20);
  EXPECT_LT(RoundPixel(-1e300), -(1 << 20));
  EXPECT_EQ(RoundPixel(std::numeric_limits<double>::quiet_NaN()), 0);
  // An empty plate gives cells of infinite size; its points still come out as numbers.
  const TOverlayScale empty = MakeOverlayScale(400, 400, 0, 0, 100);
  EXPECT_GT(EdgeMap(empty, 1, 1, 0).X, 1 << 20);
}

}  // namespace
}  // namespace vardbox
