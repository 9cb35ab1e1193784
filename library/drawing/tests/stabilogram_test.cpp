// The stabilogram's layers, probed in the pixels they draw.
#include <QPainter>
#include <optional>
#include <cmath>
#include <numbers>

#include "settings/data_module.h"
#include "drawing/stabilogram_geometry.h"
#include "drawing/tests/norm_table.h"
#include "drawing/tests/stabilogram_fixture.h"

namespace vardbox::testing {
namespace {

// In a 440 x 440 posture picture a millimetre is a pixel and the origin line lies
// 135.47 mm above the bottom edge.
constexpr double kY0 = 440 - kPostureOriginMm;
// Pixel of a point in millimetres, valid only for the 440 x 440 picture without pan or zoom. Pixel
// rows grow downwards, so y is subtracted: (0, 50) lands on (220, 255).
QPoint At(double xMm, double yMm) {
  return {Nearest(220 + xMm), Nearest(kY0 - yMm)};
}
// A square of 2 x half + 1 pixels centred on p, 5 x 5 by default. It allows for a line drawn a
// pixel or two beside the computed place.
QRect Around(const QPoint& p, int half = 2) {
  return {p.x() - half, p.y() - half, 2 * half + 1, 2 * half + 1};
}

class Stabilogram : public DrawingTest {};

// Only a pair with both coordinates zero is left out. The other two samples each have one zero,
// and their squares account for the 8 pixels counted over the whole picture.
TEST_F(Stabilogram, ASampleAtTheOriginIsSkippedAndOneWithASingleZeroIsDrawn) {
  TAcqui a;
  PostureRecording(a, {{0, 0}, {0, 50}, {30, 0}});
  TraceOnly(a);
  const QImage picture = StabilogramPicture(a, -1);
  EXPECT_EQ(picture.pixelColor(At(0, 50)), kTraceColour);
  EXPECT_EQ(picture.pixelColor(At(30, 0)), kTraceColour);
  EXPECT_EQ(Count(picture, Around(At(0, 0)), kTraceColour), 0);
  EXPECT_EQ(Count(picture, picture.rect(), kTraceColour), 8) << "two 2 x 2 squares";
}

// Index i draws samples 0 to i. Index 7 is past the last sample, 2, and shows the whole path just
// as -1 does.
TEST_F(Stabilogram, ThePathGrowsWithTheSampleIndex) {
  TAcqui a;
  PostureRecording(a, {{-100, 10}, {0, 10}, {100, 10}});
  TraceOnly(a);
  const struct {
    int16_t index;
    bool first, second, third;
  } cases[] = {{0, true, false, false},
               {1, true, true, false},
               {2, true, true, true},
               {7, true, true, true},
               {-1, true, true, true}};
  for (const auto& c : cases) {
    const QImage picture = StabilogramPicture(a, c.index);
    EXPECT_EQ(picture.pixelColor(At(-100, 10)) == kTraceColour, c.first) << c.index;
    EXPECT_EQ(picture.pixelColor(At(0, 10)) == kTraceColour, c.second) << c.index;
    EXPECT_EQ(picture.pixelColor(At(100, 10)) == kTraceColour, c.third) << c.index;
  }
}

TEST_F(Stabilogram, JoinedPointsAreLinesAndSeparatePointsSquares) {
  TAcqui a;
  PostureRecording(a, {{-100, 10}, {0, 10}});
  TraceOnly(a);
  // A strip one pixel wide halfway between the samples, at x 170. Both samples have the same
  // height, so a joining line must cross it, while their squares are 50 pixels away.
  const QRect between(At(-50, 10).x(), At(-50, 10).y() - 2, 1, 5);
  EXPECT_EQ(Count(StabilogramPicture(a, -1), between, kTraceColour), 0);
  DisplayOptions.OptJoinPoints = 1;
  EXPECT_GT(Count(StabilogramPicture(a, -1), between, kTraceColour), 0);
}

TEST_F(Stabilogram, PressurePlateAndFootCentresAreInSensorUnitsAndFollowTheCentring) {
  TAcqui a;
  PostureMode = false;
  PairsPerFrame = 4;
  // The posture-plate pair starts at the seventh value of the frame, after the pressure-plate,
  // left and right pairs. The first three pairs are in sensors and the last is in millimetres.
  PostureSampleOffset = 6;
  a.Plate.NbCapX = 10;
  a.Plate.NbCapY = 20;
  a.Plate.DimCapX = a.Plate.DimCapY = 8;  // an 80 mm field
  a.NbImages = 1;
  // The number of samples is images x frequency / 5, so 1 x 5 / 5 gives the single frame stored
  // below.
  a.Frequence = 5;  // one posture sample
  a.Samples = Singles({4, 9, 2, 3, 7, 15, 10, -100});
  a.ShowRefAxes = false;
  DisplayOptions.OptJoinPoints = 0;
  const QColor grey(128, 128, 128);
  // 200 x 200 pixels: a column is 20 pixels, a line 10; the origin line lies 104.47 mm
  // of 2.5 pixels above the bottom edge.
  const double y0 = 200 - kPressureOriginMm * 2.5;
  QImage picture = StabilogramPicture(a, -1, 200, 200);
  EXPECT_EQ(picture.pixelColor(90, 95), grey) << "pressure-plate centre";
  EXPECT_EQ(picture.pixelColor(50, 35), kTraceColour) << "left foot";
  EXPECT_EQ(picture.pixelColor(150, 155), kTraceColour) << "right foot";
  // This pair is measured from the middle and the origin line: 100 + 10 x 2.5 = 125, and 100 mm
  // downwards are 250 pixels.
  EXPECT_EQ(picture.pixelColor(125, Nearest(y0 + 250)), kTraceColour) << "posture plate";

  a.CentreBase = 4;
  // One column to the right and one line up move the points by +20 and -10 pixels. The
  // posture-plate point moves by the same amount although it is not in sensor units.
  a.ShiftX = 1;
  a.ShiftY = -1;
  picture = StabilogramPicture(a, -1, 200, 200);
  EXPECT_EQ(picture.pixelColor(110, 85), grey);
  EXPECT_EQ(picture.pixelColor(70, 25), kTraceColour);
  EXPECT_EQ(picture.pixelColor(145, Nearest(y0 + 250 - 10)), kTraceColour);

  // All four traces have to be switched off for an empty picture, because each one has its own
  // option.
  DisplayOptions.OptCopTrace = DisplayOptions.OptLeftCopTrace = 0;
  DisplayOptions.OptRightCopTrace = DisplayOptions.OptStatoGlobal = 0;
  picture = StabilogramPicture(a, -1, 200, 200);
  EXPECT_EQ(CountOther(picture, picture.rect(), kBackground), 0) << "every trace off";
}

TEST_F(Stabilogram, PanAndZoomMoveEveryPoint) {
  TAcqui a;
  PostureRecording(a, {{-100, 100}});
  TraceOnly(a);
  a.ViewOffsetX = 10;
  a.ViewOffsetY = 20;
  a.ViewZoom = 2;
  const QImage picture = StabilogramPicture(a, -1);
  // Pan comes off before the zoom: x is (220 - 100 - 10) x 2 = 220. A pan applied after the zoom
  // would give 230.
  EXPECT_EQ(picture.pixelColor(220, Nearest((kY0 - 100 - 20) * 2)), kTraceColour);
}

TEST_F(Stabilogram, GridStepNarrowsAsTheZoomGrows) {
  TAcqui a;
  // A sample at the origin draws no square, so the grid is alone in the picture.
  PostureRecording(a, {{0, 0}});
  TraceOnly(a);
  a.ShowGrid = true;
  const QColor grey(128, 128, 128);
  // Looks along one pixel column. A vertical grid line colours well over 100 of its 400 pixels;
  // elsewhere only crossing horizontal lines add a few, hence a limit of 20 and not 0.
  const auto column = [](int x) { return QRect(x, 0, 1, 400); };
  QImage picture = StabilogramPicture(a, -1);
  EXPECT_GT(Count(picture, column(270), grey), 100) << "50 mm at zoom 1";
  EXPECT_LT(Count(picture, column(245), grey), 20);
  a.ViewZoom = 1.5f;
  picture = StabilogramPicture(a, -1);
  // The third line left of the middle: (220 - 75) x 1.5 = 217.5. With a 50 mm step no line would
  // fall there.
  EXPECT_GT(Count(picture, column(218), grey), 100) << "25 mm at zoom 1.5";
  a.ViewZoom = 2;
  picture = StabilogramPicture(a, -1);
  // (220 - 25) x 2 = 390 and (220 - 75) x 2 = 290 are lines of the 25 mm step only, and 365 lies
  // midway between two lines.
  EXPECT_GT(Count(picture, column(390), grey), 100) << "25 mm at zoom 2";
  EXPECT_GT(Count(picture, column(290), grey), 100);
  EXPECT_LT(Count(picture, column(365), grey), 20);
}

TEST_F(Stabilogram, ReferenceAxesCrossAtTheReferenceCentreWithTicksInside) {
  TAcqui a;
  PostureRecording(a, {{0, 0}});
  TraceOnly(a);
  a.ShowRefAxes = true;
  a.RefOffsetY = 30;
  const QImage picture = StabilogramPicture(a, -1);
  // The horizontal axis stands 30 mm above the origin line, while the vertical axis stays at x
  // 220.
  const int y = Nearest(kY0 - 30);
  EXPECT_GT(Count(picture, QRect(220, 0, 1, 440), kTextColour), 400);
  EXPECT_GT(Count(picture, QRect(0, y, 440, 1), kTextColour), 350);
  EXPECT_EQ(picture.pixelColor(270, y + 3), kTextColour) << "tick below the axis";
  EXPECT_EQ(picture.pixelColor(20, y + 3), kBackground) << "no tick 20 pixels from the edge";
  // Ticks are 50 mm apart, counted from the reference centre and not from the origin line. They
  // stick out on one side of the axis, so the pixel to its right keeps the background.
  EXPECT_EQ(picture.pixelColor(216, Nearest(kY0 - 30 - 50)), kTextColour) << "tick left of it";
  EXPECT_EQ(picture.pixelColor(224, Nearest(kY0 - 30 - 50)), kBackground);
}

TEST_F(Stabilogram, ReferencePointsMarkTheLoadCellsOrThePlateCentreAtZoomOne) {
  TAcqui a;
  PostureRecording(a, {{0, 0}});
  TraceOnly(a);
  a.ShowRefPoints = true;
  const QColor red(Qt::red);
  QImage picture = StabilogramPicture(a, -1);
  // The probe is one pixel right of and below the computed point, inside the mark.
  EXPECT_EQ(picture.pixelColor(221, Nearest(440 - 366.4101615138) + 1), red);
  EXPECT_EQ(picture.pixelColor(21, 421), red);
  EXPECT_EQ(picture.pixelColor(421, 421), red);

  // Without posture mode one mark at the plate's centre line replaces the three load cells.
  PostureMode = false;
  PairsPerFrame = 4;
  a.Plate.NbCapX = a.Plate.NbCapY = 10;
  a.Plate.DimCapX = a.Plate.DimCapY = 8;  // 2.5 pixels a millimetre in 200 pixels
  a.Frequence = 5;
  picture = StabilogramPicture(a, -1, 200, 200);
  EXPECT_EQ(picture.pixelColor(101, Nearest(49 * 2.5) + 1), red);
  a.ViewZoom = 2;
  picture = StabilogramPicture(a, -1, 200, 200);
  EXPECT_EQ(Count(picture, picture.rect(), red), 0) << "only at zoom 1";
}

TEST_F(Stabilogram, CaptionTimeAndZoomTextAreWrittenWhenAskedFor) {
  TAcqui a;
  PostureRecording(a, {{0, -100}}, 40);
  TraceOnly(a);
  // The boxes cover the top left, top right and bottom left corners, and the sample near (220,
  // 405) lies outside them all.
  const QRect caption(0, 0, 40, 16), time(380, 0, 60, 16), zoom(0, 405, 120, 20);
  QImage picture = StabilogramPicture(a, 0);
  EXPECT_EQ(Count(picture, caption, kTextColour) + Count(picture, time, kTextColour), 0);
  DisplayOptions.OptImageNumber = 1;
  picture = StabilogramPicture(a, 0);
  EXPECT_GT(Count(picture, caption, kTextColour), 0);
  EXPECT_GT(Count(picture, time, kTextColour), 0);
  // The zoom text is left out at zoom 1 even when captions are on.
  EXPECT_EQ(Count(picture, zoom, kTextColour), 0);
  // Posture mode counts one sample a frame, so a zero frequency removes the time but not the
  // sample.
  a.Frequence = 0;
  a.ViewZoom = 1.5f;
  picture = StabilogramPicture(a, 0);
  EXPECT_EQ(Count(picture, time, kTextColour), 0) << "no time without a frequency";
  EXPECT_GT(Count(picture, zoom, kTextColour), 0);
}

TEST_F(Stabilogram, FilteredCentreOfGravityIsDrawnInItsOwnColour) {
  TAcqui a;
  PostureRecording(a, {{0, -100}});
  TraceOnly(a);
  // One (x, y) pair in millimetres. Its presence alone draws nothing; OptStatoCG must be on as
  // well.
  a.FilteredSamples = Singles({50, 50});
  EXPECT_EQ(Count(StabilogramPicture(a, -1), QRect(0, 0, 440, 440), kCgColour), 0);
  DisplayOptions.OptStatoCG = 1;
  EXPECT_EQ(StabilogramPicture(a, -1).pixelColor(At(50, 50)), kCgColour);
}

TEST_F(Stabilogram, NothingIsDrawnWithoutImages) {
  TAcqui a;
  PostureRecording(a, {{0, 50}});
  // Set after PostureRecording, which would otherwise overwrite it with the number of points. The
  // sample itself stays stored, so the image count alone stops the drawing, grid and reference
  // points included.
  a.NbImages = 0;
  a.ShowGrid = a.ShowRefPoints = true;
  const QImage picture = StabilogramPicture(a, -1);
  EXPECT_EQ(CountOther(picture, picture.rect(), kBackground), 0);
}

TEST_F(Stabilogram, FootPicturesTakeTheirColourWhereBlackAndLeaveTheDrawingWhereWhite) {
  TAcqui a;
  PostureRecording(a, {{0, -120}});
  TraceOnly(a);
  a.Pointure = 40;
  a.ShowFeet = true;
  // 10 x 18 has the 5 to 9 shape of the drawn rectangle, so the black left half covers roughly x
  // 67 to 138 after scaling. The probe at 90 is in the black part and the one at 190 in the white
  // part.
  QImage halfBlack(10, 18, QImage::Format_RGB32);
  halfBlack.fill(Qt::white);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 5; ++x) halfBlack.setPixelColor(x, y, Qt::black);
  QImage white(10, 18, QImage::Format_RGB32);
  white.fill(Qt::white);
  a.LeftFootPicture = std::make_unique<QImage>(halfBlack);
  a.RightFootPicture = std::make_unique<QImage>(white);
  QImage picture = StabilogramPicture(a, -1);
  // The left picture spans x 67..209 and y 117..374.
  EXPECT_EQ(picture.pixelColor(90, 200), kFeetColour);
  EXPECT_EQ(picture.pixelColor(190, 200), kBackground);
  EXPECT_EQ(Count(picture, QRect(230, 117, 143, 258), kFeetColour), 0);

