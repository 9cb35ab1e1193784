// The stabilograms of the loaded posture channels over each other.
#include <QPainter>
#include <optional>

#include "settings/data_module.h"
#include "results/posture_analysis_window.h"
#include "drawing/stabilogram_geometry.h"
#include "drawing/tests/norm_table.h"
#include "drawing/tests/stabilogram_fixture.h"
#include "platform/paint_box.h"

namespace vardbox::testing {
namespace {

// The tests draw 440 pixels for 440 mm, so one pixel is one millimetre and the zero line of y lies
// kPostureOriginMm rows above the bottom edge.
constexpr double kY0 = 440 - kPostureOriginMm;
// Turns a point in millimetres into its pixel in the picture from Draw(). Zero of x is column 220,
// the middle, and y is subtracted because it grows upwards while rows grow downwards: At(-100, 50)
// is column 120, 50 rows above kY0.
QPoint At(double xMm, double yMm) {
  return {Nearest(220 + xMm), Nearest(kY0 - yMm)};
}
// Three by three pixels centred on p, so a box line that rounds one pixel to either side is still
// found.
QRect Around(const QPoint& p) {
  return {p.x() - 1, p.y() - 1, 3, 3};
}

const QColor kRed(230, 0, 0), kBlue(0, 0, 170), kGreen(0, 200, 0), kYellow(220, 220, 0);

class MultiChannel : public DrawingTest {
 protected:
  // One sample pair per frame at offset 0 is the plain posture layout. NbImages gets 77, which no
  // channel here has as its sample count, so a test can tell that drawing gave it back.
  void SetUp() override {
    DrawingTest::SetUp();
    PostureMode = true;
    PairsPerFrame = 1;
    PostureSampleOffset = 0;
    AnalysisStartSec = AnalysisEndSec = 0;
    a_.CreateChannelStreams(4);
    a_.NbImages = 77;
    a_.Frequence = 10;
    TraceOnly(a_);
  }
  // Loads channel n, counted from 1, while the request arrays below count from 0: channel 2 takes
  // colours_[1]. The samples are laid out by PairsPerFrame and PostureSampleOffset as they stand
  // at the call, so a test that changes those must do it first. Raw and filtered samples are
  // equal, so the picture is the same whichever is drawn.
  void Channel(int n, int32_t id, const std::vector<Point>& points, int32_t frequency = 10) {
    a_.ChannelId[n] = id;
    a_.ChannelFreq[n] = frequency;
    *a_.ChannelRaw[n] = Singles(Frames(points, PairsPerFrame, PostureSampleOffset));
    *a_.ChannelFiltered[n] = *a_.ChannelRaw[n];
  }
  // Comes after the arrays are filled and before Draw(); entries set later do not reach the
  // drawing until it is called again.
  void Request() {
    a_.MultiImages = FourOf(images_);
    a_.MultiColours = FourOf(colours_);
    a_.MultiCgColours = FourOf(cgColours_);
    a_.MultiNorms = FourOf(norms_);
  }
  // Draws straight on a picture already filled with kBackground, so a pixel of another colour was
  // put there by DrawMultiCG.
  QImage Draw() {
    QImage picture(440, 440, QImage::Format_RGB32);
    picture.fill(kBackground);
    QPainter dc(&picture);
    a_.DrawMultiCG(&dc, false, TRect{0, 0, 440, 440});
    return picture;
  }

