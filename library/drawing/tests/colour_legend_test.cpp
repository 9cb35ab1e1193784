/*
 * Draws the colour legend into small in-memory pictures and reads single pixels back to check
 * which level or ramp step lands where. The fixture holds a palette whose level entries all
 * differ, draws on a ground colour that shows where the legend stopped, and returns the picture
 * for probing. Other tests ask for the list of steps, check the two contact ramps against their
 * arithmetic, or look at the state in which the painter is left. Expected pixels follow from
 * dividing the strip's longer side by the number of steps and rounding the edges.
 */
#include "drawing/colour_legend.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <vector>

#include "drawing/contact_ramps.h"
#include "platform/canvas.h"

namespace vardbox {
namespace {

const QColor kLegendUntouched(1, 2, 3);  // what the picture holds where the legend must not go

// A table whose levels all differ, so that every pixel tells its level.
TPalette DistinctLevels() {
  TPalette palette;
  palette.InitColors();
  for (int level = 1; level <= kLevelCount; ++level) {
    // Red rises and green falls with the level while blue stays at 50: level 1 is (1, 199, 50),
    // level 100 is (100, 100, 50). Neither byte wraps over this range.
    palette.Entries[level] = ColorRef(uint8_t(level), uint8_t(200 - level), 50);
  }
  return palette;
}

class ColourLegend : public ::testing::Test {
 protected:
  QImage Draw(int width, int height, int left, int top, int right, int bottom, uint8_t kind = 1) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kLegendUntouched);
    QPainter dc(&image);
    DrawColorSample(dc, palette_, left, top, right, bottom, true, kind);
    return image;
  }

  uint32_t At(const QImage& image, int x, int y) const {
    // The pixel is turned into the palette's own colour form, so it can be compared with an entry
    // directly.
    return platform::colorToRef(image.pixelColor(x, y));
  }
  uint32_t Level(int level) const { return palette_.Entries[level]; }

  TPalette palette_ = DistinctLevels();
};

TEST_F(ColourLegend, WiderThanTallRunsFromLeftToRight) {
  const QImage image = Draw(120, 20, 10, 5, 110, 15);  // one pixel per level
  for (int k = 0; k < kLevelCount; ++k) {
    EXPECT_EQ(At(image, 10 + k, 5), Level(k + 1)) << "x " << 10 + k;
    EXPECT_EQ(At(image, 10 + k, 14), Level(k + 1)) << "x " << 10 + k;
  }
  // Right and bottom edges are outside, as for any rectangle.
  for (QPoint outside : {QPoint(9, 10), QPoint(110, 10), QPoint(50, 4), QPoint(50, 15)}) {
    EXPECT_EQ(image.pixelColor(outside), kLegendUntouched) << outside.x() << "," << outside.y();
  }
}

TEST_F(ColourLegend, SquareOrTallerRunsFromTopToBottom) {
  struct Case {
    const char* what;
    int right, bottom;
  };
  // Both cases give two pixels a level over 200 rows: rows 0 and 1 are level 1, row 2 is level 2,
  // row 199 is level 100. The square settles the tie between the directions, as a horizontal run
  // would put level 100 at its right edge.
  for (const Case& c : {Case{"square", 200, 200}, Case{"taller", 20, 200}}) {
    const QImage image = Draw(210, 210, 0, 0, c.right, c.bottom);
    EXPECT_EQ(At(image, 0, 0), Level(1)) << c.what;
    EXPECT_EQ(At(image, c.right - 1, 1), Level(1)) << c.what;
    EXPECT_EQ(At(image, 0, 2), Level(2)) << c.what;
    EXPECT_EQ(At(image, 0, 199), Level(100)) << c.what;
    EXPECT_EQ(image.pixelColor(c.right, 0), kLegendUntouched) << c.what;
    EXPECT_EQ(image.pixelColor(0, 200), kLegendUntouched) << c.what;
  }
}

TEST_F(ColourLegend, StepEdgesRoundHalvesToEven) {
  // 50 pixels for 100 levels: a step is half a pixel, so edges fall on halves.
  const QImage image = Draw(60, 10, 0, 0, 50, 5);
  // Level n runs from the rounded (n - 1) / 2 up to the rounded n / 2. Level 1 ends at 0.5, which
  // rounds to 0, so it gets no pixel; level 2 takes pixel 0. Levels 4 and 5 both start and end at
  // 2, so pixel 2 falls to level 6.
  const int expected[] = {2, 3, 6, 7, 10};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(At(image, x, 0), Level(expected[x])) << "x " << x;
}

