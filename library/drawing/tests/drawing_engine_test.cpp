// TAcqui::Draw: its targets, its display modes and their options, and its outputs to
// windows, device contexts, BMP and JPEG files and the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <utility>

#include "settings/library_settings.h"
#include "drawing/draw_surface.h"
#include "drawing/stabilogram_geometry.h"
#include "drawing/tests/stabilogram_fixture.h"
#include "platform/paint_box.h"

namespace vardbox::testing {
namespace {

const QColor kWindowColour(Qt::magenta);

// A file that cannot be opened gives an empty vector, so callers check the size before they index.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Fixture with a 200 x 150 window filled in a colour that the drawn background does not have, so
// an untouched pixel can be told from a cleared one. The output switches live in the global
// Drawing, which TearDown resets so that one test's target does not carry over to the next.
class DrawEngine : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    SensorThreshold = 10;
    DisplayOptions.OptOverlays = 0;  // the cells alone
    window_.resize(200, 150);
    // The window's picture has to follow the new size before it is filled.
    window_.ensureSize();
    window_.image().fill(kWindowColour);
  }
  void TearDown() override {
    Drawing = TDrawingState{};
    DrawingTest::TearDown();
  }

  // Loads every sensor of image k.
  static void Load(TAcqui& a, int k) { std::memset(&a.Images[std::size_t{120} * k], 200, 120); }
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

  platform::PaintBox window_;
  QTemporaryDir dir_;
};

TEST_F(DrawEngine, WindowGetsThePictureAtTheRectangleAndNothingElse) {
  TAcqui a;
  Pressure(a, 2, 3);
  // Image 1 is empty, so the rectangle holds the background alone: columns 20 to 119 and rows 30
  // to 109. The three probes after it lie just outside the left, right and bottom edges.
  a.Draw(&window_, 1, 1, 1, TRect{20, 30, 120, 110}, nullptr);
  const QImage& image = window_.image();
  EXPECT_EQ(a.CurImage, 1);
  EXPECT_EQ(Count(image, QRect(20, 30, 100, 80), kBackground), 100 * 80);
  EXPECT_EQ(image.pixelColor(19, 30), kWindowColour);
  EXPECT_EQ(image.pixelColor(120, 109), kWindowColour);
  EXPECT_EQ(image.pixelColor(119, 110), kWindowColour);

  Load(a, 2);
  a.Draw(&window_, 2, 1, 1, TRect{20, 30, 120, 110}, nullptr);
  EXPECT_GT(CountOther(image, QRect(20, 30, 100, 80), kBackground), 1000) << "loaded cells";
}

// The bounding rectangle of the pixels where two pictures of one size differ, found
// pixel by pixel.
QRect Differing(const QImage& before, const QImage& after) {
  // Starts empty and grows by one-pixel rectangles, so two equal pictures give an empty rectangle.
  QRect found;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x)
      if (before.pixel(x, y) != after.pixel(x, y)) found |= QRect(x, y, 1, 1);
  return found;
}

