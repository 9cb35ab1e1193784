// Pixel probes on the normal, iso and percentage views.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "drawing/cell_drawing.h"
#include "drawing/pressure_level.h"
#include "drawing/tests/cell_view_fixture.h"
#include "settings/current_measure.h"

namespace vardbox {
namespace {

using testing::CellViewTest;
using testing::kUntouched;
using Span = std::pair<int, int>;

// The limit itself counts as loaded. The sensor at (2, 3) has its centre at (26, 36) and covers
// columns 21 to 31, so the probe at column 21 hits its left edge. The point (62, 62) lies inside
// the cell that the sensor at (6, 6) would fill if 19 were drawn.
TEST_F(CellViewTest, AValueAtTheSensorThresholdIsDrawnAndOneBelowItIsNot) {
  Shape(a_, 10, 10, 0, 1);
  SensorThreshold = 20;
  Set(a_, 0, 2, 3, 20);
  Set(a_, 0, 6, 6, 19);
  DisplayOptions.OptSquareCells = 1;
  DisplayOptions.OptFullCells = 1;
  // Levels are used directly as palette indices, and the fixture gives each level its own colour,
  // so a wrong level shows up as a wrong colour.
  const uint32_t level = Entry(PressureLevel(20));
  const struct {
    const char* view;
    QImage picture;
    QPoint probe;  // inside the cell, clear of the percentage label
  } cases[] = {
      {"normal", Normal(0, 100, 100, 110, 110), QPoint(21, 35)},
      {"percentage", Percent(0, 100, 100), QPoint(21, 35)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    EXPECT_EQ(At(c.picture, c.probe.x(), c.probe.y()), level) << "value 20 at (2, 3)";
    EXPECT_EQ(At(c.picture, 62, 62), Entry(kEntryBackground)) << "value 19 at (6, 6)";
  }
  EXPECT_EQ(At(cases[0].picture, 99, 99), Entry(kEntryBackground));
  EXPECT_EQ(At(cases[0].picture, 100, 50), kUntouched) << "the background stops at the width";
}

// Full cells stay off here, so the size follows the value. Both edges belong to the cell: a half
// size of 5 around 66 covers the 11 pixels from 61 to 71.
TEST_F(CellViewTest, LevelSizedCellsAtATenPixelPitch) {
  Shape(a_, 10, 10, 0, 1);
  SensorThreshold = 1;
  Set(a_, 0, 1, 1, 1);    // level 1
  Set(a_, 0, 6, 6, 255);  // level 100
  DisplayOptions.OptSquareCells = 1;
  const QImage picture = Normal(0, 100, 100);
  // Centres at 15.5 and 65.5, rounded to the even 16 and 66.
  EXPECT_EQ(RowSpan(picture, 16, Entry(1)), Span(15, 17)) << "half size 1";
  EXPECT_EQ(ColumnSpan(picture, 16, Entry(1)), Span(15, 17));
  EXPECT_EQ(RowSpan(picture, 66, Entry(100)), Span(61, 71)) << "half size 5";
  EXPECT_EQ(ColumnSpan(picture, 66, Entry(100)), Span(61, 71));
}

// Factors 2 and 8 turn 10 sensors into 20 and 80 columns, so sides of 200 and 800 keep the pitch
// at 10 pixels and only the factor can change the cell. The corner centre is at 6: a half size of
// 5 covers 1 to 11, and 6 covers 0 to 12.
TEST_F(CellViewTest, FullCellsAreOnePixelLargerOnEachSideAtFactor8) {
  // Only the corner sensor stays above the threshold through the doublings, so the
  // picture holds one cell of the interpolated grid.
  Shape(a_, 10, 10, 0, 1);
  SensorThreshold = 200;
  Set(a_, 0, 0, 0, 255);
  DisplayOptions.OptSquareCells = 1;
  DisplayOptions.OptFullCells = 1;
  const struct {
    uint8_t factor;
    int side;  // of the picture, for a 10-pixel pitch
    Span cell;
  } cases[] = {{0, 100, {1, 11}}, {2, 200, {1, 11}}, {8, 800, {0, 12}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.factor));
    DisplayOptions.OptInterpolation = c.factor;
    const QImage picture = Normal(0, c.side, c.side);
    EXPECT_EQ(RowSpan(picture, 6, Entry(100)), c.cell);
    EXPECT_EQ(ColumnSpan(picture, 6, Entry(100)), c.cell);
    // The count equals one square, 121 or 169 pixels, so no second cell of this level exists
    // elsewhere in the picture.
    EXPECT_EQ(Count(picture, Entry(100)),
              (c.cell.second - c.cell.first + 1) * (c.cell.second - c.cell.first + 1));
  }
}

// Drawing also writes the shift into the acquisition, which is why it is read only after each
// picture. The zoom acts through the pitch, 40 pixels at 100 percent and 60 at 150, so the cell
// grows along with the distance between cells.
TEST_F(CellViewTest, AZoomOf150PercentEnlargesCellsAndShiftsThem200Pixels) {
  Shape(a_, 10, 10, 0, 1);
  SensorThreshold = 1;
  Set(a_, 0, 6, 6, 255);
  DisplayOptions.OptSquareCells = 1;
  const uint32_t level = Entry(100);

  QImage picture = Normal(0, 400, 400);
  EXPECT_EQ(a_.DrawShiftX, 0);
  EXPECT_EQ(RowSpan(picture, 260, level), Span(240, 280)) << "centre 260.5, half size 20";

  a_.DrawPercent = 150;
  picture = Normal(0, 400, 400);
  EXPECT_EQ(a_.DrawShiftX, 200);
  EXPECT_EQ(a_.DrawShiftY, 200);
  // Centre 6 x 60 + 30.5 = 390.5 before the shift; half size 30.
  EXPECT_EQ(RowSpan(picture, 190, level), Span(160, 220));
  EXPECT_EQ(ColumnSpan(picture, 190, level), Span(160, 220));
}

// The shift of 7 is planted before drawing to show who owns it: the static type overwrites it with
// the one for its zoom percentage, here 0, while the walkway keeps it and ignores the view offset
// and zoom.
TEST_F(CellViewTest, PanAndZoomMoveTheCellsOfEveryTypeButTheWalkway) {
  SensorThreshold = 1;
  DisplayOptions.OptSquareCells = 1;
  DisplayOptions.OptFullCells = 1;
  const struct {
    const char* what;
    uint8_t type;
    int shiftAfter;
    int centre;
  } cases[] = {
      {"static: the shift is reset, then (65.5 - 30) x 2", 0, 0, 71},
      {"walkway: its own shift alone, 65.5 - 7 rounded to the even 58", 5, 7, 58},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shape(a_, 10, 10, c.type, 1);
    Set(a_, 0, 6, 6, 255);
    a_.ViewOffsetX = a_.ViewOffsetY = 30;
    a_.ViewZoom = 2;
    a_.DrawShiftX = a_.DrawShiftY = 7;
    const QImage picture = Normal(0, 100, 100);
    EXPECT_EQ(a_.DrawShiftX, c.shiftAfter);
    EXPECT_EQ(a_.DrawShiftY, c.shiftAfter);
    // The zoom moves the cells; their size comes from the pitch alone.
    EXPECT_EQ(RowSpan(picture, c.centre, Entry(100)), Span(c.centre - 5, c.centre + 5));
    EXPECT_EQ(ColumnSpan(picture, c.centre, Entry(100)), Span(c.centre - 5, c.centre + 5));
  }
}

// With two images, index 2 is the maximum image and the last that can be drawn. Index 3 must leave
// the picture wholly alone, without even painting the background.
TEST_F(CellViewTest, AWalkwayImagePastTheMaximumImageDrawsNothing) {
  Shape(a_, 10, 10, 5, 2);
  SensorThreshold = 1;
  Set(a_, 0, 4, 4, 255);
  Set(a_, 2, 4, 4, 255);  // the maximum image
  DisplayOptions.OptFullCells = 1;
  const QImage past = Normal(3, 100, 100);
  EXPECT_EQ(Count(past, kUntouched), 100 * 100);
  const QImage maximum = Normal(2, 100, 100);
  EXPECT_EQ(At(maximum, 0, 0), Entry(kEntryBackground));
  EXPECT_EQ(At(maximum, 46, 46), Entry(100));
}

// Each foot has its own global image, chosen by the half of the acquisition in which the drawn
// image lies. The marked sensors differ between the feet, so a mix-up shows at (36, 36) or (76,
// 76).
TEST_F(CellViewTest, TheGlobalImageOfTheFootDrawnIsBehindTheCells) {
  Shape(a_, 10, 10, 1, 4);  // images 0 and 1 the left step, 2 and 3 the right
  SensorThreshold = 1;
  DisplayOptions.OptGlobalImage = 1;
  DisplayOptions.OptFullCells = 1;
  DisplayOptions.OptSquareCells = 1;
  a_.MaxImageLeft.assign(100, 0);
  a_.MaxImageRight.assign(100, 0);
  // The maps are stored line by line, so the index is line * 10 + column.
  a_.MaxImageLeft[7 * 10 + 7] = 80;
  a_.MaxImageRight[3 * 10 + 3] = 80;
  a_.MaxImageRight[5 * 10 + 5] = 80;
  // This sensor is also set in the right foot's global image, so the colour at (56, 56) tells
  // which of the two is painted last.
  Set(a_, 2, 5, 5, 255);  // the current cell over the global one
  const uint32_t global = Entry(kEntryGlobalImage);

  const QImage right = Normal(2, 100, 100);
  EXPECT_EQ(At(right, 36, 36), global);
  EXPECT_EQ(At(right, 76, 76), Entry(kEntryBackground));
  EXPECT_EQ(At(right, 56, 56), Entry(100));

  const QImage left = Normal(1, 100, 100);
  EXPECT_EQ(At(left, 76, 76), global);
  EXPECT_EQ(At(left, 36, 36), Entry(kEntryBackground));
}

// The outline lies on the cell's own edge pixels, the right one at column 51 included, and leaves
// the inside in the level colour.
TEST_F(CellViewTest, TheCellGridOutlinesEveryCell) {
  Shape(a_, 10, 10, 0, 1);
  SensorThreshold = 1;
  Set(a_, 0, 4, 4, 255);
  DisplayOptions.OptFullCells = 1;
  DisplayOptions.OptSquareCells = 1;
  DisplayOptions.OptCellGrid = 1;
  const QImage picture = Normal(0, 100, 100);
  // Centre 45.5 rounds to the even 46; the cell spans 41..51.
  EXPECT_EQ(At(picture, 41, 41), Entry(kEntryCellGrid));
  EXPECT_EQ(At(picture, 51, 46), Entry(kEntryCellGrid));
  EXPECT_EQ(At(picture, 46, 46), Entry(100));
}

// The percentage cell at `column`, `line` (20-pixel pitch) as drawn on its own.
QImage LabelledCell(int x, int y, uint8_t value, const std::string& label) {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(EntryColor(kEntryBackground));
  {
    // The inner block ends the canvas before the picture it paints on is returned.
    platform::Canvas canvas(image);
    // The reference uses the same font, colours and centring as the view should, so the comparison
    // does not depend on how the machine renders the glyphs.
    canvas.setFont(PercentFont());
    canvas.setTextColor(EntryColor(kEntryText));
    canvas.setPen(EntryColor(PressureLevel(value)));
    canvas.setBrush(EntryColor(PressureLevel(value)));
    canvas.rectangle(x - 10, y - 10, x + 10, y + 10);
    canvas.textCentred(x - 10, y - 10, x + 10, y + 10, label);
  }
  return image;
}

// The labels are relative to the largest value in the image: 200 of 200 gives the percent sign and
// 100 of 200 gives 50. Each cell is compared pixel by pixel with a reference cell drawn
// separately.
TEST_F(CellViewTest, PercentageLabelsShowTheMaximumAsAPercentSign) {
  Shape(a_, 10, 10, 0, 1);
  SensorThreshold = 1;
  Set(a_, 0, 2, 2, 200);
  Set(a_, 0, 6, 6, 100);
  const QImage picture = Percent(0, 200, 200);
  const struct {
    const char* label;
    int x, y;  // centre: 20 j + 10.5, rounded to the even neighbour
    uint8_t value;
  } cases[] = {{"%", 50, 50, 200}, {"50", 130, 130, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const QImage expected = LabelledCell(c.x, c.y, c.value, c.label);
    // Counts the pixels that differ from the cell colour. Equality alone would also hold if both
    // pictures lacked the label, so some text must be found as well.
    int text = 0;
    for (int y = c.y - 10; y < c.y + 10; ++y) {
      for (int x = c.x - 10; x < c.x + 10; ++x) {
        ASSERT_EQ(At(picture, x, y), At(expected, x, y)) << x << "," << y;
        text += At(picture, x, y) != Entry(PressureLevel(c.value));
      }
    }
    EXPECT_GT(text, 0) << "the label shows";
  }
}

// At threshold 0 the threshold no longer keeps out sensors that read 0, and the largest value, to
// which percentages refer, is 0 too. The view must still leave plain background without cells or
// labels.
TEST_F(CellViewTest, APercentageViewOfAnEmptyImageIsTheBackgroundAlone) {
  Shape(a_, 10, 10, 0, 1);
  SensorThreshold = 0;  // every sensor counts as loaded
  const QImage picture = Percent(0, 100, 100);
  EXPECT_EQ(Count(picture, Entry(kEntryBackground)), 100 * 100);
}

// The zone limits are inclusive: 100 and 60 lie exactly on theirs and take zones 2 and 3. The
// value 59 shows that passing the sensor threshold is not enough, since below the lowest zone
// nothing is drawn.
TEST_F(CellViewTest, IsoDiscsTakeTheColourOfTheirZone) {
  Shape(a_, 10, 10, 0, 1);
  SensorThreshold = 20;
  // Zones of a maximum of 200: 150, 100 and 60 at the default 75, 50 and 30 %.
  Set(a_, 0, 1, 1, 200);
  Set(a_, 0, 3, 1, 100);
  Set(a_, 0, 5, 1, 60);
  Set(a_, 0, 7, 1, 59);  // above the sensor threshold, below zone 3
  const QImage picture = Iso(0, 100, 100);
  EXPECT_EQ(At(picture, 16, 16), Entry(kEntryZone1));
  EXPECT_EQ(At(picture, 36, 16), Entry(kEntryZone2));
  EXPECT_EQ(At(picture, 56, 16), Entry(kEntryZone3));
  EXPECT_EQ(At(picture, 76, 16), Entry(kEntryBackground));
  // A disc stays inside (x - 5, y - 5)-(x + 5, y + 5).
  EXPECT_GE(RowSpan(picture, 16, Entry(kEntryZone1)).first, 11);
  // Together the four limits hold the left edge to columns 11 to 13 and the right edge to 18 to
  // 20, so a disc that is too small fails as well as one that is too large. The exact edge pixels
  // of a round shape are left open.
  EXPECT_LE(RowSpan(picture, 16, Entry(kEntryZone1)).second, 20);
  EXPECT_LE(RowSpan(picture, 16, Entry(kEntryZone1)).first, 13);
  EXPECT_GE(RowSpan(picture, 16, Entry(kEntryZone1)).second, 18);
}

// In the 3 x 3 block only the sensor at (2, 2) has loaded neighbours all round. It keeps its disc,
// while those on the rim count as contour and get a dot instead.
TEST_F(CellViewTest, IsoContoursReplaceTheOuterDiscsByDots) {
  Shape(a_, 10, 10, 0, 1);
  SensorThreshold = 20;
  for (int line = 1; line <= 3; ++line) {
    for (int column = 1; column <= 3; ++column) Set(a_, 0, column, line, 200);
  }
  DisplayOptions.OptIsoContours = 1;
  const QImage picture = Iso(0, 100, 100);
  EXPECT_EQ(At(picture, 26, 26), Entry(kEntryZone1)) << "the inner sensor keeps its disc";
  // The dot of the corner sensor at (16, 16), and no disc under it.
  EXPECT_GT(Count(picture.copy(14, 14, 4, 4), Entry(kEntryContour)), 0);
  EXPECT_EQ(At(picture, 12, 16), Entry(kEntryBackground));
  EXPECT_EQ(Count(picture.copy(0, 0, 22, 22), Entry(kEntryZone1)), 0);
}

TEST_F(CellViewTest, IsoDigitsAreWhiteInFilesAndTheTextColourOnScreen) {
  Shape(a_, 10, 10, 0, 1);
  SensorThreshold = 20;
  Set(a_, 0, 4, 4, 200);
  DisplayOptions.OptIsoDigits = 1;
  DisplayOptions.OptIsoDiscs = 0;
  // The fixture's text colour is white, which would make the two cases look alike; another colour
  // tells them apart.
  Palette.Entries[kEntryText] = ColorRef(0, 200, 200);
  const uint32_t white = ColorRef(255, 255, 255);

  const QImage screen = Iso(0, 100, 100);
  EXPECT_GT(Count(screen, Entry(kEntryText)), 0);
  EXPECT_EQ(Count(screen, white), 0);
  EXPECT_EQ(Count(screen, Entry(kEntryZone1)), 0) << "no disc";

  // The flag is global and stays set for the rest of the test; the fixture's destructor puts the
  // drawing state back.
  Drawing.DrawToFile = true;
  const QImage file = Iso(0, 100, 100);
  EXPECT_GT(Count(file, white), 0);
  EXPECT_EQ(Count(file, Entry(kEntryText)), 0);
  // The digit stays in its box (41, 41)-(51, 51).
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      // Whatever is not background must belong to the digit, so this also catches stray pixels in
      // other colours.
      if (At(file, x, y) == Entry(kEntryBackground)) continue;
      EXPECT_TRUE(x >= 41 && x < 51 && y >= 41 && y < 51) << x << "," << y;
    }
  }
}

// The same view is drawn twice, and only the overlay option changes in between, so a difference
// comes from the overlay. All four views are covered, as each has to start the overlay itself.
TEST_F(CellViewTest, EveryViewEndsWithTheOverlayWhenItIsOn) {
  Shape(a_, 10, 10, 0, 1);
  SensorThreshold = 1;
  Set(a_, 0, 4, 4, 255);
  // The single image gets its results and the contact map before any view is drawn with the
  // overlay on.
  a_.Results.assign(1, TResults(a_, CurrentMeasureSettings()));
  a_.BuildContactMap(1, CurrentMeasureSettings().Threshold);
  const uint8_t axes = 1;  // the middle cross
  const struct {
    const char* view;
    View draw;
  } cases[] = {
      {"normal",
       [&](QPainter* dc, const TRect& r) {
         a_.DrawNormalView(dc, 0, nullptr, r, axes, CurrentMeasureSettings());
       }},
      {"iso",
       [&](QPainter* dc, const TRect& r) {
         a_.DrawIsoView(dc, 0, nullptr, r, axes, CurrentMeasureSettings());
       }},
      {"percentage",
       [&](QPainter* dc, const TRect& r) {
         a_.DrawPercentView(dc, 0, nullptr, r, axes, CurrentMeasureSettings());
       }},
      {"medial",
       [&](QPainter* dc, const TRect& r) {
         a_.DrawMedialView(dc, 0, nullptr, axes, r, CurrentMeasureSettings());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    DisplayOptions.OptOverlays = 0;
    const QImage cells = Draw(c.draw, 100, 100);
    DisplayOptions.OptOverlays = 1;
    const QImage layered = Draw(c.draw, 100, 100);
    EXPECT_NE(cells, layered);
    // The strip is one pixel wide and 100 high, down the middle of the picture. The line is
    // dotted, so more than 20 pixels of the axis colour are asked for rather than all 100.
    EXPECT_GT(Count(layered.copy(50, 0, 1, 100), Entry(kEntryAxes)), 20)
        << "the dotted cross through the middle";
  }
}

// The fixture turns the overlays off and no axes are requested, which leaves the pending flag as
// the only thing that changes between the two pictures of a view. The percentage view is the
// counter-case: its pictures must be identical.
TEST_F(CellViewTest, TheNormalAndIsoViewsOfACoupledAcquisitionShowItsStabilogram) {
  Shape(a_, 10, 10, 4, 1);
  SensorThreshold = 1;
  Set(a_, 0, 4, 4, 255);
  a_.Frequence = 10;
  a_.Plate.DimCapX = a_.Plate.DimCapY = 10;
  const struct {
    const char* view;
    View draw;
    bool stabilogram;
  } cases[] = {
      {"normal",
       [&](QPainter* dc, const TRect& r) {
         a_.DrawNormalView(dc, 0, nullptr, r, 0, CurrentMeasureSettings());
       },
       true},
      {"iso",
       [&](QPainter* dc, const TRect& r) {
         a_.DrawIsoView(dc, 0, nullptr, r, 0, CurrentMeasureSettings());
       },
       true},
      {"percentage",
       [&](QPainter* dc, const TRect& r) {
         a_.DrawPercentView(dc, 0, nullptr, r, 0, CurrentMeasureSettings());
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    a_.MultiCGPending = true;  // the engine draws the channels instead
    const QImage without = Draw(c.draw, 100, 100);
    a_.MultiCGPending = false;
    const QImage with = Draw(c.draw, 100, 100);
    // Compares two truths: whether the pictures differ, and whether this view is expected to show
    // the curve. A curve that is missing and one that should not be there both fail.
    EXPECT_EQ(with != without, c.stabilogram);
  }
}

}  // namespace
}  // namespace vardbox
