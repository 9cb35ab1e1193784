// The stabilogram of a long sway recording with every layer, held to the pictures
// recorded for it: a faster drawing must give the very same pixels.
#include <QImage>
#include <QPainter>
#include <cstdint>

#include "drawing/tests/stabilogram_fixture.h"
#include "drawing/tests/sway_stabilogram.h"

namespace vardbox::testing {
namespace {

// FNV-1a over the pixels, row by row.
uint64_t PictureDigest(const QImage& picture) {
  uint64_t hash = 14695981039346656037ull;
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width()) * 4;
  for (int y = 0; y < picture.height(); ++y) {
    const uchar* row = picture.constScanLine(y);
    for (std::size_t i = 0; i < rowBytes; ++i) hash = (hash ^ row[i]) * 1099511628211ull;
  }
  return hash;
}

struct RecordedPicture {
  const char* name;
  int16_t sampleIndex;
  bool join;
  float zoom;
  uint16_t panX, panY;
  uint64_t digest;  // recorded
};

class RecordedStabilogram : public DrawingTest {};

TEST_F(RecordedStabilogram, EveryLayerGivesThePixelsRecorded) {
  const RecordedPicture cases[] = {
      {"whole, joined", -1, true, 1.0f, 0, 0, 0xba8c15f6a5569f76},
      {"whole, squares", -1, false, 1.0f, 0, 0, 0x317f67ed955d9c66},
      {"up to sample 1500", 1500, true, 1.0f, 0, 0, 0xffba23fb9166ad62},
      {"zoomed and panned", -1, true, 2.0f, 150, 200, 0x3aa4f97dc2a4abbd},
  };
  TAcqui a;
  SwayStabilogram(a);
  for (const RecordedPicture& c : cases) {
    DisplayOptions.OptJoinPoints = c.join ? 1 : 0;
    a.ViewZoom = c.zoom;
    a.ViewOffsetX = c.panX;
    a.ViewOffsetY = c.panY;
    QImage picture(800, 800, QImage::Format_RGB32);
    picture.fill(kBackground);
    QPainter dc(&picture);
    a.DrawStabilogram(&dc, c.sampleIndex, TRect{0, 0, 800, 800}, CurrentMeasureSettings());
    dc.end();
    const uint64_t digest = PictureDigest(picture);
    EXPECT_EQ(digest, c.digest) << c.name << std::hex << ": 0x" << digest;
  }
}

}  // namespace
}  // namespace vardbox::testing