TEST_F(ColourLegend, DurationKindsDrawSevenRampStepsWhateverTheTableHolds) {
  struct Case {
    const char* what;
    uint8_t kind;
    const TContactRamp& ramp;
  };
  const Case cases[] = {{"duration x pressure", kScaleDurationPressure, kContactRampRed},
                        {"contact duration", kScaleContactDuration, kContactRampBlue}};
  for (const Case& c : cases) {
    const QImage image = Draw(80, 10, 0, 0, 70, 5, c.kind);  // ten pixels a step
    for (int k = 0; k < kContactClassCount; ++k) {
      EXPECT_EQ(At(image, 10 * k, 0), c.ramp[k]) << c.what << " step " << k;
      EXPECT_EQ(At(image, 10 * k + 9, 4), c.ramp[k]) << c.what << " step " << k;
    }
  }
}

TEST(ContactRamps, FollowTheirLighterToDarkerRules) {
  // Blues: lighten by 40 from 160 while above 0, then darken the blue by 70.
  int u = 160, w = 255;
  for (int k = 0; k < kContactClassCount; ++k) {
    if (u >= 1) {
      EXPECT_EQ(kContactRampBlue[k], ColorRef(uint8_t(u), uint8_t(u), 255)) << k;
      u -= 40;
    } else {
      EXPECT_EQ(kContactRampBlue[k], ColorRef(0, 0, uint8_t(w))) << k;
      w -= 70;
    }
  }
  // Reds: green and blue fall by 50 down to 25, then the red falls by 35.
  for (int k = 0; k < kContactClassCount; ++k) {
    // Steps 0 to 3 give 175, 125, 75 and 25 with red at 255; steps 4 to 6 keep 25 and take red to
    // 220, 185 and 150.
    const int g = k * 50 < 175 ? 175 - k * 50 : 25;
    const int r = k * 50 < 175 ? 255 : 255 - 35 * (k - 3);
    EXPECT_EQ(kContactRampRed[k], ColorRef(uint8_t(r), uint8_t(g), uint8_t(g))) << k;
  }
  // Addresses are compared, so the function must return the shared table itself and not a copy.
  EXPECT_EQ(&ContactRamp(1), &kContactRampBlue);
  EXPECT_EQ(&ContactRamp(2), &kContactRampRed);
  EXPECT_EQ(&ContactRamp(0), &kContactRampRed) << "any style but 1 is red";
}

TEST_F(ColourLegend, EveryOtherKindDrawsTheHundredLevels) {
  for (int kind : {0, 1, 2, 4, 7, 255}) {
    const std::vector<uint32_t> steps = LegendSteps(palette_, uint8_t(kind));
    ASSERT_EQ(steps.size(), 100u) << "kind " << kind;
    EXPECT_EQ(steps.front(), Level(1)) << "kind " << kind;
    EXPECT_EQ(steps.back(), Level(100)) << "kind " << kind;
  }
}

TEST_F(ColourLegend, UnevenStepsStillFillTheWholeStrip) {
  const QImage image = Draw(20, 10, 0, 0, 10, 3, kScaleContactDuration);
  // 10 / 7 pixels a step: edges at 0, 1, 3, 4, 6, 7, 9 and 10.
  const int stepOf[] = {0, 1, 1, 2, 3, 3, 4, 5, 5, 6};
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(At(image, x, 1), kContactRampBlue[stepOf[x]]) << "x " << x;
  }
}

TEST_F(ColourLegend, LeavesThePaintersToolsAndSetsItsBackground) {
  QImage image(40, 10, QImage::Format_RGB32);
  QPainter dc(&image);
  const QPen pen(QColor(10, 20, 30), 3);
  const QBrush brush(QColor(40, 50, 60));
  dc.setPen(pen);
  dc.setBrush(brush);
  palette_.Entries[kEntryBackground] = ColorRef(7, 8, 9);

  DrawColorSample(dc, palette_, 0, 0, 40, 10, true, 1);
  EXPECT_EQ(dc.pen(), pen);
  EXPECT_EQ(dc.brush(), brush);
  EXPECT_EQ(dc.backgroundMode(), Qt::TransparentMode);
  EXPECT_EQ(dc.background().color(), QColor(Qt::white));

  DrawColorSample(dc, palette_, 0, 0, 40, 10, false, 1);
  EXPECT_EQ(dc.backgroundMode(), Qt::OpaqueMode);
  EXPECT_EQ(dc.background().color(), QColor(7, 8, 9));
}

}  // namespace
}  // namespace vardbox
