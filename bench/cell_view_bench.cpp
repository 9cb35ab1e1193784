// The normal view of one 64 x 64 image at interpolation 2 and 8, drawn into an
// 800 x 800 picture, as a ratio to filling that picture once.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "acquisition/acquisition.h"
#include "platform/canvas.h"
#include "ratio_reporter.h"
#include "settings/display_options.h"

namespace {

// Builds one synthetic acquisition and times DrawNormalView on it at two factors, with a plain
// fill as the yardstick. The runs paint into the same static picture, so size and pixel format are
// equal, and main divides the times once all benchmarks have run.
constexpr int kSide = 64;
constexpr int kPicture = 800;
const vardbox::TRect kRect{0, 0, kPicture, kPicture};

// Two footprints: ellipses loaded most at their middle, as a static image shows them.
vardbox::TAcqui& Footprints() {
  static vardbox::TAcqui a;
  // DimImage serves as the mark for "not filled yet": the first call builds the image, later calls
  // return the same object.
  if (a.DimImage == 0) {
    a.TypeAcq = vardbox::TAcqType::Static;
    a.Plate.NbCapX = kSide;
    a.Plate.NbCapY = kSide;
    a.DimImage = kSide * kSide;
    a.NbImages = 1;
    a.Images.assign(a.DimImage, 0);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const double cx = x < kSide / 2 ? 18 : 46;
        // r is 0 at an ellipse's centre and 1 on its edge, with half-axes of 9 and 24 cells. At
        // (18, 32) r is 0 and the cell gets 255; at (9, 32) r is 1 and the cell stays 0.
        const double r = std::pow((x - cx) / 9.0, 2) + std::pow((y - 32) / 24.0, 2);
        if (r < 1) a.Images[y * kSide + x] = static_cast<uint8_t>(20 + 235 * (1 - r));
      }
    }
  }
  return a;
}

QImage& Picture() {
  static QImage picture(kPicture, kPicture, QImage::Format_RGB32);
  return picture;
}

void DrawAt(benchmark::State& state, uint8_t factor) {
  // The display options are global, so each run sets its own factor before the timed loop.
  vardbox::DisplayOptions.OptInterpolation = factor;
  vardbox::DisplayOptions.OptOverlays = 0;  // the cells alone
  vardbox::TAcqui& a = Footprints();
  QPainter dc(&Picture());
  for (auto _ : state) {
    a.DrawNormalView(&dc, 0, nullptr, kRect, 0, vardbox::TMeasureSettings{.Threshold = 5});
    benchmark::ClobberMemory();
  }
}

void BM_NormalViewX2(benchmark::State& state) {
  DrawAt(state, 2);
}
BENCHMARK(BM_NormalViewX2)->Unit(benchmark::kMicrosecond);

void BM_NormalViewX8(benchmark::State& state) {
  DrawAt(state, 8);
}
BENCHMARK(BM_NormalViewX8)->Unit(benchmark::kMicrosecond);

void BM_FillPicture(benchmark::State& state) {
  QPainter dc(&Picture());
  for (auto _ : state) {
    platform::Canvas canvas(dc);
    canvas.fillRect(0, 0, kPicture, kPicture, Qt::black);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before QGuiApplication is constructed, which reads it; a platform the caller chose stands.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  bench::PrintRatio(times, "BM_NormalViewX2", "BM_FillPicture",
                    "normal view x2 / one fill (median of 5, goal: at most 5)");
  bench::PrintRatio(times, "BM_NormalViewX8", "BM_FillPicture",
                    "normal view x8 / one fill (median of 5, goal: at most 20)");
  return 0;
}