  a.ViewZoom = 3.5f;
  EXPECT_EQ(Count(StabilogramPicture(a, -1), picture.rect(), kFeetColour), 0) << "above zoom 3";
  a.ViewZoom = 1;
  // The left picture is still there, but the feet are drawn as a pair or not at all.
  a.RightFootPicture.reset();
  EXPECT_EQ(Count(StabilogramPicture(a, -1), picture.rect(), kFeetColour), 0) << "one picture only";
}

TEST_F(Stabilogram, FootSchemaOfShoeSize50IsThatOfSize47) {
  TAcqui a;
  PostureRecording(a, {{0, -120}});
  TraceOnly(a);
  a.ShowFootSchema = true;
  a.Pointure = 50;
  const QImage at50 = StabilogramPicture(a, -1);
  a.Pointure = 47;
  const QImage at47 = StabilogramPicture(a, -1);
  a.Pointure = 40;
  const QImage at40 = StabilogramPicture(a, -1);
  EXPECT_GT(Count(at47, at47.rect(), kFeetColour), 200);
  EXPECT_GT(Count(at47, at47.rect(), kTextColour), 20) << "the two reference circles";
  EXPECT_EQ(at50, at47);
  // Size 40 must look different, or the equality above could come from a schema that ignores the
  // size.
  EXPECT_NE(at40, at47);
  // The middle of the left foot's inner line.
  const TSegment inner = FootSchemaLines(47)[1];
  // The schema's lines are in millimetres from the origin line with y upwards, so At can place
  // them directly.
  const QPoint middle = At((inner.from.x + inner.to.x) / 2, (inner.from.y + inner.to.y) / 2);
  EXPECT_GT(Count(at47, Around(middle, 1), kFeetColour), 0);
}

TEST_F(Stabilogram, EllipseAndSlopeCentreOnTheMeanAndFollowTheSpread) {
  TAcqui a;
  // A cloud around (10, 20) spread along a rising line.
  std::vector<Point> points;
  // Forty points over one full turn, so the sines and cosines cancel and the mean is (10, 20). The
  // main axis rises at about 27 degrees.
  for (int i = 0; i < 40; ++i) {
    const double u = 2 * std::numbers::pi * i / 40;
    points.emplace_back(10 + 30 * std::cos(u), 20 + 15 * std::cos(u) + 5 * std::sin(u));
  }
  PostureRecording(a, points);
  TraceOnly(a);
  // Switches off the drawing of the samples only; slope and ellipse are still computed from them.
  DisplayOptions.OptStatoGlobal = 0;
  a.Taille = 170;
  const QPoint centre = At(10, 20);
  a.ShowSlope = true;
  QImage picture = StabilogramPicture(a, -1);
  EXPECT_GT(Count(picture, Around(centre, 1), kCgColour), 0);
  // Two boxes mirrored about the centre. The axis climbs about 15 pixels over 30, so it passes
  // through the right box and runs downwards on the left, clear of the other.
  const QRect upRight(centre.x() + 20, centre.y() - 40, 20, 30);
  const QRect upLeft(centre.x() - 40, centre.y() - 40, 20, 30);
  EXPECT_GT(Count(picture, upRight, kCgColour), 0) << "the main axis rises to the right";
  EXPECT_EQ(Count(picture, upLeft, kCgColour), 0);

  a.ShowSlope = false;
  a.ShowEllipse = true;
  picture = StabilogramPicture(a, -1);
  // The limits start the wrong way round so that the first coloured pixel sets them. If none is
  // found, left stays above right and the ASSERT_LT below ends the test.
  int left = 440, right = 0, top = 440, bottom = 0;
  for (int y = 0; y < 440; ++y)
    for (int x = 0; x < 440; ++x)
      if (picture.pixelColor(x, y) == kCgColour) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_LT(left, right);
  // The box around a tilted ellipse shares its centre, so the middle of the extremes can stand for
  // it; 2 pixels allow for rounding.
  EXPECT_NEAR((left + right) / 2.0, centre.x(), 2);
  EXPECT_NEAR((top + bottom) / 2.0, centre.y(), 2);
  // The samples themselves span 2 x 30 = 60 pixels across.
  EXPECT_GT(right - left, 60) << "as wide as the spread of the samples and more";
  EXPECT_EQ(Count(picture, Around(centre, 3), kCgColour), 0) << "an outline";

  a.NbImages = 0;
  picture = StabilogramPicture(a, -1);
  EXPECT_EQ(Count(picture, picture.rect(), kCgColour), 0) << "no images, no ellipse";
}

// Adds a norm table in the temporary home folder to the drawing tests. The table is opened after
// the base set-up and dropped before the base tear-down, while the folder still exists.
class StabilogramNorm : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    normTable_.emplace(home_.folder(), false);
    // A fatal failure here keeps the test body from running without a table.
    ASSERT_TRUE(normTable_->ok()) << normTable_->whyNot();
  }
  void TearDown() override {
    normTable_.reset();
    DrawingTest::TearDown();
  }
  // Optional, so that its creation can wait for SetUp and its end can come in TearDown.
  std::optional<testing::NormTable> normTable_;
};

