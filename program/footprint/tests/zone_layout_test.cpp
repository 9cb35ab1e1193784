// The seven zones of a foot: the starting layout, the cells of each zone, the mirrored
// numbers of the left foot, and the handle drags with their limits and grid snap.
#include "footprint/zone_layout.h"

#include <gtest/gtest.h>

namespace vard99::testing {
namespace {

using footprint::ZoneCells;
using footprint::ZoneLayout;
using footprint::ZonePoint;

// A fresh right-foot layout in a 400 x 400 box. Its frame and handles are the starting values for
// the cell, drag, release and pointer tests below.
ZoneLayout Right400() {
  ZoneLayout layout;
  layout.Reset(400, 400, true);
  return layout;
}

// The frame leaves a fifth of the width and a twentieth of the height on each side: x 80 to 320, y
// 20 to 380. The two cross lines are at thirds of its height of 360: 20 + 120 = 140 and 20 + 240 =
// 260. Corners count from 0, clockwise from the top left, and handles from 1.
TEST(ZoneLayout, ABoxOfFourHundredPixelsStartsFromTheFeetsOwnSplits) {
  const ZoneLayout right = Right400();
  EXPECT_EQ(right.Frame(0), (ZonePoint{80, 20}));
  EXPECT_EQ(right.Frame(1), (ZonePoint{320, 20}));
  EXPECT_EQ(right.Frame(2), (ZonePoint{320, 380}));
  EXPECT_EQ(right.Frame(3), (ZonePoint{80, 380}));
  const ZonePoint rightHandles[] = {{160, 140}, {240, 140}, {240, 260}, {200, 260}, {260, 140}};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(right.Handle(n), rightHandles[n - 1]) << "H" << n;
  ZoneLayout left;
  left.Reset(400, 400, false);
  const ZonePoint leftHandles[] = {{140, 140}, {200, 140}, {200, 260}, {200, 260}, {260, 140}};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(left.Handle(n), leftHandles[n - 1]) << "H" << n;
}

// A zone's cells are its first row, first column, number of rows and number of columns, counted
// from 1 at the top left. Zone 1 spans x 80 to 200 and y 260 to 380: columns 9 to 20 and rows 27
// to 38, so {27, 9, 12, 12}.
TEST(ZoneLayout, EachZoneCoversTheCellsOfItsPixelRanges) {
  const ZoneLayout layout = Right400();
  // 40 rows over 400 pixels: cells of 10 pixels; a range excludes its end.
  const struct {
    int zone;
    ZoneCells cells;
  } cases[] = {{1, {27, 9, 12, 12}}, {2, {27, 21, 12, 12}}, {3, {15, 9, 12, 16}},
               {4, {15, 25, 12, 8}}, {5, {3, 9, 12, 8}},    {6, {3, 17, 12, 10}},
               {7, {3, 27, 12, 6}}};
  for (const auto& c : cases) EXPECT_EQ(layout.Cells(c.zone, 10.0f), c.cells) << "zone " << c.zone;
  // A cell size of 0 cannot divide the pixel ranges, so the result is the empty value.
  EXPECT_EQ(layout.Cells(1, 0.0f), ZoneCells{}) << "no plate rows: nothing";
}

// Zones 1 and 2, 3 and 4, and 5 and 7 change places while 6 keeps its number. Applying the mirror
// twice gives the first number back.
TEST(ZoneLayout, TheLeftFootShowsItsNumbersMirrored) {
  const int left[] = {2, 1, 4, 3, 7, 6, 5};
  for (int zone = 1; zone <= 7; ++zone) {
    EXPECT_EQ(ZoneLayout::ShownNumber(zone, true), zone);
    EXPECT_EQ(ZoneLayout::ShownNumber(zone, false), left[zone - 1]) << "zone " << zone;
  }
}

// H1, H2 and H5 share the forefoot line's y, H3 and H4 the rearfoot line's, and H2 and H3 the
// split's x. A drag is refused less than 5 pixels from a limit: the frame starts at 80, so x 84
// fails and 85 passes, and with H5 at 260, x 256 fails for H1. A refused drag leaves all five
// handles where they were.
TEST(ZoneLayout, AHandleMovesTheLinesItSharesAndStopsShortOfItsLimits) {
  const struct {
    const char* what;
    int handle, x, y;
    bool taken;
    ZonePoint h1, h2, h3, h4, h5;
  } cases[] = {
      {"H2 drags the midfoot split and the forefoot line",
       2,
       250,
       150,
       true,
       {160, 150},
       {250, 150},
       {250, 260},
       {200, 260},
       {260, 150}},
      {"H4 drags the rearfoot line only",
       4,
       210,
       270,
       true,
       {160, 140},
       {240, 140},
       {240, 270},
       {210, 270},
       {260, 140}},
      {"H3 drags the split and the rearfoot line",
       3,
       230,
       250,
       true,
       {160, 140},
       {230, 140},
       {230, 250},
       {200, 250},
       {260, 140}},
      {"H1 and H5 share the forefoot line",
       5,
       270,
       130,
       true,
       {160, 130},
       {240, 130},
       {240, 260},
       {200, 260},
       {270, 130}},
      {"H1 within 5 pixels of the frame is refused",
       1,
       84,
       140,
       false,
       {160, 140},
       {240, 140},
       {240, 260},
       {200, 260},
       {260, 140}},
      {"H1 five pixels in is taken",
       1,
       85,
       140,
       true,
       {85, 140},
       {240, 140},
       {240, 260},
       {200, 260},
       {260, 140}},
      {"H1 may not pass H5",
       1,
       256,
       140,
       false,
       {160, 140},
       {240, 140},
       {240, 260},
       {200, 260},
       {260, 140}},
      {"H4 stays below the forefoot line",
       4,
       200,
       144,
       false,
       {160, 140},
       {240, 140},
       {240, 260},
       {200, 260},
       {260, 140}},
  };
  for (const auto& c : cases) {
    // A new layout for each case, so that an accepted drag does not shift the limits of the next
    // one.
    ZoneLayout layout = Right400();
    EXPECT_EQ(layout.Drag(c.handle, c.x, c.y), c.taken) << c.what;
    const ZonePoint expected[] = {c.h1, c.h2, c.h3, c.h4, c.h5};
    for (int n = 1; n <= 5; ++n)
      EXPECT_EQ(layout.Handle(n), expected[n - 1]) << c.what << ": H" << n;
  }
}

// The grid step is 10 pixels both ways: 253 snaps to 250 and 147 to 150. The snapped lines also
// move the handles that share them, here H3 and H1.
TEST(ZoneLayout, AReleaseSnapsToTheSensorGridOrKeepsTheLastAcceptedPlace) {
  ZoneLayout layout = Right400();
  ASSERT_TRUE(layout.Drag(2, 253, 147));
  EXPECT_TRUE(layout.Release(2, 253, 147, 10, 10));
  EXPECT_EQ(layout.Handle(2), (ZonePoint{250, 150}));
  EXPECT_EQ(layout.Handle(3).x, 250);
  EXPECT_EQ(layout.Handle(1).y, 150);
  // Halves go to the even multiple.
  EXPECT_TRUE(layout.Release(2, 245, 155, 10, 10));
  // 245 is 24.5 steps and goes to 24, while 155 is 15.5 steps and goes to 16.
  EXPECT_EQ(layout.Handle(2), (ZonePoint{240, 160}));
  // y 160 is where the forefoot line now lies, so this drag moves H1 sideways without moving the
  // line.
  ASSERT_TRUE(layout.Drag(1, 100, 160));
  // x 84 is too close to the frame at 80, so the release is refused and H1 stays where the drag
  // left it.
  EXPECT_FALSE(layout.Release(1, 84, 160, 10, 10));
  EXPECT_EQ(layout.Handle(1), (ZonePoint{100, 160})) << "the last accepted position";
}

// H1 is at (160, 140). A pointer 4 pixels off both ways catches it, one 5 pixels off does not, and
// 0 means no handle.
TEST(ZoneLayout, OnlyAPointerNearAHandleCatchesIt) {
  const ZoneLayout layout = Right400();
  EXPECT_EQ(layout.HandleAt(164, 136), 1);
  EXPECT_EQ(layout.HandleAt(165, 140), 0);
  EXPECT_EQ(layout.HandleAt(200, 257), 4);
  EXPECT_EQ(layout.HandleAt(10, 10), 0);
}

}  // namespace
}  // namespace vard99::testing