  TAcqui a_;
  // Image numbers count from 1.
  uint16_t images_[4] = {0, 0, 0, 0};
  // A channel whose colour is 0 is left out, so each test switches on just the channels it sets a
  // colour for.
  int32_t colours_[4] = {0, 0, 0, 0};
  int32_t cgColours_[4] = {0, 0, 0, 0};
  int32_t norms_[4] = {0, 0, 0, 0};
};

// Channels 1 and 2 have both a key and a colour. Channel 3 is loaded but has colour 0, and channel
// 4 has a colour but key 0, so each of the two conditions is tested by itself.
TEST_F(MultiChannel, EachChannelInItsColourAndOnlyChannelsAskedForAndLoaded) {
  Channel(1, 11, {{-100, 50}});
  Channel(2, 12, {{100, 50}});
  Channel(3, 13, {{50, 150}});
  Channel(4, 0, {{50, -100}});
  const int32_t colours[4] = {int32_t(platform::colorToRef(kRed)),
                              int32_t(platform::colorToRef(kBlue)), 0,
                              int32_t(platform::colorToRef(kGreen))};
  std::copy(colours, colours + 4, colours_);
  cgColours_[1] = int32_t(platform::colorToRef(kYellow));
  Request();
  // Makes channel 1 the current recording. Channel 2 is drawn last, so the image number option
  // ends up off.
  a_.IdAcq = 11;
  a_.ShowGrid = a_.ShowRefAxes = a_.ShowFootSchema = a_.ShowFeet = true;
  DisplayOptions.OptAxes = 1;
  const QImage picture = Draw();
  EXPECT_EQ(picture.pixelColor(At(-100, 50)), kRed);
  EXPECT_EQ(picture.pixelColor(At(100, 50)), kBlue);
  EXPECT_EQ(picture.pixelColor(At(50, 150)), kBackground) << "colour below 1: not drawn";
  EXPECT_EQ(Count(picture, picture.rect(), kGreen), 0) << "a channel without key: not drawn";

  // The channels are drawn through shared palette entries and switches that are not put back, so
  // after the call they hold what the last drawn channel, number 2, needed. NbImages is the
  // exception and returns to 77.
  EXPECT_EQ(Palette.Color(kEntryGaitLine), platform::colorToRef(kBlue)) << "the last channel's";
  EXPECT_EQ(Palette.Color(kEntryPostureTrace), platform::colorToRef(kYellow));
  EXPECT_EQ(a_.NbImages, 77);
  EXPECT_FALSE(a_.ShowGrid);
  EXPECT_FALSE(a_.ShowRefAxes);
  EXPECT_EQ(DisplayOptions.OptAxes, 0);
  EXPECT_EQ(DisplayOptions.OptImageNumber, 0) << "the last channel is not the current recording";
  EXPECT_TRUE(a_.ShowFeet);
  EXPECT_FALSE(a_.ShowFootSchema);
  EXPECT_EQ(a_.Samples, *a_.ChannelRaw[2]) << "the last channel's samples stay";
}

TEST_F(MultiChannel, CaptionsAndImageNumbersFollowTheCaller) {
  Channel(1, 11, {{-100, 50}, {-50, 50}, {0, 50}});
  colours_[0] = int32_t(platform::colorToRef(kRed));
  // The trace runs up to image 2, which is the point (-50, 50); the third point at (0, 50) must
  // stay undrawn.
  images_[0] = 2;
  Request();
  a_.IdAcq = 11;
  const QImage picture = Draw();
  EXPECT_EQ(picture.pixelColor(At(-100, 50)), kRed);
  EXPECT_EQ(picture.pixelColor(At(-50, 50)), kRed);
  EXPECT_NE(picture.pixelColor(At(0, 50)), kRed) << "image 2 is sample index 1";
  EXPECT_GT(Count(picture, QRect(0, 0, 40, 16), kTextColour), 0) << "caption of the current one";
  EXPECT_EQ(DisplayOptions.OptImageNumber, 1);
}

TEST_F(MultiChannel, PostureModeSwitchesThePressurePlateTracesOff) {
  Channel(1, 11, {{0, 50}});
  // Any colour from 1 up gets the channel drawn; its value does not matter here.
  colours_[0] = 5;
  Request();
  DisplayOptions.OptCopTrace = DisplayOptions.OptLeftCopTrace = 1;
  DisplayOptions.OptRightCopTrace = 1;
  Draw();
  EXPECT_EQ(
      DisplayOptions.OptCopTrace + DisplayOptions.OptLeftCopTrace + DisplayOptions.OptRightCopTrace,
      0);
}

TEST_F(MultiChannel, CoupledChannelsTakeTheirFrequencyAndCountImagesFromIt) {
  // These three are set before Channel() because it lays the frames out by them.
  PostureMode = false;
  PairsPerFrame = 4;
  PostureSampleOffset = 6;
  a_.Plate.NbCapX = a_.Plate.NbCapY = 10;
  a_.Plate.DimCapX = a_.Plate.DimCapY = 8;
  std::vector<Point> frames(8, Point{1, 1});
  // At 40 Hz instead of the 10 set in SetUp, so Frequence shows that the channel's own rate was
  // taken.
  Channel(2, 21, frames, 40);
  colours_[1] = 7;
  Request();
  a_.VP = 21;  // the current recording's posture key
  DisplayOptions.OptCopTrace = 1;
  Draw();
  EXPECT_EQ(a_.Frequence, 40);
  EXPECT_EQ(a_.NbImages, 77) << "given back";
  EXPECT_EQ(DisplayOptions.OptImageNumber, 1);
  EXPECT_EQ(DisplayOptions.OptCopTrace, 1) << "outside posture mode the traces stay";
}

// With the second argument true the picture is built apart and then placed in the window. The
// magenta fill shows which window pixels it covered: the right and bottom edges are exclusive, so
// (250, 260) stays magenta.
TEST_F(MultiChannel, OwnBufferGoesToTheWindowAtTheRectangle) {
  Channel(1, 11, {{-100, 50}});
  colours_[0] = int32_t(platform::colorToRef(kRed));
  Request();
  platform::PaintBox window;
  window.resize(300, 300);
  window.ensureSize();
  window.image().fill(Qt::magenta);
  a_.DrawMultiCG(&window, true, TRect{50, 60, 250, 260});
  const QImage& image = window.image();
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::magenta));
  EXPECT_EQ(image.pixelColor(55, 65), kBackground);
  // 200 pixels for 440 mm.
  const double scale = 200.0 / 440;
  // The same geometry as At() at the smaller scale: 100 mm are 45.45 pixels, so x is 50 + 55 =
  // 105.
  const QPoint p(50 + Nearest(100 - 100 * scale),
                 60 + Nearest(200 - kPostureOriginMm * scale - 50 * scale));
  EXPECT_EQ(image.pixelColor(p), kRed);
  EXPECT_EQ(image.pixelColor(250, 260), QColor(Qt::magenta));
}

