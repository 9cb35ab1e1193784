// The contact-duration map (build and drawing) and the medial/lateral view.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "drawing/contact_ramps.h"
#include "drawing/tests/cell_view_fixture.h"
#include "settings/current_measure.h"

namespace vardbox {
namespace {

using testing::CellViewTest;
using Span = std::pair<int, int>;

class ContactMapTest : public CellViewTest {
 protected:
  // Sensor (column, line) loaded with `value` in images first..last.
  void Load(int column, int line, int first, int last, uint8_t value = 50) {
    for (int i = first; i <= last; ++i) Set(a_, i, column, line, value);
  }
  uint8_t MapAt(int column, int line, int foot = 0) const {
    return a_.ContactMap[std::size_t(foot) * a_.DimImage + line * a_.Plate.NbCapX + column];
  }
  QImage DrawMap(int32_t largest, uint8_t style) {
    return Draw(
        [&](QPainter* dc, const TRect& r) {
          a_.DrawContactMap(dc, r, largest, style, CurrentMeasureSettings());
        },
        100, 100);
  }
  // The colour at the middle of cell (column, line) of a 10-pixel pitch.
  static uint32_t CellColour(const QImage& picture, int column, int line) {
    return At(picture, column * 10 + 5, line * 10 + 5);
  }
};

TEST_F(ContactMapTest, AStaticAcquisitionHasNoMapAndKeepsTheOldOne) {
  Shape(a_, 10, 10, 0, 1);
  a_.ContactMap = {7, 7};
  EXPECT_EQ(a_.BuildContactMap(1, CurrentMeasureSettings().Threshold), 0);
  EXPECT_EQ(a_.ContactMap, (TStream{7, 7}));
}

TEST_F(ContactMapTest, CountsTheImagesThatLoadEachSensor) {
  Shape(a_, 10, 10, 2, 100);
  SensorThreshold = 10;
  Load(0, 0, 0, 99);        // every image
  Load(1, 0, 0, 94);        // 95 %
  Load(2, 0, 10, 13);       // 4 %
  Load(3, 0, 50, 52);       // 3 %
  Load(4, 0, 0, 14);        // 15 %
  Load(5, 0, 0, 99, 9);     // below the threshold
  Set(a_, 100, 5, 0, 255);  // the maximum image plays no part in style 1
  EXPECT_EQ(a_.BuildContactMap(1, CurrentMeasureSettings().Threshold), 100);
  EXPECT_EQ(MapAt(0, 0), 100);
  EXPECT_EQ(MapAt(1, 0), 95);
  EXPECT_EQ(MapAt(2, 0), 4);
  EXPECT_EQ(MapAt(3, 0), 3);
  EXPECT_EQ(MapAt(5, 0), 0);
  ASSERT_EQ(a_.ContactMap.size(), 100u);

  DisplayOptions.OptSquareCells = 1;
  const QImage picture = DrawMap(100, 1);
  const struct {
    const char* what;
    int column;
    uint32_t colour;
  } cases[] = {
      {"every image: class 6", 0, kContactRampBlue[6]},
      {"95 %: class 6", 1, kContactRampBlue[6]},
      {"4 %: class 0", 2, kContactRampBlue[0]},
      {"3 %: not drawn", 3, Entry(kEntryBackground)},
      {"15 %: class 1", 4, kContactRampBlue[1]},
      {"never loaded", 5, Entry(kEntryBackground)},
  };
  for (const auto& c : cases) EXPECT_EQ(CellColour(picture, c.column, 0), c.colour) << c.what;
  EXPECT_EQ(CellColour(DrawMap(100, 2), 0, 0), kContactRampRed[6]) << "style 2 in reds";
}

TEST_F(ContactMapTest, CountsAbove255AreScaledInSinglePrecision) {
  Shape(a_, 4, 4, 2, 256);
  SensorThreshold = 10;
  Load(0, 0, 0, 255);
  Load(1, 0, 0, 127);
  EXPECT_EQ(a_.BuildContactMap(1, CurrentMeasureSettings().Threshold), 254);
  EXPECT_EQ(MapAt(0, 0), 254);
  EXPECT_EQ(MapAt(1, 0), 127);
}

TEST_F(ContactMapTest, Style2WeightsTheCountsByTheMaximumImage) {
  Shape(a_, 4, 4, 2, 100);
  SensorThreshold = 10;
  Load(0, 0, 0, 99);
  Load(1, 0, 0, 49);
  Load(2, 0, 0, 99);
  Set(a_, 100, 0, 0, 200);  // 100 x 200 = 20000, the largest
  Set(a_, 100, 1, 0, 200);  // 50 x 200
  Set(a_, 100, 2, 0, 9);    // loaded often, but below the threshold in the maximum image
  const int32_t largest = a_.BuildContactMap(2, CurrentMeasureSettings().Threshold);
  EXPECT_EQ(largest, MapAt(0, 0));
  EXPECT_GE(largest, 254);
  EXPECT_EQ(MapAt(1, 0), 127);
  EXPECT_EQ(MapAt(2, 0), 0);
}

TEST_F(ContactMapTest, TwoFeetMapsCountTheirOwnStepAndTheFootChoosesTheMapDrawn) {
  Shape(a_, 10, 10, 1, 40);
  SensorThreshold = 10;
  Load(2, 2, 0, 19);   // left step
  Load(7, 7, 20, 39);  // right step
  Load(7, 2, 0, 39);   // both
  EXPECT_EQ(a_.BuildContactMap(1, CurrentMeasureSettings().Threshold), 20);
  ASSERT_EQ(a_.ContactMap.size(), 200u);
  EXPECT_EQ(MapAt(2, 2, 0), 20);
  EXPECT_EQ(MapAt(7, 7, 0), 0);
  EXPECT_EQ(MapAt(7, 2, 0), 20);
  EXPECT_EQ(MapAt(2, 2, 1), 0);
  EXPECT_EQ(MapAt(7, 7, 1), 20);
  EXPECT_EQ(MapAt(7, 2, 1), 20);

  DisplayOptions.OptSquareCells = 1;
  a_.Foot = 2;
  const QImage right = DrawMap(20, 1);
  EXPECT_EQ(CellColour(right, 7, 7), kContactRampBlue[6]);
  EXPECT_EQ(CellColour(right, 2, 2), Entry(kEntryBackground));
  a_.Foot = 1;
  const QImage left = DrawMap(20, 1);
  EXPECT_EQ(CellColour(left, 2, 2), kContactRampBlue[6]);
  EXPECT_EQ(CellColour(left, 7, 7), Entry(kEntryBackground));
}

TEST_F(ContactMapTest, ARightStepOfMoreThan255ImagesStaysAt255) {
  Shape(a_, 2, 2, 1, 600);
  SensorThreshold = 10;
  Load(1, 1, 300, 599);
  EXPECT_EQ(a_.BuildContactMap(1, CurrentMeasureSettings().Threshold), 255);
  EXPECT_EQ(MapAt(1, 1, 1), 255);
}

TEST_F(ContactMapTest, ALargestValueOf0DrawsTheBackgroundAlone) {
  Shape(a_, 10, 10, 2, 3);
  SensorThreshold = 0;
  EXPECT_EQ(a_.BuildContactMap(1, CurrentMeasureSettings().Threshold), 3);
  const QImage picture = DrawMap(0, 1);
  EXPECT_EQ(Count(picture, Entry(kEntryBackground)), 100 * 100);
}

TEST_F(ContactMapTest, CellsSpanTheirPitchAndFollowTheZoomShift) {
  Shape(a_, 10, 10, 2, 2);
  SensorThreshold = 10;
  Load(4, 4, 0, 1);
  a_.BuildContactMap(1, CurrentMeasureSettings().Threshold);
  DisplayOptions.OptSquareCells = 1;
  const uint32_t colour = kContactRampBlue[6];
  // From rnd(40) to rnd(50 + 1), the right and bottom edges left out.
  EXPECT_EQ(RowSpan(DrawMap(2, 1), 45, colour), Span(40, 50));
  a_.DrawPercent = 150;  // the shifts are the normal view's, read as they stand
  a_.DrawShiftX = 20;
  a_.DrawShiftY = 0;
  const QImage zoomed = DrawMap(2, 1);
  EXPECT_EQ(RowSpan(zoomed, 65, colour), Span(60 - 20, 75 - 20));
  EXPECT_EQ(ColumnSpan(zoomed, 50, colour), Span(60, 75));
}

class MedialViewTest : public CellViewTest {
 protected:
  // A two-feet acquisition of 2 images on a plate of columns x lines; the left step's
  // centre of pressure at column 1 (from 0).
  void Prepare(int columns, int lines) {
    Shape(a_, columns, lines, 1, 2);
    a_.Results.assign(4, TResults(a_, CurrentMeasureSettings()));
    a_.Results[0].Centre = {true, 1.0f, 0};
    a_.Foot = 1;
    SensorThreshold = 10;
    DisplayOptions.OptSquareCells = 1;
  }
  QImage Medial(uint16_t index, int w, int h) {
    return Draw(
        [&](QPainter* dc, const TRect& r) {
          a_.DrawMedialView(dc, index, nullptr, 0, r, CurrentMeasureSettings());
        },
        w, h);
  }
};

const uint32_t kPart1 = ColorRef(192, 192, 192);
const uint32_t kPart2 = ColorRef(255, 149, 2);

TEST_F(MedialViewTest, ThePartsTakeTheirColourAndAPart2CellIsTwiceAsLarge) {
  Prepare(2, 1);
  Set(a_, 0, 0, 0, 100);  // left of the centre line: part 1 of the left foot
  Set(a_, 0, 1, 0, 100);  // on it: part 2
  // A 200-pixel pitch: half sizes rnd(1) and rnd(2).
  const QImage picture = Medial(0, 400, 200);
  EXPECT_EQ(RowSpan(picture, 100, kPart1), Span(99, 101));
  EXPECT_EQ(RowSpan(picture, 100, kPart2), Span(298, 302));

  DisplayOptions.OptFullCells = 1;
  const QImage full = Medial(0, 400, 200);
  // Half sizes of 100: the part 2 cell, drawn next, covers the shared column 200.
  EXPECT_EQ(RowSpan(full, 100, kPart1), Span(0, 199));
  EXPECT_EQ(RowSpan(full, 100, kPart2), Span(200, 399));
}

TEST_F(MedialViewTest, TheFootsMaximumImageIsBehind) {
  Prepare(2, 1);
  DisplayOptions.OptGlobalImage = 1;
  Set(a_, 2, 0, 0, 100);  // the left foot's maximum image
  Set(a_, 0, 1, 0, 100);
  const QImage picture = Medial(0, 400, 200);
  EXPECT_EQ(RowSpan(picture, 100, Entry(kEntryGlobalImage)), Span(0, 200));
  EXPECT_EQ(At(picture, 300, 100), kPart2);
}

TEST_F(MedialViewTest, InterpolationMovesTheGridRightAndDown) {
  // Only the corner sensor stays above the threshold through the doublings; it lies
  // left of the centre line (part 1).
  Prepare(10, 10);
  SensorThreshold = 200;
  Set(a_, 0, 0, 0, 255);
  DisplayOptions.OptFullCells = 1;
  const struct {
    uint8_t factor;
    int side;  // a 10-pixel pitch of the interpolated grid
    Span cell;
  } cases[] = {{0, 100, {0, 10}}, {2, 200, {5, 15}}, {4, 400, {15, 25}}, {8, 800, {37, 49}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.factor));
    DisplayOptions.OptInterpolation = c.factor;
    const QImage picture = Medial(0, c.side, c.side);
    const int middle = (c.cell.first + c.cell.second) / 2;
    EXPECT_EQ(RowSpan(picture, middle, kPart1), c.cell);
    EXPECT_EQ(ColumnSpan(picture, middle, kPart1), c.cell);
  }
}

}  // namespace
}  // namespace vardbox
