// The walkway pictures: the window around a step, the contact classes, the phase
// chart's bars and the centre paths of the whole walk.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "acquisition/walkway_acquisition.h"
#include "drawing/palette.h"
#include "drawing/walkway_drawing.h"
#include "results/tests/walkway_fixture.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "platform/tests/qt_test_app.h"

namespace vardbox {
namespace {

using testing::TDrawnWalk;
using testing::TFootprint;
using testing::WalkStep;

// A walkway object holding `walk`, its results computed.
std::unique_ptr<TAcquiDR> WalkOf(const TDrawnWalk& walk) {
  // Plate, image size and image count all come from the drawn walk, so they agree with the bytes
  // that Bytes() supplies. They must be in place before EnsureResults runs at the end.
  auto a = std::make_unique<TAcquiDR>();
  a->TypeAcq = TAcqType::Walkway;
  a->Plate.NbCapX = TDrawnWalk::kColumns;
  a->Plate.NbCapY = TDrawnWalk::kLines;
  a->Plate.DimCapX = a->Plate.DimCapY = TDrawnWalk::kPitch;
  a->Plate.SensorCount = TDrawnWalk::kColumns * TDrawnWalk::kLines;
  a->DimImage = a->Plate.SensorCount;
  a->NbImages = static_cast<uint16_t>(walk.Images());
  a->Images = walk.Bytes();
  // The rate and the period give the same timing twice: 100 images a second is one every 10 ms.
  a->Frequence = 100;
  a->ImagePeriodMs = 10;
  a->Poids = 70;
  a->IdAcq = 1;
  // EXPECT rather than ASSERT, because ASSERT leaves the function without a value and this helper
  // has to return its object.
  EXPECT_EQ(a->EnsureResults(), 1);
  return a;
}

// The drawing code reads the global DisplayOptions and Drawing, so the fixture resets both before
// and after each test. A test sets just the options it needs, and none of them reach the next
// test.
class WalkwayDrawing : public ::testing::Test {
 protected:
  WalkwayDrawing() {
    // Qt needs its application object before fonts and text can be used on an image.
    platform::testing::qtApp();
    DisplayOptions = TDisplayOptions{};
    Drawing = TDrawingState{};
  }
  ~WalkwayDrawing() override {
    DisplayOptions = TDisplayOptions{};
    Drawing = TDrawingState{};
  }

