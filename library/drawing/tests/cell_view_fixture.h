// What the pressure-picture tests share: an acquisition in memory (foot fixture), the
// display options, output flags and colour scale put back afterwards, a colour scale
// whose probed entries all differ, and probes on the picture drawn.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <functional>

#include "acquisition/tests/foot_fixture.h"
#include "drawing/palette.h"
#include "platform/canvas.h"
#include "platform/tests/qt_test_app.h"
#include "settings/current_measure.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "settings/library_state.h"

namespace vardbox::testing {

// What the picture holds where no view may draw.
constexpr uint32_t kUntouched = ColorRef(1, 2, 3);

class CellViewTest : public FootTest {
 protected:
  CellViewTest() : palette_(Palette) {
    platform::testing::qtApp();
    // Only the cells are probed.
    DisplayOptions.OptOverlays = 0;
    Palette.Entries[kEntryBackground] = ColorRef(0, 0, 0);
    for (int level = 1; level <= kLevelCount; ++level) {
      Palette.Entries[level] = ColorRef(uint8_t(level), uint8_t(200 - level), 50);
    }
    Palette.Entries[kEntryText] = ColorRef(255, 255, 255);
    Palette.Entries[kEntryContour] = ColorRef(250, 0, 250);
    Palette.Entries[kEntryZone1] = ColorRef(240, 10, 10);
    Palette.Entries[kEntryZone2] = ColorRef(10, 240, 10);
    Palette.Entries[kEntryZone3] = ColorRef(10, 10, 240);
    Palette.Entries[kEntryGlobalImage] = ColorRef(90, 90, 90);
    Palette.Entries[kEntryCellGrid] = ColorRef(255, 255, 0);
  }
  ~CellViewTest() override {
    DisplayOptions = TDisplayOptions{};
    Drawing = TDrawingState{};
    Palette = palette_;
  }

  using View = std::function<void(QPainter*, const TRect&)>;

  // A picture of width x height pixels in which `view` draws the rectangle (0, 0)-(w, h).
  static QImage Draw(const View& view, int w, int h, int width = 0, int height = 0) {
    QImage image(width > 0 ? width : w, height > 0 ? height : h, QImage::Format_RGB32);
    image.fill(platform::colorFromRef(kUntouched));
    QPainter dc(&image);
    view(&dc, TRect{0, 0, w, h});
    return image;
  }
  QImage Normal(uint16_t index, int w, int h, int width = 0, int height = 0) {
    return Draw(
        [&](QPainter* dc, const TRect& r) {
          a_.DrawNormalView(dc, index, nullptr, r, 0, CurrentMeasureSettings());
        },
        w, h, width, height);
  }
  QImage Iso(uint16_t index, int w, int h) {
    return Draw(
        [&](QPainter* dc, const TRect& r) {
          a_.DrawIsoView(dc, index, nullptr, r, 0, CurrentMeasureSettings());
        },
        w, h);
  }
  QImage Percent(uint16_t index, int w, int h) {
    return Draw(
        [&](QPainter* dc, const TRect& r) {
          a_.DrawPercentView(dc, index, nullptr, r, 0, CurrentMeasureSettings());
        },
        w, h);
  }

  static uint32_t At(const QImage& image, int x, int y) {
    return platform::colorToRef(image.pixelColor(x, y));
  }
  static uint32_t Entry(int entry) { return Palette.Entries[entry]; }

  // First and last column of line y (or line and column x) holding `colour`, from 0;
  // {-1, -1} when none.
  static std::pair<int, int> RowSpan(const QImage& image, int y, uint32_t colour) {
    std::pair<int, int> span{-1, -1};
    for (int x = 0; x < image.width(); ++x) {
      if (At(image, x, y) != colour) continue;
      if (span.first < 0) span.first = x;
      span.second = x;
    }
    return span;
  }
  static std::pair<int, int> ColumnSpan(const QImage& image, int x, uint32_t colour) {
    std::pair<int, int> span{-1, -1};
    for (int y = 0; y < image.height(); ++y) {
      if (At(image, x, y) != colour) continue;
      if (span.first < 0) span.first = y;
      span.second = y;
    }
    return span;
  }
  // Pixels of `colour` in the picture.
  static int Count(const QImage& image, uint32_t colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) n += At(image, x, y) == colour;
    }
    return n;
  }

  TAcqui a_;

 private:
  TPalette palette_;
};

}  // namespace vardbox::testing
