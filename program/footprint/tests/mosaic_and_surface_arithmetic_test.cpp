// The mosaic's grid, paging and gait phases, the 3D view's doubled image and heights,
// and the real-size print's geometry, without windows.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "footprint/mosaic_paging.h"
#include "footprint/real_size_frame.h"
#include "footprint/surface_heights.h"

namespace vard99 {
namespace {

// Plain functions are checked here against numbers worked out by hand, with no window or plate
// involved. A mosaic range is made by Opening and then changed in place by paging and zooming, so
// within a test each expectation depends on the calls before it. The phase marks build up click by
// click in the same way before they are turned into texts. The 3D tests go from the source cells
// to the doubled image, then to heights read from it by orientation and threshold, and the print
// tests go from plate millimetres to pixels and back.
TEST(MosaicGrid, OpensOnTheFirstHundredOnTheSmallestGridThatHoldsThem) {
  // n is the smallest side whose square holds the images shown: 50 needs 8 because 7 x 7 = 49
  // falls one short, and 10 needs 4 because 3 x 3 = 9. Of 150 images the first 100 are taken,
  // hence 10.
  const struct {
    int count, last, n;
  } cases[] = {{100, 100, 10}, {50, 50, 8}, {10, 10, 4}, {150, 100, 10}, {1, 1, 1}};
  for (const auto& c : cases) {
    const mosaic::Range r = mosaic::Opening(c.count);
    EXPECT_EQ(r.first, 1) << c.count;
    EXPECT_EQ(r.last, c.last) << c.count;
    EXPECT_EQ(r.n, c.n) << c.count;
    EXPECT_FALSE(r.zoomOutEnabled) << "zoom out is disabled at opening";
  }
}

TEST(MosaicGrid, PagesForwardToTheLastImageAndBackWithOneImageOfOverlap) {
  mosaic::Range r = mosaic::Opening(150);
  EXPECT_FALSE(mosaic::GoPrev(r)) << "already at the first image";
  ASSERT_TRUE(mosaic::GoNext(r, 150));
  // One image of overlap would give 100 to 199, past the end, so the range slides back to end on
  // 150 and still fills the grid: 150 - 99 = 51.
  EXPECT_EQ(r.first, 51);
  EXPECT_EQ(r.last, 150);
  EXPECT_FALSE(mosaic::GoNext(r, 150)) << "the last image is shown";
  ASSERT_TRUE(mosaic::GoPrev(r));
  // Keeping 51 as the last image would start the range below 1, so it is held at 1 to 100.
  EXPECT_EQ(r.first, 1);
  EXPECT_EQ(r.last, 100);

  mosaic::Range far = mosaic::Opening(400);
  mosaic::GoNext(far, 400);
  mosaic::GoNext(far, 400);
  // With room to spare the old last image becomes the new first: 1-100, then 100-199, then
  // 199-298.
  EXPECT_EQ(far.first, 199);
  EXPECT_EQ(far.last, 298);
  mosaic::GoPrev(far);
  EXPECT_EQ(far.first, 100);
  EXPECT_EQ(far.last, 199) << "the old first image stays as the new last";
}

TEST(MosaicGrid, ZoomStopsAtTwoByTwoAndWhenTheGridHoldsEveryImage) {
  mosaic::Range r = mosaic::Opening(10);  // 4 x 4
  // A zoom takes one off the side and keeps the first image: 4 x 4 becomes 3 x 3, which ends at
  // image 9.
  EXPECT_TRUE(mosaic::ZoomIn(r));
  EXPECT_EQ(r.n, 3);
  EXPECT_EQ(r.last, 9);
  EXPECT_TRUE(r.zoomOutEnabled);
  EXPECT_TRUE(mosaic::ZoomIn(r));
  EXPECT_EQ(r.n, 2);
  EXPECT_FALSE(r.zoomInEnabled) << "at 2 x 2";
  EXPECT_FALSE(mosaic::ZoomIn(r)) << "refused";
  EXPECT_EQ(r.n, 2);
  EXPECT_TRUE(mosaic::ZoomOut(r, 10));
  EXPECT_EQ(r.n, 3);
  EXPECT_EQ(r.last, 9);
  EXPECT_TRUE(r.zoomInEnabled);
  // 4 x 4 has 16 cells for 10 images, so the range ends at 10 and a wider grid would show nothing
  // more.
  EXPECT_TRUE(mosaic::ZoomOut(r, 10));
  EXPECT_EQ(r.n, 4);
  EXPECT_EQ(r.first, 1) << "the grid holds more cells than images";
  EXPECT_EQ(r.last, 10);
  EXPECT_FALSE(r.zoomOutEnabled);
  EXPECT_FALSE(mosaic::ZoomOut(r, 10));
}

TEST(MosaicGrid, TheImageUnderAPointCountsRowByRow) {
  mosaic::Range r;
  r.first = 1;
  r.n = 4;
  // Cells are 160 / 4 = 40 pixels wide and high: x 85 is column 2, y 45 is row 1, both from 0, so
  // the image is 1 + 1 * 4 + 2 = 7.
  EXPECT_EQ(mosaic::ImageAt(85, 45, 160, 160, r), 7);
  EXPECT_EQ(mosaic::ImageAt(0, 0, 160, 160, r), 1);
  r.first = 51;
  // The last cell is 15 places after the first, and counting starts at the range's first image: 51
  // + 15 = 66.
  EXPECT_EQ(mosaic::ImageAt(159, 159, 160, 160, r), 66);
  // The inverse of ImageAt: image 7 is again row 1, column 2, so its corner lies at 80, 40.
  const mosaic::Cell c = mosaic::CellOf(7, 160, 160, {1, 16, 4, true, false});
  EXPECT_EQ(c.left, 80);
  EXPECT_EQ(c.top, 40);
  // A side of 0 gives image 1 although the range still starts at 51.
  r.n = 0;
  EXPECT_EQ(mosaic::ImageAt(85, 45, 160, 160, r), 1) << "no grid";
}

TEST(MosaicPhases, ClicksSetTheMarksInOrderThenAreIgnored) {
  mosaic::Marks m{-1, -1, -1, -1};
  EXPECT_FALSE(mosaic::MarkPhase(m, 1, 60)) << "the first image is T1 already";
  // -1 stands for a mark not yet set. The first accepted click sets T2 and fills T1 with image 1.
  ASSERT_TRUE(mosaic::MarkPhase(m, 20, 60));
  EXPECT_EQ(m, (mosaic::Marks{1, 20, -1, -1}));
  // The second click sets T3 and closes the cycle with T4 on the last image, 60.
  ASSERT_TRUE(mosaic::MarkPhase(m, 35, 60));
  EXPECT_EQ(m, (mosaic::Marks{1, 20, 35, 60}));
  EXPECT_FALSE(mosaic::MarkPhase(m, 40, 60)) << "T4 is set";
  EXPECT_EQ(m, (mosaic::Marks{1, 20, 35, 60}));

  mosaic::Marks back{-1, -1, -1, -1};
  // Clicking 30 and then 12 must give the same marks as 12 and then 30, or a phase would have a
  // negative length.
  mosaic::MarkPhase(back, 30, 60);
  mosaic::MarkPhase(back, 12, 60);
  EXPECT_EQ(back, (mosaic::Marks{1, 12, 30, 60})) << "sorted";
}

TEST(MosaicPhases, TimesAndPercentagesOfTheMarksAndPhases) {
  // A mark's time is its image number times 10.0, so image 20 gives 200 and 20 / 60 = 33.3 %. A
  // phase is the difference of its marks: 19 images, 190 and 31.7 %.
  const mosaic::PhaseTexts t = mosaic::PhaseTextsOf({1, 20, 35, 60}, 10.0, 60);
  EXPECT_EQ(t.time[1], "200");
  EXPECT_EQ(t.percent[1], "33.3");
  EXPECT_EQ(t.phaseTime[0], "190");
  EXPECT_EQ(t.phasePercent[0], "31.7");
  EXPECT_EQ(t.time[3], "600");
  EXPECT_EQ(t.percent[3], "100.0");
  const mosaic::PhaseTexts unset = mosaic::PhaseTextsOf({1, 20, -1, -1}, 10.0, 60);
  EXPECT_EQ(unset.time[2], "");
  EXPECT_EQ(unset.phaseTime[1], "") << "a phase needs both its marks";
  EXPECT_EQ(unset.phaseTime[0], "190");
}

TEST(Surface, DoublingAveragesNeighboursAndHalvesTheEdges) {
  const std::vector<uint8_t> source = {10, 21, 9,  //
                                       30, 40, 50};
  // Rows come before columns in the call. Source cells land on the even rows and columns, and the
  // odd ones are computed from them in whole numbers: (10 + 21) / 2 gives 15.
  const surface::DoubledImage d = surface::Upsample2x(source.data(), 2, 3);
  ASSERT_EQ(d.width, 6);
  ASSERT_EQ(d.height, 4);
  const auto at = [&d](int r, int c) { return int(d.cells[size_t(r * d.width + c)]); };
  EXPECT_EQ(at(0, 0), 10);
  EXPECT_EQ(at(0, 1), 15) << "between 10 and 21";
  EXPECT_EQ(at(0, 5), 4) << "right of a last 9";
  EXPECT_EQ(at(1, 0), 20) << "between 10 and 30 below";
  EXPECT_EQ(at(1, 1), (10 + 21 + 30 + 40) / 4) << "the four diagonal neighbours";
  // This cell is made from computed cells, 4 above and 50 / 2 = 25 below, giving 14, so those must
  // be filled before it.
  EXPECT_EQ(at(1, 5), (at(0, 5) + at(2, 5)) / 2) << "right edge: the odd cells above and below";
  EXPECT_EQ(at(3, 0), 15) << "last row: half the cell above";
  EXPECT_EQ(at(3, 1), (30 + 40) / 4);
  // (50 + 15) / 4 gives 16.
  EXPECT_EQ(at(3, 5), (50 + at(3, 0)) / 4) << "the last cell takes the first of its row";

  std::vector<uint8_t> square(40 * 40, 100);
  const surface::DoubledImage big = surface::Upsample2x(square.data(), 40, 40);
  EXPECT_EQ(big.width, 80);
  EXPECT_EQ(big.height, 80);
  // The surface has one point fewer than the doubled cells in each direction: 80 - 1 = 79.
  const surface::SurfaceSize points = surface::SizeOf(big, 0);
  EXPECT_EQ(points.across, 79);
  EXPECT_EQ(points.deep, 79);
}

TEST(Surface, HeightsAboveTheThresholdOnlyInEachQuarterTurn) {
  // A 4 x 6 doubled image whose cells hold their index.
  surface::DoubledImage d{6, 4, {}};
  d.cells.resize(24);
  std::iota(d.cells.begin(), d.cells.end(), uint8_t{0});
  // Unturned, x is the column and z the row, so point 2, 1 reads cell 8. A half turn mirrors both
  // and reads row 3, column 4, which is cell 22.
  EXPECT_EQ(surface::HeightAt(d, 0, 2, 1, 0), 1 * 6 + 2);
  EXPECT_EQ(surface::HeightAt(d, 2, 2, 1, 0), (4 - 1) * 6 + (6 - 2));
  EXPECT_EQ(surface::HeightAt(d, 0, 2, 1, 8), 0) << "at the threshold: flat";
  EXPECT_EQ(surface::HeightAt(d, 0, 3, 1, 8), 9);
  // A quarter turn swaps the sides, and never reads past the image.
  for (int o : {1, 3}) {
    // Unturned the size would be 5 across and 3 deep.
    const surface::SurfaceSize s = surface::SizeOf(d, o);
    EXPECT_EQ(s.across, 3);
    EXPECT_EQ(s.deep, 5);
    for (int x = 1; x <= s.across; ++x)
      for (int z = 1; z <= s.deep; ++z) EXPECT_LT(surface::HeightAt(d, o, x, z, -1), 24);
  }
  // Orientations wrap round in both directions and stay within 0 to 3.
  EXPECT_EQ(surface::Turned(0, -1), 3);
  int o = 0;
  for (int i = 0; i < 4; ++i) o = surface::Turned(o, 1);
  EXPECT_EQ(o, 0);
}

TEST(Surface, PlateGridAndSlidersAndColourSteps) {
  // The columns follow from the cell count: 2048 / 32 = 64. Without a plate the grid is 40 x 40,
  // whatever the other arguments.
  EXPECT_EQ(surface::GridOf(2048, true, 32).rows, 32);
  EXPECT_EQ(surface::GridOf(2048, true, 32).columns, 64);
  EXPECT_EQ(surface::GridOf(2048, true, 0).rows, 1) << "at least one row";
  EXPECT_EQ(surface::GridOf(2048, false, 32).rows, 40) << "plate not found";
  EXPECT_EQ(surface::GridOf(2048, false, 32).columns, 40);
  // Moving the second argument from 100 down to 10 raises the axis by 900, ten for each unit.
  EXPECT_EQ(surface::HeightAxisMaximum(100, 100), 10);
  EXPECT_EQ(surface::HeightAxisMaximum(100, 10), 910);
  const auto steps = surface::ColourSteps();
  EXPECT_EQ(steps[0].level, 45);
  EXPECT_EQ(steps[0].colourEntry, 9);
  EXPECT_EQ(steps[9].level, 240);
  EXPECT_EQ(steps[9].colourEntry, 99);
}

// The toolkit's range gradient runs from the bottom of the height axis (0) to its top (1):
// the highest pressures take the last steps' colours, the slopes the first, whatever the
// height slider makes of the axis.
TEST(Surface, ALevelStandsOnTheGradientWhereItsHeightStandsOnTheAxis) {
  // The position is level / top, so 240 of 480 is 0.5. It is capped at 1, as for 300 of 255, and a
  // top of 0 gives 1 instead of a division by zero.
  const struct {
    double level;
    int top;
    double position;
  } cases[] = {{0, 255, 0.0}, {255, 255, 1.0}, {240, 480, 0.5},
               {45, 90, 0.5}, {300, 255, 1.0}, {10, 0, 1.0}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(surface::GradientPosition(c.level, c.top), c.position)
        << c.level << " of " << c.top;
}

TEST(RealSize, PlateWidthsFormatsAndTheCut) {
  EXPECT_EQ(real_size::PlateWidthMm(0, 7.62, 1), 1) << "0 mm counts as 1 mm";
  // 21 x 7.62 = 160.02 mm, taken as 160, and three of these make 480.
  EXPECT_EQ(real_size::PlateWidthMm(21, 7.62, 12), 480) << "plate 12: three plates, once";
  bool check = false;
  // The flag is written in both cases: plate 15 becomes 9 and sets it, while 14 stays as it is and
  // clears it.
  EXPECT_EQ(real_size::KnownPlate(15, &check), 9);
  EXPECT_TRUE(check);
  EXPECT_EQ(real_size::KnownPlate(14, &check), 14);
  EXPECT_FALSE(check);
  EXPECT_EQ(real_size::Formats()[2].widthMm, 277);
  EXPECT_EQ(real_size::Formats()[2].heightMm, 400);
  EXPECT_EQ(real_size::RenderSize(480, 12).height, real_size::RenderSize(480, 12).width / 3);
  const real_size::Size render = real_size::RenderSize(400, 1);
  EXPECT_EQ(render.width, 1512);
  // A4 portrait at (0, 0) on a 500-pixel drawing of a 400 mm plate: 190 x 277 mm.
  const float scale = real_size::ScaleOf(500, 400);
  const real_size::Rect cut = real_size::CutOf(
      {0, 0, real_size::ToPixels(190, scale), real_size::ToPixels(277, scale)}, {500, 500}, render);
  // One pixel of the drawing stands for 400 / 500 = 0.8 mm, so rounding to whole pixels stays
  // within the 1 mm allowed.
  EXPECT_NEAR(cut.width / real_size::kPixelsPerMm, 190, 1);
  EXPECT_NEAR(cut.height / real_size::kPixelsPerMm, 277, 1);
}

}  // namespace
}  // namespace vard99
