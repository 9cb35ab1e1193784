// The twelve-zone page's markers and table without a window: the derived rows and rays,
// the lines' special cases, the foot's angle, the mouse taking and moving the markers,
// and the table's figures at an image and at the maximum image.
#include "footprint/twelve_zone_markers.h"

#include <gtest/gtest.h>

#include "footprint/twelve_zone_table.h"

namespace vard99::testing {
namespace {

using footprint::TCell;
using footprint::TCellSize;

// Sets the two end points only. The slope, the hit band and the drag state keep their values, so a
// test that needs them must compute or set them itself.
void Place(TAxis& a, int x1, int y1, int x2, int y2) {
  a.x1 = x1;
  a.y1 = y1;
  a.x2 = x2;
  a.y2 = y2;
}

// The axes of a left foot on a 40-row plate, with rows 3 to 5 across it.
TAxisSet LeftFoot() {
  // Markers are numbered from 1. Markers 1 and 2 are the two long axes, both running from row 36
  // to row 6, and 3 to 5 are level rows at 40, 10 and 5.
  TAxisSet m;
  Place(m(1), 30, 36, 20, 6);
  Place(m(2), 12, 36, 18, 6);
  Place(m(3), 8, 40, 34, 40);
  Place(m(4), 8, 10, 34, 10);
  Place(m(5), 8, 5, 34, 5);
  return m;
}

// Marker 4 lies at row 10 and marker 3 at row 40, so a third is (40 - 10) / 3 = 10 and the derived
// rows fall at 20 and 30. Mode 2 derives only these rows.
TEST(TwelveZoneMarkers, RowsSixAndSevenDivideTheWayFromMarkerFourToMarkerThreeInThirds) {
  TAxisSet m = LeftFoot();
  footprint::ComputeDerivedMarkers(m, 2);
  EXPECT_EQ(m(6).y1, 20);
  EXPECT_EQ(m(6).y2, 20);
  EXPECT_EQ(m(7).y1, 30);
  for (int n : {6, 7}) {
    EXPECT_EQ(m(n).x1, 8) << "spanning marker 3's columns";
    EXPECT_EQ(m(n).x2, 34);
  }
  EXPECT_EQ(m(8).x1, TAxis{}.x1) << "mode 2 leaves the rays";
}

// The first points stand at columns 30 and 12, so a third of the way is 6: ray 8 starts at 24 and
// ray 9 at 18. The axes are y = 3x - 54 and y = -5x + 96, which meet at x = 18.75, y = 2.25 before
// that becomes a whole cell. Mode 1 derives only the rays.
TEST(TwelveZoneMarkers, TheRaysStartBetweenTheAxesFirstPointsAndMeetWhereTheAxesMeet) {
  TAxisSet m = LeftFoot();
  footprint::ComputeDerivedMarkers(m, 1);
  EXPECT_EQ(m(8).x1, 24);
  EXPECT_EQ(m(9).x1, 18);
  EXPECT_EQ(m(8).y1, 36);
  EXPECT_EQ(m(9).y1, 36);
  const TCell meet = footprint::RayIntersection({m(1).slope, m(1).intercept},
                                                {m(2).slope, m(2).intercept});
  EXPECT_EQ((TCell{m(8).x2, m(8).y2}), meet);
  EXPECT_EQ((TCell{m(9).x2, m(9).y2}), meet);
  EXPECT_EQ(m(6).y1, TAxis{}.y1) << "mode 1 leaves the rows";
  footprint::ComputeDerivedMarkers(m, 0);
  EXPECT_EQ(m(6).y1, 20) << "mode 0 does both";
}

// Two cases would otherwise divide by zero. Parallel lines give column 1, and a vertical line
// counts its width as 0.001: here the slope is 10 / 0.001 = 10000 and the intercept 2 - 4 * 10000
// = -39998. The oblique line is the plain case: (11 - 3) / (6 - 2) = 2, and 3 - 2 * 2 = -1.
TEST(TwelveZoneMarkers, ParallelLinesMeetAtColumnOneAndAVerticalLineHasASteepSlope) {
  const TCell parallel = footprint::RayIntersection({2, 1}, {2, 5});
  EXPECT_EQ(parallel.x, 1);
  EXPECT_EQ(parallel.y, 7) << "on the second line at x 1";
  const footprint::TLine vertical = footprint::LineThroughPoints(4, 2, 4, 12);
  EXPECT_FLOAT_EQ(vertical.slope, 10 / 0.001f);
  EXPECT_FLOAT_EQ(vertical.intercept, 2 - 4 * vertical.slope);
  const footprint::TLine oblique = footprint::LineThroughPoints(2, 3, 6, 11);
  EXPECT_FLOAT_EQ(oblique.slope, 2);
  EXPECT_FLOAT_EQ(oblique.intercept, -1);
}

// The angle is that of a triangle between the ray's second point and the place where its line
// crosses column 0: the column over the difference in rows. In the first case that is 10 over 6 -
// (-24) = 30. A level ray has no difference in rows and must give 0, not 90 degrees.
TEST(TwelveZoneMarkers, TheFootsAngleIsThatOfRayEightSignedByItsSlope) {
  TAxisSet m;
  const struct {
    int x1, y1, x2, y2;
    double angle;
  } cases[] = {
      {20, 36, 10, 6, 18.43},   // slope 3, y0 -24: atan(10 / 30)
      {10, 36, 20, 6, -18.43},  // slope -3, y0 66: atan(20 / 60), leaning the other way
      {10, 6, 20, 6, 0},        // level: the intercept is the row itself
  };
  for (const auto& c : cases) {
    Place(m(8), c.x1, c.y1, c.x2, c.y2);
    EXPECT_NEAR(footprint::FootAxisAngle(m), c.angle, 0.01) << c.x1 << "," << c.y1;
  }
}

// Cells count from 1, so cell (3, 4) of 10 pixels has its centre at (25, 35), and the square
// reaches 6 pixels each way. A row's band lies 4 pixels either side of 10 * 10 = 100 and runs from
// 8 * 10 + 6 to 30 * 10 - 6. The row is given from right to left here, and the band still has left
// below right.
TEST(TwelveZoneMarkers, HandlesAndRowBandsAreWhereTheCellsAreDrawn) {
  const TPixelRect square = footprint::HandleSquare(3, 4, 10, 10);
  EXPECT_EQ(square.left, 19);
  EXPECT_EQ(square.top, 29);
  EXPECT_EQ(square.right, 31);
  EXPECT_EQ(square.bottom, 41);
  TAxis row;
  Place(row, 30, 10, 8, 10);
  const TPixelRect band = footprint::RowHitRect(row, 10);
  EXPECT_EQ(band.left, 86);
  EXPECT_EQ(band.top, 96);
  EXPECT_EQ(band.right, 294);
  EXPECT_EQ(band.bottom, 104);
}

// The point goes to the cell found by dividing the pixels by the cell size: (320, 350) gives (32,
// 35). The return value of the release is the mode to pass to ComputeDerivedMarkers, here 1 for
// the rays.
TEST(TwelveZoneMarkers, AnAxisEndDraggedMovesThatPointAndAsksForTheRays) {
  TAxisSet m = LeftFoot();
  const TCellSize cell{10, 10};
  footprint::MarkersMouseDown(m, 296, 356, cell);  // marker 1's first point, (30, 36)
  EXPECT_EQ(m(1).dragMode, 2);
  bool over = true;
  EXPECT_TRUE(footprint::MarkersMouseMove(m, 320, 350, cell, &over));
  EXPECT_EQ(m.active, 1);
  EXPECT_EQ((TCell{m(1).x1, m(1).y1}), (TCell{32, 35}));
  footprint::MarkersClick(m, 296, 356);
  EXPECT_EQ(footprint::MarkersMouseUp(m, 330, 350, cell), 1);
  EXPECT_EQ((TCell{m(1).x1, m(1).y1}), (TCell{33, 35}));
  EXPECT_EQ(m(1).dragMode, 0);
  EXPECT_EQ(m.active, 0);
  // The second point wins where both squares hold the mouse.
  Place(m(2), 12, 36, 12, 36);
  footprint::MarkersMouseDown(m, 115, 355, cell);
  EXPECT_EQ(m(2).dragMode, 3);
}

// A row needs two presses: the first click selects it and only the next press takes it, as drag
// mode 1. It then moves by rows alone, 152 giving row 15 and 162 row 16, and the release returns 2
// for the rows. A release returning 0 means nothing moved, whereas mode 0 of ComputeDerivedMarkers
// derives both, so the two must not be mixed up.
TEST(TwelveZoneMarkers, ARowIsSelectedByAClickThenCarriedUpOrDownAndAsksForTheRows) {
  TAxisSet m = LeftFoot();
  const TCellSize cell{10, 10};
  // The press is tested against the stored band, which LeftFoot does not fill in.
  m(4).hit = footprint::RowHitRect(m(4), cell.width);
  bool over = false;
  EXPECT_FALSE(footprint::MarkersMouseMove(m, 150, 100, cell, &over));
  EXPECT_TRUE(over) << "the hand over a row's band";
  footprint::MarkersMouseDown(m, 150, 100, cell);
  footprint::MarkersClick(m, 150, 100);
  EXPECT_TRUE(m(4).selected);
  EXPECT_EQ(footprint::MarkersMouseUp(m, 150, 100, cell), 0) << "a click moves nothing";
  footprint::MarkersMouseMove(m, 150, 100, cell, &over);
  footprint::MarkersMouseDown(m, 150, 100, cell);
  EXPECT_EQ(m(4).dragMode, 1);
  EXPECT_TRUE(footprint::MarkersMouseMove(m, 150, 152, cell, &over));
  EXPECT_EQ(m(4).y1, 15);
  footprint::MarkersClick(m, 150, 100);
  EXPECT_EQ(footprint::MarkersMouseUp(m, 150, 162, cell), 2);
  EXPECT_EQ(m(4).y1, 16);
  EXPECT_EQ(m(4).y2, 16);
  EXPECT_EQ(m(4).hit.top, 156) << "its band follows";
  // Markers 3 and 6 to 9 cannot be taken.
  TAxisSet fixed = LeftFoot();
  // This point lies inside the handle square that marker 3's first point would have, 69 to 81
  // across and 389 to 401 down, so it is refused because of the marker and not for missing it.
  footprint::MarkersMouseDown(fixed, 80, 400, cell);
  footprint::MarkersClick(fixed, 80, 400);
  EXPECT_EQ(fixed.active, 0);
  for (const TAxis& a : fixed.axes) EXPECT_EQ(a.dragMode, 0);
}

// The figures rise by 1 per zone so that a mixed-up zone shows. The curves have three images: for
// the first zone 20.6 at the third one is shown as 21, and for the twelfth 31.6 as 32.
std::array<footprint::TZoneFigures, footprint::kZones12> TwelveZones() {
  std::array<footprint::TZoneFigures, footprint::kZones12> zones;
  for (int z = 0; z < footprint::kZones12; ++z) {
    footprint::TZoneFigures& f = zones[static_cast<size_t>(z)];
    f.computed = true;
    for (auto& curve : f.curves) curve = {0, 10.4 + z, 20.6 + z};
    f.atMaximum = {100.0 + z, 30, 40, 50.5};
  }
  return zones;
}

// Positions count from 1: 1 to 3 are the images of the curves, 4 is the maximum image and 5 lies
// past it. A value of 0 in a curve is shown as an empty text, not as 0.
TEST(TwelveZoneTable, TheTableShowsTheTrackBarsImageAndTheZoneForceItselfAtTheMaximum) {
  std::array<footprint::TZoneFigures, footprint::kZones12> zones = TwelveZones();
  zones[4].shown = false;
  const struct {
    const char* what;
    int position;
    const char* zone1;
    const char* zone12;
  } cases[] = {
      {"an image where the zone bears nothing is empty", 1, "", ""},
      {"an image shows the curves' values", 3, "21", "32"},
      {"the maximum image shows the kept values", 4, "100", "111"},
      {"past the maximum everything is empty", 5, "", ""},
  };
  for (const auto& c : cases) {
    const footprint::TZoneTableTexts texts = footprint::ZoneTableTexts(zones, c.position);
    EXPECT_EQ(texts[0][0], c.zone1) << c.what;
    EXPECT_EQ(texts[11][0], c.zone12) << c.what;
  }
  // A hidden zone gives no value at all, which is different from an empty text: the one leaves the
  // row as it was, the other blanks it. At the maximum image the row is filled anyway, and the
  // kept 50.5 appears as 50, not 51.
  EXPECT_FALSE(footprint::ZoneTableTexts(zones, 3)[4][0].has_value()) << "a hidden zone keeps its row";
  EXPECT_EQ(footprint::ZoneTableTexts(zones, 4)[4][3], "50") << "hidden rows show the maximum too";
  zones[6].computed = false;
  // Zone 5 is still hidden here, yet its cells must be empty texts too and not missing values, so
  // a failure clears its row as well.
  for (int position : {3, 4})
    for (const auto& row : footprint::ZoneTableTexts(zones, position))
      for (const auto& cell : row) EXPECT_EQ(cell, "") << "a zone failing empties the table";
}

}  // namespace
}  // namespace vard99::testing