class MultiChannelNorms : public MultiChannel {
 protected:
  // The base set-up runs first because the database alias is written into its home_ folder.
  void SetUp() override {
    MultiChannel::SetUp();
    normTable_.emplace(home_.folder(), true);
    ASSERT_TRUE(normTable_->ok()) << normTable_->whyNot();
  }
  // The reverse order of SetUp: the table and its data module go before the base fixture is taken
  // down.
  void TearDown() override {
    normTable_.reset();
    MultiChannel::TearDown();
  }
  // Optional, so that it can be built in SetUp and destroyed in TearDown rather than with the
  // fixture object.
  std::optional<testing::NormTable> normTable_;
};

TEST_F(MultiChannelNorms, EachChannelDrawsTheBoxOfItsOwnNormAndNoneForAMissingRow) {
  const int32_t wide = normTable_->Add("wide", -100, 100, -100, 100);
  const int32_t narrow = normTable_->Add("narrow", -20, 20, -20, 20);
  // The three samples lie at x 150 to 170, beyond the right edge of even the wide box at 100, so
  // they cannot be mistaken for part of a box line.
  Channel(1, 11, {{150, -100}});
  Channel(2, 12, {{160, -100}});
  Channel(3, 13, {{170, -100}});
  colours_[0] = int32_t(platform::colorToRef(kRed));
  colours_[1] = int32_t(platform::colorToRef(kBlue));
  colours_[2] = int32_t(platform::colorToRef(kGreen));
  norms_[0] = narrow;
  // Larger than either key just handed out, so no row answers to it.
  norms_[1] = wide + narrow + 1000;  // no such row
  norms_[2] = 0;                     // no norm
  Request();
  a_.ShowNorm = true;
  const QImage picture = Draw();
  // The middle of the narrow box's top edge, where y is at its maximum of 20.
  EXPECT_GT(Count(picture, Around(At(0, 20)), kRed), 0) << "channel 1's box";
  // A single sample covers four pixels, so exactly four means that nothing else was drawn in this
  // colour.
  EXPECT_EQ(Count(picture, picture.rect(), kBlue), 4) << "channel 2: its sample, no box";
  EXPECT_EQ(Count(picture, picture.rect(), kGreen), 4) << "channel 3: its sample, no box";
  EXPECT_TRUE(a_.ShowNorm) << "the norm switch comes back";

  norms_[1] = wide;
  Request();  // the library keeps copies: a changed request is given again
  const QImage both = Draw();
  EXPECT_GT(Count(both, Around(At(0, 20)), kRed), 0);
  EXPECT_GT(Count(both, Around(At(0, 100)), kBlue), 0) << "channel 2's box";
}

}  // namespace
}  // namespace vardbox::testing