  template <class View>
  static QImage Picture(int w, int h, View view) {
    // The white ground lets a test tell untouched pixels from drawn ones. The view gets a
    // rectangle at the origin with the size of the picture.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter dc(&image);
    view(&dc, TRect{0, 0, w, h});
    return image;
  }
  static int Count(const QImage& image, const QColor& colour) {
    // Only exact matches count, so a pixel blended at an edge is left out.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
  }
  // Runs of `colour` along row y.
  static int Runs(const QImage& image, int y, const QColor& colour) {
    // A run is counted at its first pixel, where the colour is here but was not in the pixel
    // before. Red, red, white, red gives 2.
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < image.width(); ++x) {
      const bool here = image.pixelColor(x, y) == colour;
      runs += here && !inside;
      inside = here;
    }
    return runs;
  }
};

// The second case: 64 - 20 leaves 44 empty columns, half of them in front, so the window starts at
// 60 - 22 = 38. The third would start at 2 - 22 = -20 and is held at 0, which puts the step at
// window column 2.
TEST(StepWindow, ALongStepStartsAtItsFirstColumnAShortOneIsCentred) {
  struct Case {
    const char* name;
    int first, last;   // columns of the step
    int offset;        // walkway column of window column 0
    int windowColumn;  // where the step's first column lands
  };
  for (const Case c : {Case{"70 columns: from its first column", 40, 109, 40, 0},
                       Case{"20 columns: centred, 22 empty columns before it", 60, 79, 38, 22},
                       Case{"near the start: the window does not go below column 0", 2, 21, 0, 2}}) {
    TWalkTable e{};
    // A negative entry stands for a step that is not there, so only step 0 exists in this table.
    e.fill(-1);
    e[kWalkFirstColumn] = c.first;
    e[kWalkLastColumn] = c.last;
    e[kWalkFirstLine] = 10;
    e[kWalkLastLine] = 20;
    EXPECT_EQ(StepWindowOffset(e, 0), c.offset) << c.name;
    std::vector<uint8_t> image(192 * 64, 0);
    // Every sensor of the walkway is pressed, so a 0 in the window can only come from the cut
    // around the step.
    for (int l = 0; l < 64; ++l)
      for (int col = 0; col < 192; ++col) image[l * 192 + col] = 9;
    const std::vector<uint8_t> window = StepWindowImage(image, 192, 64, e, 0);
    ASSERT_EQ(window.size(), 64u * 64u);
    EXPECT_EQ(window[15 * 64 + c.windowColumn], 9) << c.name;
    // With the step at window column 0, the index before it would belong to the line above.
    if (c.windowColumn > 0) {
      EXPECT_EQ(window[15 * 64 + c.windowColumn - 1], 0) << c.name;
    }
    EXPECT_EQ(window[9 * 64 + c.windowColumn], 0) << c.name << ": a line above the step";
    EXPECT_EQ(window[21 * 64 + c.windowColumn], 0) << c.name << ": a line below the step";
  }
}

TEST(StepWindow, TheTwoColumnsAfterTheStepComeWithIt) {
  TWalkTable e{};
  e.fill(-1);
  e[kWalkFirstColumn] = 60;
  e[kWalkLastColumn] = 79;
  e[kWalkFirstLine] = 0;
  e[kWalkLastLine] = 63;
  std::vector<uint8_t> image(192 * 64, 7);
  const std::vector<uint8_t> window = StepWindowImage(image, 192, 64, e, 0);
  const int o = StepWindowOffset(e, 0);
  EXPECT_EQ(window[81 - o], 7) << "last column + 2";
  EXPECT_EQ(window[82 - o], 0) << "last column + 3";
}

// The pairs 3 and 4, 14 and 15, 30 and 31, 94 and 95 each sit on the two sides of a class limit.
TEST(ContactClasses, SevenClassesAbove3Percent) {
  struct Case {
    int percent, cls;
  };
  for (const Case c : {Case{0, -1}, Case{3, -1}, Case{4, 0}, Case{14, 0}, Case{15, 1}, Case{30, 1},
                       Case{31, 2}, Case{62, 3}, Case{78, 4}, Case{94, 5}, Case{95, 6}, Case{100, 6}}) {
    EXPECT_EQ(ContactClass(c.percent), c.cls) << c.percent << " %";
  }
}

// Index 120 of a walk of 120 images is one past the last recorded image and names the maximum
// image. Index 4 is shown as 5 because captions count from 1.
TEST(WalkCaptions, TheMaximumImageAndTheStepLength) {
  EXPECT_EQ(WalkCaption(120, 120, true), "G/120");
  EXPECT_EQ(WalkCaption(120, 120, false), "G");
  EXPECT_EQ(WalkCaption(4, 120, true), "5/120");
  EXPECT_EQ(LabelledLength("Lg du pas", 42 * TDrawnWalk::kPitch), "Lg du pas (320.0 mm)");
}

TEST_F(WalkwayDrawing, ContactCellsAt3And4And95PercentOfTheScale) {
  const TDrawnWalk walk(100, {WalkStep(0, 0)});  // columns 6..31, lines 20..27
  auto a = WalkOf(walk);
  // A hand-made map replaces the computed one. With a scale of 100, each value is its own
  // percentage. WalkOf has already computed the results, and the test relies on the EnsureResults
  // call inside DrawContactMap leaving the map alone.
  a->ContactMap.assign(a->DimImage, 0);
  // The step is 26 columns wide and starts at column 6, so centring it would give a negative start
  // and the offset is 0.
  const int o = StepWindowOffset(a->DrResults.E, 0);
  const auto put = [&](int column, int line, uint8_t v) { a->ContactMap[line * 192 + column] = v; };
  put(10, 21, 3);
  put(12, 23, 4);
  put(14, 25, 95);
  DisplayOptions.OptSquareCells = 1;
  const QImage red = Picture(640, 640, [&](QPainter* dc, const TRect& r) {
    a->DrawContactMap(dc, 0, r, 2, 100);
  });
  // Turned a quarter anticlockwise: line l is the picture's column, walkway column c
  // its row 63 - (c - o); cells of 10 pixels centred on the multiples of 10.
  const auto cell = [&](int column, int line) {
    return red.pixelColor(line * 10 + 1, (63 - (column - o)) * 10 + 1);
  };
  const QColor background = platform::colorFromRef(Palette.Color(kEntryBackground));
  EXPECT_EQ(cell(10, 21), background) << "3 %: not drawn";
  EXPECT_EQ(cell(12, 23), QColor(255, 175, 175)) << "4 %: class 0 of the reds";
  EXPECT_EQ(cell(14, 25), QColor(150, 25, 25)) << "95 %: class 6";
  const QImage blue = Picture(640, 640, [&](QPainter* dc, const TRect& r) {
    a->DrawContactMap(dc, 0, r, 1, 100);
  });
  EXPECT_EQ(blue.pixelColor(25 * 10 + 1, (63 - (14 - o)) * 10 + 1), QColor(0, 0, 115));
}

// Neighbouring steps overlap once, so n steps give n - 1 double supports. Each step with one
// before and one after it gives a single support, n - 2 in all.
TEST_F(WalkwayDrawing, ThePhaseChartShowsTheSupportBarsTheStepsGive) {
  const QColor purple(128, 0, 128), red(255, 0, 0), green(0, 128, 0);
  struct Case {
    int steps;
    int doubleSupport, singleSupport;
  };
  for (const Case c : {Case{2, 1, 0}, Case{3, 2, 1}, Case{4, 3, 2}}) {
    std::vector<TFootprint> feet;
    for (int k = 0; k < c.steps; ++k) feet.push_back(WalkStep(k, 55 * k));
    const TDrawnWalk walk(300, feet);
    auto a = WalkOf(walk);
    // The expected bar counts follow from the number of steps, so the test stops here if the steps
    // were not all found.
    ASSERT_EQ(a->DrResults.StepCount, c.steps);
    Drawing.DrawIntoDC = true;
    const QImage chart = Picture(600, 130, [&](QPainter* dc, const TRect& r) {
      a->DrawPhases(dc, r);
    });
    // The rows read are the lane tops. Lane names and bar labels are placed 1 and 2 pixels lower,
    // which keeps their letters from splitting a bar into several runs.
    EXPECT_EQ(Runs(chart, 25, red), (c.steps + 1) / 2) << c.steps << " steps: left steps";
    EXPECT_EQ(Runs(chart, 49, green), c.steps / 2) << c.steps << " steps: right steps";
    EXPECT_EQ(Runs(chart, 73, purple), c.doubleSupport) << c.steps << " steps: double support";
    EXPECT_EQ(Runs(chart, 97, purple), c.singleSupport) << c.steps << " steps: single support";
  }
}

TEST_F(WalkwayDrawing, ThePhaseChartNeedsAResultForEveryImage) {
  const TDrawnWalk walk(300, {WalkStep(0, 0), WalkStep(1, 55)});
  auto a = WalkOf(walk);
  // DrawPhases wants NbImages + 1 results, the extra one for the maximum image. With one removed
  // it returns before it fills the lanes.
  a->DrResults.ImageResults.pop_back();
  Drawing.DrawIntoDC = true;
  const QImage chart = Picture(600, 130, [&](QPainter* dc, const TRect& r) {
    a->DrawPhases(dc, r);
  });
  EXPECT_EQ(Count(chart, Qt::white), 600 * 130) << "nothing drawn";
}

TEST_F(WalkwayDrawing, TheStepPathsNeedTwoImagesOfTheStep) {
  const TDrawnWalk walk(300, {WalkStep(0, 0), WalkStep(1, 55), WalkStep(2, 110)});
  auto a = WalkOf(walk);
  DisplayOptions.OptCopTrace = 1;
  DisplayOptions.OptJoinPoints = 1;
  DisplayOptions.OptMaxIcon = 0;  // the icon has red in it
  const QColor red(255, 0, 0);
  const auto detail = [&](uint16_t index) {
    return Picture(768, 256, [&](QPainter* dc, const TRect& r) {
      a->DrawDetail(dc, index, nullptr, r);
    });
  };
  // At index 0 a step can have at most one image, and DrawDetail skips a step path with fewer than
  // two.
  EXPECT_EQ(Count(detail(0), red), 0) << "one image of step 0 so far";
  const int early = Count(detail(30), red);
  EXPECT_GT(early, 0);
  // At the maximum image the limit on the image index no longer cuts a step short, so all three
  // steps add their red lines.
  EXPECT_GT(Count(detail(a->NbImages), red), early) << "the maximum image: every step's path";
  EXPECT_EQ(Count(detail(a->NbImages + 1), red), 0) << "past the maximum image: nothing";
}

}  // namespace
}  // namespace vardbox