TEST_F(DrawEngine, WindowIsToldExactlyWhatChangedAndNothingForTheSamePicture) {
  TAcqui a;
  Pressure(a, 2, 3);
  Load(a, 2);
  Load(a, 3);
  // The sensor goes from 200 to 90, still above the threshold of 10, so images 2 and 3 differ in
  // one loaded value.
  a.Images[std::size_t{120} * 3 + 57] = 90;  // image 3: image 2 but for one sensor
  const TRect r{20, 30, 120, 110};
  // A reference to the window's own picture, so it shows later drawing, whereas the copies taken
  // below stay as they were. The const accessor is used because the test just reads.
  const QImage& shown = std::as_const(window_).image();
  struct Step {
    const char* what;
    std::function<void()> draw;
    bool changes;
  };
  // The order matters: each step starts from the picture the one before it left, and the "same
  // image again" entries expect no change for that reason.
  const Step steps[] = {
      {"empty image over the window's colour", [&] { a.Draw(&window_, 1, 1, 1, r, nullptr); }, true},
      {"the same image again", [&] { a.Draw(&window_, 1, 1, 1, r, nullptr); }, false},
      {"the rectangle cleared, already the background", [&] { a.ClearDrawArea(&window_, r); }, false},
      {"every sensor loaded", [&] { a.Draw(&window_, 2, 1, 1, r, nullptr); }, true},
      {"one sensor differs", [&] { a.Draw(&window_, 3, 1, 1, r, nullptr); }, true},
      {"the same image again", [&] { a.Draw(&window_, 3, 1, 1, r, nullptr); }, false},
      {"a corner cleared over the window's colour",
       [&] { a.ClearDrawArea(&window_, TRect{0, 0, 10, 10}); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    window_.drawNow();  // the window is hidden: this only hands the pending change over
    const QImage before = shown.copy();
    step.draw();
    const QRect changed = Differing(before, shown);
    EXPECT_EQ(changed.isEmpty(), !step.changes);
    // The pending region must be exactly the bounding rectangle of the changed pixels. When
    // nothing changed, both sides are empty.
    EXPECT_EQ(window_.pendingRegion(), QRegion(changed));
  }
  // Back from one sensor to all of them: a small part of the rectangle.
  window_.drawNow();
  const QImage before = shown.copy();
  a.Draw(&window_, 2, 1, 1, r, nullptr);
  const QRect sensor = window_.pendingRegion().boundingRect();
  EXPECT_FALSE(sensor.isEmpty());
  // The limit is a tenth of the 100 x 80 rectangle, 800 pixels, so a region covering the full
  // rectangle would fail.
  EXPECT_LT(sensor.width() * sensor.height(), 100 * 80 / 10);
  EXPECT_EQ(sensor, Differing(before, shown));
}

TEST_F(DrawEngine, NothingIsDrawnForAnUnknownModeOrAContactMapOfAStaticImage) {
  TAcqui a;
  Pressure(a, 0, 1);
  const TRect rect{0, 0, 100, 100};
  // Mode 8 is unknown; 5 and 6 are refused here because the acquisition is static.
  for (const uint8_t mode : {8, 5, 6}) {
    // A value no draw below asks for: finding 0 afterwards shows that the current image is set
    // even when nothing is drawn.
    a.CurImage = 99;
    a.Draw(&window_, 0, mode, 1, rect, nullptr);
    EXPECT_EQ(a.CurImage, 0) << int(mode);
    EXPECT_EQ(Count(window_.image(), QRect(0, 0, 100, 100), kWindowColour), 100 * 100) << int(mode);
  }
  // The same data, now typed as a sequence, makes mode 5 draw, so the refusal above came from the
  // type and not from the data.
  a.TypeAcq = TAcqType::Sequence;
  a.Draw(&window_, 0, 5, 1, rect, nullptr);
  EXPECT_EQ(Count(window_.image(), QRect(0, 0, 100, 100), kWindowColour), 0)
      << "a contact map of a sequence";
}

TEST_F(DrawEngine, APlateGridThatDoesNotFitTheImageDrawsNothing) {
  struct Case {
    const char* name;
    int columns, lines;
  };
  // An image holds 120 sensors. 11 x 12 asks for 132, and 30000 x 30000 for 900 million, so a view
  // that trusted the plate would read past the stored values.
  const Case cases[] = {
      {"no columns", 0, 12},
      {"lines stored as -1", 10, -1},
      {"more cells than the image holds", 11, 12},
      {"a grid far beyond the image", 30000, 30000},
  };
  const TRect rect{0, 0, 100, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAcqui a;
    Pressure(a, 1, 2);
    // The cast goes to the field's own type, so the test stays right if that type changes.
    a.Plate.NbCapX = static_cast<decltype(a.Plate.NbCapX)>(c.columns);
    a.Plate.NbCapY = static_cast<decltype(a.Plate.NbCapY)>(c.lines);
    for (const uint8_t mode : {1, 2, 4, 5, 7}) {
      a.Draw(&window_, 0, mode, 1, rect, nullptr);
      EXPECT_EQ(Count(window_.image(), QRect(0, 0, 100, 100), kWindowColour), 100 * 100)
          << int(mode);
    }
  }
}

TEST_F(DrawEngine, NoWindowNoPainterNoOutput) {
  TAcqui a;
  Pressure(a, 2, 3);
  a.Draw(nullptr, 0, 1, 1, TRect{0, 0, 50, 50}, nullptr);
  a.Draw(kNoWindow, 0, 1, 1, TRect{0, 0, 50, 50}, nullptr);
  a.Draw(&window_, 0, 1, 1, TRect{10, 10, 10, 60}, nullptr);  // no width
  EXPECT_EQ(Count(window_.image(), window_.image().rect(), kWindowColour), 200 * 150);
  // With this switch the first argument is taken as a painter, so the next two calls pass a null
  // painter and not a null window. They have no expectation beyond returning normally.
  Drawing.TargetIsDC = true;
  a.Draw(nullptr, 0, 1, 1, TRect{0, 0, 50, 50}, nullptr);
  Drawing.DrawIntoDC = true;
  a.Draw(nullptr, 0, 1, 1, TRect{0, 0, 50, 50}, nullptr);
}

TEST_F(DrawEngine, DeviceContextTargetGetsACopyOrIsDrawnIntoStraight) {
  TAcqui a;
  Pressure(a, 2, 3);
  QImage target(300, 300, QImage::Format_RGB32);
  target.fill(kWindowColour);
  {
    QPainter dc(&target);
    // This stays set for the second block too, where DrawIntoDC is added. The inner scopes end
    // each painter before its picture is read.
    Drawing.TargetIsDC = true;
    a.Draw(&dc, 0, 1, 1, TRect{200, 200, 250, 250}, nullptr);
  }
  EXPECT_EQ(Count(target, QRect(200, 200, 50, 50), kBackground), 50 * 50) << "copied there";
  EXPECT_EQ(target.pixelColor(10, 10), kWindowColour);

  target.fill(kWindowColour);
  {
    QPainter dc(&target);
    // Drawing straight into the painter takes precedence over the file switch set next: no file
    // appears. The rectangle's 200, 200 offset is not applied either, so the view covers pixel
    // (10, 10).
    Drawing.DrawIntoDC = true;
    Drawing.DrawToFile = true;
    Drawing.DrawFileName = Path("never.bmp");
    a.Draw(&dc, 0, 1, 1, TRect{200, 200, 250, 250}, nullptr);
  }
  EXPECT_EQ(target.pixelColor(210, 210), kWindowColour) << "no copy";
  EXPECT_EQ(target.pixelColor(10, 10), kBackground) << "the view drew at the painter's origin";
  EXPECT_FALSE(std::filesystem::exists(Path("never.bmp")));
}

TEST_F(DrawEngine, FileOutputIsABitmapForBmpInAnyCaseAndAJpegOtherwise) {
  TAcqui a;
  Pressure(a, 2, 3);
  Drawing.DrawToFile = true;
  // The first two bytes tell the format: a bitmap starts with the letters BM, a JPEG with FF D8. A
  // name without an extension counts as JPEG.
  const struct {
    const char* name;
    uint8_t first, second;
  } cases[] = {{"out.BMP", 'B', 'M'},
               {"out.bmp", 'B', 'M'},
               {"out.jpg", 0xFF, 0xD8},
               {"out.JPG", 0xFF, 0xD8},
               {"out", 0xFF, 0xD8}};
  for (const auto& c : cases) {
    Drawing.DrawFileName = Path(c.name);
    a.Draw(&window_, 0, 1, 1, TRect{0, 0, 64, 48}, nullptr);
    const std::vector<uint8_t> b = FileBytes(Path(c.name));
    // This stops the test on a missing or cut-off file before the bytes are indexed, up to b[28]
    // below.
    ASSERT_GT(b.size(), 30u) << c.name;
    EXPECT_EQ(b[0], c.first) << c.name;
    EXPECT_EQ(b[1], c.second) << c.name;
    const QImage back(QString::fromStdString(Path(c.name)), c.first == 'B' ? "BMP" : "JPG");
    EXPECT_EQ(back.size(), QSize(64, 48)) << c.name;
    if (c.first == 'B') {
      // In a bitmap the 14-byte file header comes first, and the bits per pixel stand 14 bytes
      // into the next header, at offset 28.
      EXPECT_EQ(b[28], 24) << "24-bit colour";
    }
  }
  EXPECT_EQ(Count(window_.image(), window_.image().rect(), kWindowColour), 200 * 150)
      << "the window is left alone";

  // The folder does not exist, so the write fails; the call must still return normally.
  Drawing.DrawFileName = Path("missing/out.bmp");
  a.Draw(&window_, 0, 1, 1, TRect{0, 0, 64, 48}, nullptr);  // swallowed
  EXPECT_FALSE(std::filesystem::exists(Path("missing/out.bmp")));
}

TEST_F(DrawEngine, PrintScaleRendersTheWrittenBitmapAgain) {
  TAcqui a;
  Pressure(a, 2, 3);
  Load(a, 0);
  Drawing.DrawToFile = true;
  Drawing.DrawFileName = Path("scaled.bmp");
  a.Draw(nullptr, 0, 1, 1, TRect{0, 0, 64, 48}, nullptr);
  EXPECT_EQ(QImage(QString::fromStdString(Path("scaled.bmp"))).size(), QSize(64, 48));
  // The name stays the same, so the second draw has to replace the first file, and a size other
  // than 64 x 48 shows it was rendered again.
  Drawing.DrawPrintScale = true;
  a.Draw(nullptr, 0, 1, 1, TRect{0, 0, 64, 48}, nullptr);
  EXPECT_NE(QImage(QString::fromStdString(Path("scaled.bmp"))).size(), QSize(64, 48));
}

TEST_F(DrawEngine, ClipboardOutputPutsThePictureThere) {
  TAcqui a;
  Pressure(a, 2, 3);
  Drawing.DrawToClipboard = true;
  a.Draw(nullptr, 0, 1, 1, TRect{5, 5, 45, 35}, nullptr);
  const QImage copied = QGuiApplication::clipboard()->image();
  // The copy has the rectangle's size, 45 - 5 by 35 - 5, and starts at its own (0, 0).
  ASSERT_EQ(copied.size(), QSize(40, 30));
  EXPECT_EQ(copied.pixelColor(20, 20), kBackground);
}

TEST_F(DrawEngine, PresetViewGivesBackTheCallersOptionsWithStepTicksAndToolItemsOn) {
  TAcqui a;
  Pressure(a, 0, 1);
  TDisplayOptions caller;
  // Zeroing the raw bytes fixes padding as well as fields, which the memcmp comparisons below
  // depend on.
  std::memset(static_cast<void*>(&caller), 0, sizeof caller);
  caller.OptCopTrace = 2;
  caller.OptInterpolation = 4;
  caller.OptGlobalImage = 3;
  caller.OptIsoContours = 1;
  DisplayOptions = caller;
  a.Draw(&window_, 0, 0, 1, TRect{0, 0, 80, 80}, nullptr);
  // The preset view may change options while it draws, but afterwards the two switches set here
  // are the only difference from the caller's set.
  TDisplayOptions expected = caller;
  expected.OptStepTicks = 1;
  expected.OptToolItems = 1;
  EXPECT_EQ(std::memcmp(&DisplayOptions, &expected, sizeof expected), 0);

  // Modes 1, 3 and 7 give everything back as it was.
  for (const uint8_t mode : {1, 3, 7}) {
    DisplayOptions = caller;
    a.Draw(&window_, 0, mode, 1, TRect{0, 0, 80, 80}, nullptr);
    TDisplayOptions back = caller;
    if (mode == 3) back.OptIsoDiscs = 1;  // the iso discs are switched back on
    EXPECT_EQ(std::memcmp(&DisplayOptions, &back, sizeof back), 0) << int(mode);
  }
}

TEST_F(DrawEngine, ClearDrawAreaFillsTheRectangleWithTheBackground) {
  TAcqui a;
  a.ClearDrawArea(&window_, TRect{10, 20, 60, 70});
  EXPECT_EQ(Count(window_.image(), QRect(10, 20, 50, 50), kBackground), 50 * 50);
  EXPECT_EQ(window_.image().pixelColor(60, 70), kWindowColour);
  // Neither a null pointer nor kNoWindow is a window to clear; both calls must simply return.
  a.ClearDrawArea(nullptr, TRect{0, 0, 10, 10});
  a.ClearDrawArea(kNoWindow, TRect{0, 0, 10, 10});

  QImage target(40, 40, QImage::Format_RGB32);
  target.fill(kWindowColour);
  {
    QPainter dc(&target);
    Drawing.TargetIsDC = true;
    a.ClearDrawArea(&dc, TRect{0, 0, 20, 20});
  }
  EXPECT_EQ(target.pixelColor(19, 19), kBackground);
  EXPECT_EQ(target.pixelColor(20, 20), kWindowColour);
}

TEST_F(DrawEngine, CoupledImageWithAPendingMultiChannelRequestAddsTheChannels) {
  TAcqui a;
  Pressure(a, 4, 2);
  PostureMode = false;
  PairsPerFrame = 4;
  // The channel holds x, y pairs and the offset counts single values, so the image's sample is the
  // pair at indices 6 and 7: x 8 mm, y -100 mm.
  PostureSampleOffset = 6;
  a.CreateChannelStreams(4);
  a.ChannelId[1] = 5;
  a.ChannelFreq[1] = 5;  // one image for its one sample
  // 10 columns of 8 mm: 80 mm over 200 pixels; the origin line 104.47 mm up.
  *a.ChannelRaw[1] = Singles({-1, -1, -1, -1, -1, -1, 8, -100});
  *a.ChannelFiltered[1] = *a.ChannelRaw[1];
  const QColor red(230, 0, 0);
  const uint16_t images[4] = {0, 0, 0, 0};
  const int32_t colours[4] = {int32_t(platform::colorToRef(red)), 0, 0, 0};
  a.MultiImages = FourOf(images);
  a.MultiColours = FourOf(colours);
  a.ShowRefAxes = false;
  // With the other traces off and points not joined, a red pixel can come from the added channel.
  DisplayOptions.OptCopTrace = DisplayOptions.OptLeftCopTrace = 0;
  DisplayOptions.OptRightCopTrace = 0;
  DisplayOptions.OptJoinPoints = 0;
  window_.resize(200, 200);
  window_.ensureSize();
  // 80 mm over 200 pixels is 2.5 pixels a mm. The sample lies 8 x 2.5 = 20 pixels right of the
  // middle and 250 below the origin line: 200 - 261.2 + 250 gives row 189.
  const QPoint sample(100 + 20, Nearest(200 - kPressureOriginMm * 2.5 + 250));
  // The request is raised last, once channel, images and colours are in place, and the next draw
  // acts on it.
  a.MultiCGPending = true;
  a.Draw(&window_, 0, 1, 1, TRect{0, 0, 200, 200}, nullptr);
  EXPECT_EQ(window_.image().pixelColor(sample), red);
  // The number of images must be the same after the channels were added.
  EXPECT_EQ(a.NbImages, 2);
}

}  // namespace
}  // namespace vardbox::testing
