// The overlay layer drawn alone over an empty picture: pixel probes of its lines and
// marks, and text probes that compare a text's box with the same text drawn apart.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <string>

#include "acquisition/acquisition.h"
#include "acquisition/tests/foot_fixture.h"
#include "drawing/cell_drawing.h"
#include "drawing/overlay_icons.h"
#include "drawing/overlay_painter.h"
#include "drawing/palette.h"
#include "platform/canvas.h"
#include "platform/tests/qt_test_app.h"
#include "settings/current_measure.h"
#include "settings/dictionary.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "settings/library_state.h"

namespace vardbox::testing {
namespace {

// Sensor (c, l) covers the pixels from (10c, 10l) to (10c + 9, 10l + 9), with its middle at (10c +
// 5, 10l + 5). The probes in this file are worked out from that.
constexpr int kSize = 400;  // the picture, 10 pixels a sensor on a 40 x 40 plate
constexpr int kSensors = 40;

// The palette colours below all differ, so the colour of a pixel tells which kind of line or text
// put it there.
const QColor kBackground(0, 0, 0);
const QColor kText(250, 250, 10);
const QColor kAxes(10, 250, 250);
const QColor kGait(250, 10, 250);
const QColor kMax(120, 60, 200);
const QColor kPositioning(128, 128, 128);
const QColor kDcText(200, 100, 50);  // the colour the host's device context writes in

// Acquisition types.
constexpr uint8_t kStatic = 0, kTwoFeet = 1, kSequence = 2, kSingle = 3, kCoupled = 4, kWalkway = 5;

TDisplayOptions AllOff() {
  TDisplayOptions o;
  std::memset(static_cast<void*>(&o), 0, sizeof o);  // every byte a switch
  return o;
}

// Whether `text` in `font` and `colour` stands with its top left corner at (x, y): over
// the pixels the text drawn alone spans, exactly those it inks have that colour. Rows
// from y + rows on are left out (a text written below covers them).
::testing::AssertionResult TextAt(const QImage& image, int x, int y, const std::string& text,
                                  const QColor& colour, const QFont& font = OverlayFont(false),
                                  int rows = 1000) {
  // The text is drawn by itself on an equal picture and serves as the pattern, so the check holds
  // with whatever font the machine has.
  QImage alone(image.size(), QImage::Format_RGB32);
  alone.fill(kBackground);
  {
    platform::Canvas canvas(alone);
    canvas.setFont(font);
    canvas.setNoBrush();
    canvas.setTextColor(colour);
    canvas.textOut(x, y, text);
  }
  QRect inked;
  for (int py = 0; py < alone.height(); ++py)
    for (int px = 0; px < alone.width(); ++px)
      if (alone.pixelColor(px, py) == colour) inked |= QRect(px, py, 1, 1);
  // Without this, a text that leaves no pixel in the exact colour would match any picture.
  if (inked.isEmpty()) return ::testing::AssertionFailure() << "\"" << text << "\" inks nothing";
  for (int py = inked.top(); py <= std::min(inked.bottom(), y + rows - 1); ++py) {
    for (int px = inked.left(); px <= inked.right(); ++px) {
      // The test works both ways: a missing pixel of the text fails, and so does an extra one in
      // its colour. Other colours beneath the text do not matter.
      if ((alone.pixelColor(px, py) == colour) != (image.pixelColor(px, py) == colour)) {
        return ::testing::AssertionFailure() << "\"" << text << "\" at (" << x << ", " << y
                                             << ") differs at (" << px << ", " << py << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Pixels of `colour` within the rectangle.
int CountIn(const QImage& image, const QRect& area, const QColor& colour) {
  int count = 0;
  // Clipping to the picture lets callers pass areas that reach over its edge.
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) count += image.pixelColor(x, y) == colour;
  return count;
}

bool Blank(const QImage& image) {
  return CountIn(image, image.rect(), kBackground) == image.width() * image.height();
}

std::string Cm(const char* prefix, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%2.1f cm", prefix, value);
  return text;
}

// Fixture for the overlay alone. Its constructor copies the global palette, options and drawing
// state before overwriting them, and the destructor puts them back, so tests may change these
// freely. A test shapes the acquisition with Make, loads sensors, runs CalcResults where centres
// of pressure are needed, switches on the layers it probes and calls Draw.
class Overlay : public FootTest {
 protected:
  Overlay() : palette_(Palette), options_(DisplayOptions), drawing_(Drawing) {
    platform::testing::qtApp();
    Palette.Entries[kEntryBackground] = platform::colorToRef(kBackground);
    Palette.Entries[kEntryText] = platform::colorToRef(kText);
    Palette.Entries[kEntryAxes] = platform::colorToRef(kAxes);
    Palette.Entries[kEntryGaitLine] = platform::colorToRef(kGait);
    Palette.Entries[kEntryMaxLine] = platform::colorToRef(kMax);
    Palette.Entries[kEntryPositioning] = platform::colorToRef(kPositioning);
    // Every layer off: a test switches on what it probes.
    DisplayOptions = AllOff();
    Drawing = TDrawingState{};
    // Half height is the value at which a non-coupled picture leaves out its height line, so tests
    // that do not set it get none.
    a_.LineHeight = 0.5f;
  }
  ~Overlay() override {
    Palette = palette_;
    DisplayOptions = options_;
    Drawing = drawing_;
  }

  void Make(uint8_t type, int images) { Shape(a_, kSensors, kSensors, type, images); }

  // A block of sensors, columns c1..c2 and lines l1..l2 of image `image`.
  void Block(int image, int c1, int c2, int l1, int l2, uint8_t value = 100) {
    // Both ends are included: Block(0, 5, 10, 10, 29) loads 6 columns by 20 lines.
    for (int l = l1; l <= l2; ++l)
      for (int c = c1; c <= c2; ++c) Set(a_, image, c, l, value);
  }

  QImage Draw(uint16_t index, uint8_t axisStyle = 0, const TMesures* tools = nullptr) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter dc(&image);
    // The pen gives the painter a text colour of its own, so labels written in the caller's colour
    // can be told from those in the palette's text colour.
    dc.setPen(kDcText);
    a_.DrawOverlay(&dc, index, tools, axisStyle, {0, 0, kSize, kSize}, CurrentMeasureSettings());
    return image;
  }

  TAcqui a_;

 private:
  TPalette palette_;
  TDisplayOptions options_;
  TDrawingState drawing_;
};

// --- Axes ---

TEST_F(Overlay, TheHeightLineIsLeftOutAtTheMiddleExceptOnACoupledAcquisition) {
  DisplayOptions.OptAxes = 1;
  struct Case {
    const char* what;
    uint8_t type;
    float height;
    int row;           // -1: no height line
    const char* text;  // its label, 12 pixels above it
  };
  // The height counts from the top edge: 0.6 of 400 pixels is row 240, labelled 60. Both 0 and 0.5
  // mean no line on a static picture, whereas the coupled one draws its line at 0.5 too.
  const Case cases[] = {
      {"static at the middle", kStatic, 0.5f, -1, nullptr},
      {"static at 0", kStatic, 0.0f, -1, nullptr},
      {"static at 0.6", kStatic, 0.6f, 240, "60"},
      {"coupled at the middle", kCoupled, 0.5f, 200, "50"},
  };
  for (const Case& c : cases) {
    Make(c.type, 1);
    a_.LineHeight = c.height;
    const QImage image = Draw(0, 1);
    // Rows 140 to 259 take in both possible labels, which start at rows 188 and 228.
    const QRect labelArea(0, 140, 40, 120);
    if (c.row < 0) {
      EXPECT_EQ(CountIn(image, labelArea, kDcText), 0) << c.what;
      // Row 200 still carries the dotted middle axis, so the test is that the row is not solid.
      EXPECT_LT(CountIn(image, QRect(0, 200, kSize, 1), kAxes), kSize) << c.what << ": dotted";
      EXPECT_EQ(CountIn(image, QRect(0, 240, 190, 1), kAxes), 0) << c.what;
    } else {
      // The count starts at column 30, clear of the label at the left.
      EXPECT_EQ(CountIn(image, QRect(30, c.row, kSize - 30, 1), kAxes), kSize - 30) << c.what;
      EXPECT_TRUE(TextAt(image, 5, c.row - 12, c.text, kDcText)) << c.what;
    }
  }
}

TEST_F(Overlay, AxisStyleOneDrawsTheMiddleCrossDottedButNotForACoupledAcquisition) {
  DisplayOptions.OptAxes = 1;
  Make(kStatic, 1);
  QImage image = Draw(0, 1);
  // The probe stops at row 189, before the horizontal axis at 200, so it counts dots of the
  // vertical alone. A count between 0 and 190 means dotted.
  const int column = CountIn(image, QRect(200, 0, 1, 190), kAxes);
  EXPECT_GT(column, 0);
  EXPECT_LT(column, 190) << "dotted";
  Make(kCoupled, 1);
  image = Draw(0, 1);
  EXPECT_EQ(CountIn(image, QRect(200, 0, 1, 190), kAxes), 0);
  EXPECT_EQ(CountIn(image, QRect(0, 0, 190, 199), kAxes), 0);
}

TEST_F(Overlay, EachAxisStyleDrawsItsOwnLines) {
  const QColor grey(192, 192, 192);
  DisplayOptions.OptAxes = 1;
  Make(kStatic, 1);
  struct Probe {
    int x, y;
    QColor colour;
  };
  struct Case {
    uint8_t style;
    std::vector<Probe> probes;
  };
  // Style 2 marks the left edge but not the top. Style 3 is a grey frame whose last row and
  // column, 399, stay free. Style 5 marks the left and top edges.
  const Case cases[] = {
      {2, {{0, 0, kAxes}, {0, 399, kAxes}, {1, 200, kBackground}, {200, 0, kBackground}}},
      {3,
       {{0, 0, grey},
        {398, 10, grey},
        {10, 398, grey},
        {399, 10, kBackground},
        {10, 399, kBackground},
        {1, 1, kBackground}}},
      {5, {{0, 300, kAxes}, {300, 0, kAxes}, {1, 1, kBackground}, {399, 1, kBackground}}},
  };
  for (const Case& c : cases) {
    const QImage image = Draw(0, c.style);
    for (const Probe& p : c.probes)
      EXPECT_EQ(image.pixelColor(p.x, p.y), p.colour)
          << "style " << int(c.style) << " at " << p.x << ", " << p.y;
  }
  const QImage dotted = Draw(0, 4);
  const int column = CountIn(dotted, QRect(200, 0, 1, kSize), kAxes);
  EXPECT_GT(column, 0);
  EXPECT_LT(column, kSize);
  EXPECT_EQ(CountIn(dotted, QRect(0, 0, 199, kSize), kAxes), 0) << "style 4: the vertical only";

  // Styles without lines of their own leave the picture blank even with the axes switched on.
  for (uint8_t style : {0, 6, 255}) EXPECT_TRUE(Blank(Draw(0, style))) << int(style);
  DisplayOptions.OptAxes = 0;
  EXPECT_TRUE(Blank(Draw(0, 1))) << "axes switched off";
}

// --- Positioning aids ---

TEST_F(Overlay, AngleGuidesOpenFifteenDegreesEitherSideOfTheMiddleColumn) {
  DisplayOptions.OptMaxLine = 1;
  Make(kStatic, 1);
  QImage image = Draw(0);
  // The shallowest V: from (200, 200) up to (200 ± 54, 0).
  EXPECT_EQ(image.pixelColor(200, 200), kPositioning);
  // The guide is 54 pixels out at the top, 200 x tan 15 degrees, so halfway up, at row 100, it is
  // 27 pixels from the middle column on each side.
  EXPECT_EQ(image.pixelColor(227, 100), kPositioning);
  EXPECT_EQ(image.pixelColor(173, 100), kPositioning);
  EXPECT_EQ(image.pixelColor(200, 100), kBackground);

  Make(kTwoFeet, 2);
  image = Draw(0);
  EXPECT_TRUE(Blank(image)) << "no guides on a two-feet dynamic image";
}

TEST_F(Overlay, SingleImageMarksAreGreenOnEqualLastLinesAndRedOtherwise) {
  const QColor green(0, 128, 0), red(255, 0, 0);
  DisplayOptions.OptGaitLine = 1;
  Make(kSingle, 1);
  // E1 and E2 are one more than the last loaded line of each foot. Both are 30 here, so the marks
  // share row 30 x 10 + 5 = 305.
  Block(0, 5, 10, 10, 29);   // left foot down to line 29: E1 = 30
  Block(0, 25, 30, 10, 29);  // right foot: E2 = 30
  QImage image = Draw(0);
  EXPECT_EQ(image.pixelColor(50, 305), green);
  EXPECT_EQ(image.pixelColor(300, 305), green);

  // One more loaded line puts the right mark at row 315. The left one stays at 305 but turns red
  // too, as the colour depends on the two values being equal.
  Set(a_, 0, 27, 30, 100);  // the right foot one line further: E2 = 31
  image = Draw(0);
  EXPECT_EQ(image.pixelColor(50, 305), red);
  EXPECT_EQ(image.pixelColor(300, 315), red);
  EXPECT_NE(image.pixelColor(300, 305), red);
}

TEST_F(Overlay, OtherTypesMarkTheLastLinesInThePositioningColourOverADigitColumn) {
  DisplayOptions.OptGaitLine = 1;
  Make(kStatic, 1);
  // The marks come at rows 205 and 255. Their values differ, yet the colour does not, unlike on a
  // single image.
  Block(0, 5, 10, 10, 19);   // E1 = 20
  Block(0, 25, 30, 10, 24);  // E2 = 25
  const QImage image = Draw(0);
  EXPECT_EQ(image.pixelColor(50, 205), kPositioning);
  EXPECT_EQ(image.pixelColor(300, 255), kPositioning);
  EXPECT_EQ(image.pixelColor(300, 205), kBackground);

  // A spare picture whose painter gives the font's measures on the same kind of device as the
  // overlay's.
  QImage probe(8, 8, QImage::Format_RGB32);
  QPainter painter(&probe);
  painter.setFont(OverlayFont(false));
  const QFontMetrics metrics(painter.font());
  const int cx = metrics.horizontalAdvance("9"), cy = metrics.height();
  EXPECT_EQ(image.pixelColor(200 - cx / 2 - 1, kSize - 1), kPositioning) << "the column's edge";
  // The digits stack upwards from the bottom edge: digit k starts k text heights above it, less
  // one pixel, so 1 is the lowest.
  for (int k = 1; k <= 9; ++k)
    EXPECT_TRUE(TextAt(image, 200 - cx / 2, kSize - k * cy - 1, std::to_string(k), kText)) << k;
}

// --- Traces ---

// Images 0, 1 and 2 of a sequence with their centres at sensors (10, 10), (20, 10), (20, 30).
class OverlayTrace : public Overlay {
 protected:
  void Steps(uint8_t type, int images) {
    // One loaded sensor an image makes that sensor the image's centre of pressure. The traces read
    // the computed results, so CalcResults has to run after the sensors are set.
    Make(type, images);
    Set(a_, 0, 10, 10, 100);
    Set(a_, 1, 20, 10, 100);
    Set(a_, 2, 20, 30, 100);
    a_.CalcResults(CurrentMeasureSettings());
  }
};

TEST_F(OverlayTrace, JoinedPointsMakeALineOtherwiseSinglePixels) {
  Steps(kSequence, 3);
  DisplayOptions.OptJoinPoints = 1;
  QImage image = Draw(2);
  // The points probed lie between centres as well as on them: (150, 100) and (200, 200) are
  // halfway along the two segments. This trace takes ten times the sensor position, without the
  // half cell.
  for (QPoint p : {QPoint(100, 100), QPoint(150, 100), QPoint(200, 200)})
    EXPECT_EQ(image.pixelColor(p), kGait) << p.x() << ", " << p.y();

  DisplayOptions.OptJoinPoints = 0;
  image = Draw(2);
  for (QPoint p : {QPoint(100, 100), QPoint(200, 100), QPoint(200, 300)})
    EXPECT_EQ(image.pixelColor(p), kGait) << p.x() << ", " << p.y();
  // One pixel for each of the three centres, and no line between them.
  EXPECT_EQ(CountIn(image, image.rect(), kGait), 3);

  image = Draw(1);
  EXPECT_EQ(CountIn(image, image.rect(), kGait), 2) << "the trace ends at the image drawn";
}

TEST_F(OverlayTrace, AStepGetsTicksOnlyWhenItsPointsAreJoined) {
  Steps(kTwoFeet, 20);
  a_.Foot = 1;
  DisplayOptions.OptCopTrace = 1;
  DisplayOptions.OptStepTicks = 1;
  DisplayOptions.OptJoinPoints = 1;
  QImage image = Draw(2);
  // Image 2 has its centre at (200, 300). Its tick runs across the vertical segment from 197 to
  // 202; column 203 is the end point of the line and stays free.
  EXPECT_EQ(image.pixelColor(197, 300), kGait);
  EXPECT_EQ(image.pixelColor(202, 300), kGait);
  EXPECT_EQ(image.pixelColor(203, 300), kBackground) << "a line leaves out its last point";

  DisplayOptions.OptJoinPoints = 0;
  image = Draw(2);
  EXPECT_EQ(image.pixelColor(197, 300), kBackground);
  // With the points apart, the three centres remain and the tick switch has no effect.
  EXPECT_EQ(CountIn(image, image.rect(), kGait), 3);
}

TEST_F(OverlayTrace, StaticAndCoupledPicturesHaveNoGaitLine) {
  DisplayOptions.OptCopTrace = 1;
  DisplayOptions.OptJoinPoints = 1;
  for (uint8_t type : {kStatic, kCoupled}) {
    Steps(type, 3);
    EXPECT_EQ(CountIn(Draw(2), QRect(0, 0, kSize, kSize), kGait), 0) << int(type);
  }
}

TEST_F(OverlayTrace, TheMaximumTraceStartsOnAnAxesPixelAndJoinsInItsOwnColour) {
  Steps(kTwoFeet, 20);
  DisplayOptions.OptMaxTrace = 1;
  // This trace adds half a cell, so sensor (10, 10) comes to (105, 105). With one image there is
  // no second point to join it to.
  QImage image = Draw(0);
  EXPECT_EQ(image.pixelColor(105, 105), kAxes) << "a lone first point";
  image = Draw(1);
  // Column 150 lies halfway along the segment from (105, 105) to (205, 105).
  EXPECT_EQ(image.pixelColor(150, 105), kMax);
  EXPECT_EQ(image.pixelColor(105, 105), kMax) << "the line starts on the first point";
}

// --- Captions ---

TEST_F(Overlay, ImageTwelveOfA25HzSequenceShows480Ms) {
  DisplayOptions.OptImageNumber = 1;
  Make(kSequence, 20);
  a_.Frequence = 25;
  // Index 11 is the twelfth image. At 25 Hz an image lasts 40 ms, and the time counts the image
  // itself: 12 x 40 = 480.
  const QImage image = Draw(11);
  // The time is placed from the right at eight pixels a character, six characters here, and not by
  // the width the font really gives it.
  EXPECT_TRUE(TextAt(image, kSize - 8 * 6, 1, "480 ms", kText));
  EXPECT_TRUE(TextAt(image, 1, 1, "12", kText));

  DisplayOptions.OptImageCount = 1;
  EXPECT_TRUE(TextAt(Draw(11), 1, 1, "12/20", kText));
}

TEST_F(Overlay, TheLeftMaximumImageShowsGAndNoTime) {
  DisplayOptions.OptImageNumber = 1;
  Make(kTwoFeet, 20);
  a_.Frequence = 25;
  // Twenty images in two steps take indices 0 to 9 and 10 to 19, so 20 is the left foot's maximum
  // image.
  QImage image = Draw(20);
  EXPECT_TRUE(TextAt(image, 1, 1, "G", kText));
  EXPECT_EQ(CountIn(image, QRect(200, 0, 200, 20), kText), 0) << "no time";

  DisplayOptions.OptImageCount = 1;
  image = Draw(20);
  // The count is that of one foot, 10, and not the 20 of the acquisition.
  EXPECT_TRUE(TextAt(image, 1, 1, "G/10", kText));
}

TEST_F(Overlay, APhaseMarkAddsItsLabelToTheCaption) {
  DisplayOptions.OptImageNumber = 1;
  Make(kTwoFeet, 20);
  a_.Foot = 2;
  a_.I6 = 3;
  a_.CurImage = 12;  // the right foot's third image
  // Index 12 less the right foot's first, 10, makes it the third image, and I6 holds 3, so the
  // label of that mark joins the number.
  EXPECT_TRUE(TextAt(Draw(12), 1, 1, "3 - T2", kText));
}

TEST_F(Overlay, StaticAndCoupledPicturesHaveNoCaption) {
  DisplayOptions.OptImageNumber = 1;
  for (uint8_t type : {kStatic, kCoupled}) {
    Make(type, 1);
    a_.Frequence = 25;
    EXPECT_TRUE(Blank(Draw(0))) << int(type);
  }
}

TEST_F(Overlay, TheLoadDistributionSplitsEachHalfAtTheHeightLine) {
  DisplayOptions.OptDistribution = 1;
  Make(kStatic, 1);
  Set(a_, 0, 5, 5, 100);    // left half, above the split at line 20
  Set(a_, 0, 5, 30, 100);   // left half, below
  Set(a_, 0, 30, 30, 200);  // right half, below
  // The total load is 400. The left half holds 100 above and 100 below, 25 % each and 50 %
  // together; the right half holds nothing above and 200 below.
  const QImage image = Draw(0);
  const QFont bold = OverlayFont(true);
  EXPECT_TRUE(TextAt(image, 3, 24, "25 %", kText, bold));
  EXPECT_TRUE(TextAt(image, 3, kSize - 40, "25 %", kText, bold));
  EXPECT_TRUE(TextAt(image, 3, kSize - 16, "50 %", kText, bold));
  EXPECT_TRUE(TextAt(image, kSize - 30, 24, "0 %", kText, bold));
  EXPECT_TRUE(TextAt(image, kSize - 30, kSize - 40, "50 %", kText, bold));
}

// --- Tool items ---

TEST_F(Overlay, AZoneWritesTheLinesItHasAtItsRightEdgeWhenRightAligned) {
  DisplayOptions.OptToolItems = 1;
  Make(kSequence, 1);
  TMesures tools(1);
  TMesureItem& zone = tools[0];
  zone.Kind = kToolZone;
  // Tool coordinates count sensors, so the zone's corners come to (50, 50) and (150, 100).
  zone.X1 = 5, zone.Y1 = 5, zone.X2 = 15, zone.Y2 = 10;
  zone.Text = "first\r\nsecond";
  zone.Tag = kAlignRight;
  const QImage image = Draw(0, 0, &tools);
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  painter.setFont(OverlayFont(false));
  const QFontMetrics metrics(painter.font());
  // Each line is right-aligned by its own width, so their left ends differ. The first starts at
  // the zone's bottom edge, row 100, and the next one 13 pixels lower.
  EXPECT_TRUE(TextAt(image, 150 - metrics.horizontalAdvance("first"), 100, "first", kText));
  EXPECT_TRUE(TextAt(image, 150 - metrics.horizontalAdvance("second"), 113, "second", kText));
  // A third line would start at row 126 and a fourth at 139; the area covers both starts.
  EXPECT_EQ(CountIn(image, QRect(0, 126, kSize, 30), kText), 0) << "no third or fourth line";
  EXPECT_EQ(image.pixelColor(50, 50), kAxes);
  // Like any rectangle, the frame leaves out its right and bottom edges, so the last corner pixel
  // is (149, 99).
  EXPECT_EQ(image.pixelColor(149, 99), kAxes);
  EXPECT_EQ(image.pixelColor(100, 75), kBackground) << "no fill";
}

TEST_F(Overlay, ALengthIsALineWithItsTextAtTheFirstPoint) {
  DisplayOptions.OptToolItems = 1;
  Make(kSequence, 1);
  TMesures tools(1);
  tools[0].Kind = kToolLength;
  tools[0].X1 = 2, tools[0].Y1 = 30, tools[0].X2 = 30, tools[0].Y2 = 30;
  tools[0].Text = "L=5";
  const QImage image = Draw(0, 0, &tools);
  EXPECT_TRUE(TextAt(image, 20, 300, "L=5", kText));
  // The line runs from (20, 300) to (300, 300) without its last pixel. Column 250 is probed
  // because the text stands over its start.
  EXPECT_EQ(image.pixelColor(250, 300), kAxes);
  EXPECT_EQ(image.pixelColor(300, 300), kBackground);

  DisplayOptions.OptToolItems = 0;
  EXPECT_TRUE(Blank(Draw(0, 0, &tools)));
}

TEST_F(Overlay, AnAngleWritesAtItsVertexAndJoinsItsThreePoints) {
  DisplayOptions.OptToolItems = 1;
  Make(kSequence, 1);
  TMesures tools(1);
  tools[0].Kind = kToolAngle;
  tools[0].X1 = 10, tools[0].Y1 = 10;  // first arm's end
  tools[0].X2 = 20, tools[0].Y2 = 20;  // vertex
  tools[0].X3 = 30, tools[0].Y3 = 10;
  tools[0].Text = "A";
  const QImage image = Draw(0, 0, &tools);
  EXPECT_TRUE(TextAt(image, 200, 200, "A", kText));
  // These are the middles of the two arms, from (100, 100) and from (300, 100) to the vertex at
  // (200, 200).
  EXPECT_EQ(image.pixelColor(150, 150), kAxes);
  EXPECT_EQ(image.pixelColor(250, 150), kAxes);
}

// --- Static foot geometry ---

TEST_F(Overlay, TheDepthMeasureNeedsLastLinesLessThanTwoApart) {
  DisplayOptions.OptCopTrace = 1;
  DisplayOptions.OptMaxTrace = 1;
  struct Case {
    int rightLast;  // last loaded line of the right foot
    bool shown;
  };
  // E1 is 30. A last line of 30 gives E2 = 31, one apart, and the measure is shown; 31 gives E2 =
  // 32, two apart, and it is not.
  for (const Case& c : {Case{30, true}, Case{31, false}}) {
    Make(kStatic, 1);
    Block(0, 5, 12, 5, 29);  // E1 = 30
    Block(0, 25, 32, 5, c.rightLast);
    a_.CalcResults(CurrentMeasureSettings());
    const TResultPoint centre = a_.Results[0].Centre;
    ASSERT_TRUE(centre.Valid);
    const QImage image = Draw(0);
    // The column of the centre of pressure with its half cell, rounded to the nearest pixel as the
    // line down from it is expected to be.
    const int x = static_cast<int>(std::nearbyint(centre.X * 10 + 5));
    if (c.shown) {
      EXPECT_TRUE(TextAt(image, 310, 257, Cm("d=", (30 - centre.Y) * 7.62f / 10), kText))
          << "E2 " << c.rightLast + 1;
      // Row 290 is just above the end of the line at E1, 30 x 10 = 300, so the line has to reach
      // nearly all the way down.
      EXPECT_EQ(image.pixelColor(x, 290), kAxes) << "the line down to E1";
    } else {
      EXPECT_EQ(CountIn(image, QRect(300, 250, 100, 30), kText), 0) << "E2 " << c.rightLast + 1;
      EXPECT_EQ(image.pixelColor(x, 290), kBackground);
    }
  }
}

class OverlayFeet : public Overlay {
 protected:
  // Two rectangular feet with their axis points.
  void Feet() {
    Make(kStatic, 1);
    Block(0, 4, 13, 4, 35);
    // Columns 26 to 35 mirror columns 4 to 13 on the 40-column plate, so the two feet are alike.
    Block(0, 26, 35, 4, 35);
    a_.CalcResults(CurrentMeasureSettings());
    // The axis points belong to the result entry that CalcResults fills, so they come after it.
    a_.Results[0].ComputeAxisPoints(0);
  }
  // The language is set for the library as a whole, so English is selected again whatever the test
  // chose last.
  ~OverlayFeet() override { SelectDictionaryLanguage(kEnglish); }

  static constexpr int32_t kEnglish = 9;
  static constexpr int32_t kFrench = 12;
};

TEST_F(OverlayFeet, SideLettersFollowTheLanguage) {
  DisplayOptions.OptCopTrace = 1;
  Feet();
  struct Case {
    int32_t language;
    const char* left;
    const char* right;
  };
  for (const Case& c : {Case{kFrench, "g", "d"}, Case{kEnglish, "l", "r"}}) {
    SelectDictionaryLanguage(c.language);
    const QImage image = Draw(0);
    // Widths 1 to 4 of each foot, from 91 pixels above the bottom edge.
    for (int k = 1; k <= 4; ++k) {
      // The rows for the widths 1 to 4 are 309, 322, 335 and 348.
      const int y = kSize - 91 + 13 * (k - 1);
      // The next text, 13 pixels lower, covers the tail of a "g".
      const QFont font = OverlayFont(false);
      EXPECT_TRUE(TextAt(image, 10, y, c.left + std::to_string(k) + "=", kText, font, 13))
          << c.left << k;
      EXPECT_TRUE(TextAt(image, kSize - 90, y, c.right + std::to_string(k) + "=", kText, font, 13))
          << c.right << k;
    }
    // The foot lengths take the side from the dictionary's "G" and "D".
    EXPECT_TRUE(TextAt(image, 10, kSize - 104, "dG=", kText));
    EXPECT_TRUE(TextAt(image, kSize - 90, kSize - 104, "dD=", kText));
    EXPECT_TRUE(TextAt(image, kSize - 90, kSize - 156, "Angle=", kText));
  }
}

TEST_F(OverlayFeet, WithoutTracesOnlyTheIconsAreDrawn) {
  Feet();
  DisplayOptions.OptCentreIcon = 1;
  const QImage image = Draw(0);
  // No text at all may appear: the foot measures of the test above belong to the traces, which are
  // off here.
  EXPECT_EQ(CountIn(image, image.rect(), kText), 0);
  EXPECT_GT(CountIn(image, image.rect(), kAxes), 0) << "the line joining the feet's centres";
}

TEST_F(Overlay, IconsComeInTheirPrintVersionsForAFile) {
  DisplayOptions.OptCentreIcon = 1;
  Make(kStatic, 1);
  Set(a_, 0, 20, 20, 100);  // centre at sensor (20, 20): the icon's corner at (200, 200)
  a_.CalcResults(CurrentMeasureSettings());
  for (bool print : {false, true}) {
    Drawing.DrawToFile = print;
    const QImage image = Draw(0);
    // The conversion gives each pixel an alpha value, by which the loop below tells ink from the
    // see-through part.
    const QImage icon = LibraryIcon(kIconBothCentre, print).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    for (int y = 0; y < icon.height(); ++y) {
      for (int x = 0; x < icon.width(); ++x) {
        // A transparent icon pixel must leave the picture's background as it was.
        const QColor expected = qAlpha(icon.pixel(x, y)) ? icon.pixelColor(x, y) : kBackground;
        ASSERT_EQ(image.pixelColor(200 + x, 200 + y).rgb(), expected.rgb())
            << (print ? "print" : "screen") << " at " << x << ", " << y;
      }
    }
  }
}

TEST(OverlayIcons, EveryIconAndItsPrintVersionAreInTheLibrary) {
  platform::testing::qtApp();
  // The print version keeps the 11 x 11 size but not the pixels, so it can replace the screen one
  // without moving anything.
  for (const char* name : {kIconFootCentre, kIconBothCentre, kIconMaximum}) {
    const QImage screen = LibraryIcon(name, false), print = LibraryIcon(name, true);
    ASSERT_FALSE(screen.isNull()) << name;
    ASSERT_FALSE(print.isNull()) << name;
    EXPECT_EQ(screen.size(), QSize(11, 11)) << name;
    EXPECT_EQ(print.size(), screen.size()) << name;
    EXPECT_NE(screen, print) << name;
  }
  EXPECT_TRUE(LibraryIcon("ICO_NONE", false).isNull());
}

TEST(OverlayIcons, TheSharedLibraryCarriesTheIconsItself) {
  // The library is read as a plain file, so the names are looked for in its bytes and not through
  // the resource system.
  QFile library(VARDBOX_LIB_PATH);
  ASSERT_TRUE(library.open(QIODevice::ReadOnly));
  const QByteArray bytes = library.readAll();
  for (const char* name : {"ICO_CG_PRINT", "ICO_CGC_PRINT", "ICO_MAX_PRINT"}) {
    // Resource names are stored as UTF-16, high byte first.
    QByteArray utf16;
    for (const char* c = name; *c; ++c) utf16.append('\0').append(*c);
    EXPECT_TRUE(bytes.contains(utf16)) << name;
  }
}

// --- Step timing ---

class OverlaySteps : public Overlay {
 protected:
  // A left step of 10 images: its start at sensor (10, 35), its end at (endColumn, 5),
  // phase mark 2 at image 4 with its centre at (11, 20).
  // The right step (foot 2) takes images 10 to 19 and mark I6.
  void Step(int endColumn, uint8_t foot = 1) {
    Make(kTwoFeet, 20);
    a_.Foot = foot;
    a_.ImagePeriodMs = 40;
    // The foot's first image: its start, mark and end are at this index plus 0, 4 and 9.
    const int first = foot == 1 ? 0 : 10;
    (foot == 1 ? a_.I2 : a_.I6) = 4;
    Set(a_, first, 10, 35, 100);
    Set(a_, first + 4, 11, 20, 100);
    Set(a_, first + 9, endColumn, 5, 100);
    // The bracket is placed by the centres of pressure, so the results are computed once the three
    // sensors are loaded.
    a_.CalcResults(CurrentMeasureSettings());
    DisplayOptions.OptPhases = 1;
    DisplayOptions.OptCopTrace = 1;
  }
};

TEST_F(OverlaySteps, TheBracketJoinsTheStepsEndsWithTimesAndPhaseBars) {
  Step(12);
  const QImage image = Draw(5);
  // The bracket stands one cell left of the step's start in column 10. The probe at (95, 355) is
  // on the link between it and the start's middle at (105, 355).
  EXPECT_EQ(image.pixelColor(90, 200), kGait) << "the bracket at 9 cells";
  EXPECT_EQ(image.pixelColor(95, 355), kGait) << "from the start point";
  // The three phase bars beside the bracket are blue near the start, red in the middle and green
  // near the end.
  EXPECT_EQ(image.pixelColor(80, 300), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(80, 200), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(80, 100), QColor(0, 128, 0));
  EXPECT_EQ(image.pixelColor(69, 200), kBackground);
  // Ten images of 40 ms make 400 ms, written two pixels below the step's end at row 55. Mark 2,
  // four images in, gives 160 ms below row 205.
  EXPECT_TRUE(TextAt(image, 1, 57, " 400 ms", kText, StockVariableFont()));
  EXPECT_TRUE(TextAt(image, 1, 207, " 160 ms", kText, StockVariableFont())) << "mark 2";
  EXPECT_EQ(image.pixelColor(100, 205), kGait) << "mark 2's line";
}

TEST_F(OverlaySteps, ARightStepCountsItsImagesWithinTheFoot) {
  Step(12, 2);
  const QImage image = Draw(15);
  EXPECT_EQ(image.pixelColor(90, 200), kGait);
  // The times equal those of the left step: counted from the start of the acquisition they would
  // be ten images, or 400 ms, longer.
  EXPECT_TRUE(TextAt(image, 1, 57, " 400 ms", kText, StockVariableFont()));
  EXPECT_TRUE(TextAt(image, 1, 207, " 160 ms", kText, StockVariableFont())) << "mark I6";
}

TEST_F(OverlaySteps, NoBracketWhenTheEndsAre250PixelsApartOrMore) {
  // The distance is taken across: (35 - 10) x 10 = 250 is already too far, and column 34 with 240
  // is the last that still gets a bracket.
  Step(35);  // 250 pixels right of the start
  QImage image = Draw(5);
  EXPECT_EQ(image.pixelColor(90, 200), kBackground);
  EXPECT_EQ(image.pixelColor(80, 300), kBackground);

  Step(34);  // 240 pixels
  image = Draw(5);
  EXPECT_EQ(image.pixelColor(90, 200), kGait);
}

TEST_F(OverlaySteps, TheBracketNeedsThePhasesAndTheGaitLine) {
  Step(12);
  DisplayOptions.OptPhases = 0;
  EXPECT_EQ(Draw(5).pixelColor(90, 200), kBackground);
  DisplayOptions.OptPhases = 1;
  DisplayOptions.OptCopTrace = 0;
  EXPECT_EQ(Draw(5).pixelColor(90, 200), kBackground);
}

TEST_F(OverlaySteps, DrawnAloneItPlacesThePointsWithTheCellSizeGiven) {
  Step(12);
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(kBackground);
  {
    QPainter dc(&image);
    a_.DrawStepTiming(&dc, 0, 9, 5, 5);
  }
  EXPECT_EQ(image.pixelColor(45, 100), kGait) << "9 cells of 5 pixels";
  EXPECT_EQ(image.pixelColor(90, 200), kBackground);
}

// --- Walkway ---

TEST_F(Overlay, AWalkwayPictureDrawsNothingWithoutItsWalkwayObject) {
  // The library's default options replace the blank set, so the picture must stay empty with the
  // default layers switched on as well.
  DisplayOptions = TDisplayOptions{};
  DisplayOptions.OptImageNumber = 1;
  DisplayOptions.OptMaxLine = 1;
  Make(kWalkway, 4);
  a_.Frequence = 25;
  a_.DrawPercent = 150;
  const QImage image = Draw(1, 1);
  EXPECT_TRUE(Blank(image));
  // The same 150 % moves other types by 200 pixels, as the next test shows.
  EXPECT_EQ(a_.DrawShiftX, 0) << "the walkway keeps its own shift";
}

TEST_F(Overlay, TheZoomPercentageSetsTheShiftForEveryOtherType) {
  Make(kStatic, 1);
  a_.DrawPercent = 150;
  Draw(0);
  // At 150 % the 400-pixel picture becomes 600 wide and high, and the shift is the full excess of
  // 200. Draw stores it in the acquisition, though no layer is switched on.
  EXPECT_EQ(a_.DrawShiftX, 200);
  EXPECT_EQ(a_.DrawShiftY, 200);
}

}  // namespace
}  // namespace vardbox::testing
