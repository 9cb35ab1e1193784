// The mosaic: its cells, its options and what it gives back.
#include <cstring>

#include "settings/library_settings.h"
#include "drawing/mosaic_layout.h"
#include "drawing/tests/stabilogram_fixture.h"
#include "platform/paint_box.h"

namespace vardbox::testing {
namespace {

const QColor kWindowColour(Qt::magenta);

class Mosaic : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    SensorThreshold = 10;
    window_.resize(300, 300);
    window_.ensureSize();
    window_.image().fill(kWindowColour);
  }
  platform::PaintBox window_;
};

TEST_F(Mosaic, EachImageFillsItsOwnCell) {
  TAcqui a;
  Pressure(a, 2, 8);
  std::memset(&a.Images[std::size_t{120} * 4], 200, 120);  // image index 4 only
  DisplayOptions.OptOverlays = 0;
  const TRect area{10, 20, 280, 290};           // 270 x 270: cells of 90
  a.DrawMosaic(&window_, 2, 6, area, nullptr);  // five images: 3 x 3
  const QImage& image = window_.image();
  const TMosaicGrid grid = MosaicGrid(TAcqType::Sequence, 2, 6);
  for (int k = 0; k < 9; ++k) {
    const TRect c = MosaicCell(area, grid, k);
    const QRect cell(c.Left, c.Top, c.Width(), c.Height());
    if (k == 2) {
      EXPECT_GT(CountOther(image, cell, kBackground), 500) << "image index 4 in cell 2";
    } else {
      EXPECT_EQ(CountOther(image, cell, kBackground), 0) << k;
    }
  }
  EXPECT_EQ(image.pixelColor(9, 20), kWindowColour);
  EXPECT_EQ(image.pixelColor(280, 289), kWindowColour);
  EXPECT_EQ(a.CurImage, 6);
}

// The export hands over the drawing rectangle itself, which each cell's drawing moves:
// the cells stay where the whole rectangle puts them.
TEST_F(Mosaic, TheDrawingRectangleHandedOverKeepsEveryCellInPlace) {
  TAcqui a;
  Pressure(a, 2, 8);
  std::memset(&a.Images[std::size_t{120} * 6], 200, 120);  // image index 6 only
  DisplayOptions.OptOverlays = 0;
  const TRect area{10, 20, 280, 290};
  Drawing.DrawRect = area;
  a.DrawMosaic(&window_, 2, 6, Drawing.DrawRect, nullptr);
  const TMosaicGrid grid = MosaicGrid(TAcqType::Sequence, 2, 6);
  const TRect c = MosaicCell(area, grid, 4);
  EXPECT_GT(CountOther(window_.image(), QRect(c.Left, c.Top, c.Width(), c.Height()), kBackground), 500)
      << "image index 6 in cell 4";
  EXPECT_EQ(Drawing.DrawRect.Right, area.Right);
}

TEST_F(Mosaic, CallersOptionsAndRectangleComeBack) {
  TAcqui a;
  Pressure(a, 4, 6);
  TDisplayOptions caller;
  std::memset(static_cast<void*>(&caller), 5, sizeof caller);
  DisplayOptions = caller;
  Drawing.DrawRect = TRect{1, 2, 3, 4};
  a.ViewOffsetX = 7;
  a.ViewZoom = 2;
  a.DrawMosaic(&window_, 0, 3, TRect{0, 0, 200, 200}, nullptr);
  EXPECT_EQ(std::memcmp(&DisplayOptions, &caller, sizeof caller), 0);
  EXPECT_EQ(Drawing.DrawRect.Right, 3);
  EXPECT_EQ(Drawing.DrawRect.Bottom, 4);
  // A coupled acquisition's cells are unpanned and unzoomed, and show the posture
  // sample of each image: index x frequency / 5, less one.
  EXPECT_EQ(a.ViewOffsetX, 0);
  EXPECT_EQ(a.ViewZoom, 1.0f);
  EXPECT_EQ(a.PostureImage, 3 * 2 - 1);
}

TEST_F(Mosaic, FootFollowsTheHalfOfTheFirstImage) {
  TAcqui a;
  Pressure(a, 1, 40);
  a.DrawMosaic(&window_, 0, 19, TRect{0, 0, 200, 200}, nullptr);
  EXPECT_EQ(a.Foot, 1);
  a.DrawMosaic(&window_, 19, 21, TRect{0, 0, 200, 200}, nullptr);
  EXPECT_EQ(a.Foot, 1);
  a.DrawMosaic(&window_, 20, 39, TRect{0, 0, 200, 200}, nullptr);
  EXPECT_EQ(a.Foot, 2);
}

TEST_F(Mosaic, PostureSampleOfACellAtOneSamplePerImage) {
  TAcqui a;
  Pressure(a, 4, 6);
  a.Frequence = 5;
  a.DrawMosaic(&window_, 2, 4, TRect{0, 0, 200, 200}, nullptr);
  EXPECT_EQ(a.PostureImage, 4) << "the image index itself";
  a.Frequence = 10;
  a.DrawMosaic(&window_, 0, 0 + 1, TRect{0, 0, 200, 200}, nullptr);
  EXPECT_EQ(a.PostureImage, 1);
  a.DrawMosaic(&window_, 1, 0, TRect{0, 0, 200, 200}, nullptr);  // nothing to draw
}

}  // namespace
}  // namespace vardbox::testing