TEST_F(StabilogramNorm, NormBoxOfTheCurrentRowStandsOnTheReferenceCentre) {
  TAcqui a;
  // The norm box is drawn in the trace colour too, so the sample is put at -120 mm, well below the
  // box and its probes.
  PostureRecording(a, {{0, -120}});
  TraceOnly(a);
  a.ShowNorm = true;
  a.RefOffsetY = 10;
  QImage picture = StabilogramPicture(a, -1);
  EXPECT_EQ(Count(picture, picture.rect(), kTraceColour), 4) << "no row: only the sample";
  // The limits are relative to the reference centre, 10 mm above the origin line: -10 and 30
  // become heights 0 and 40, and the sides stand at -20 and 20.
  normTable_->Add("Adulte", -20, 20, -10, 30);
  picture = StabilogramPicture(a, -1);
  EXPECT_GT(Count(picture, Around(At(0, 40)), kTraceColour), 0) << "top edge";
  EXPECT_GT(Count(picture, Around(At(20, 20)), kTraceColour), 0) << "right edge";
  EXPECT_GT(Count(picture, Around(At(0, 0)), kTraceColour), 0) << "bottom edge";
  EXPECT_EQ(Count(picture, Around(At(0, 20)), kTraceColour), 0) << "an outline";
  a.ShowNorm = false;
  picture = StabilogramPicture(a, -1);
  // The row is still in the table, so ShowNorm alone hides the box.
  EXPECT_EQ(Count(picture, picture.rect(), kTraceColour), 4);
}

}  // namespace
}  // namespace vardbox::testing
