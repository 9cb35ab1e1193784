// A stabilogram of 4096 posture frames with every layer on, drawn into 800 x 800
// pixels, as a ratio to filling that picture once (the floor of any drawing). The
// norm box, which reads the database, is left out.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "acquisition/acquisition.h"
#include "drawing/tests/sway_stabilogram.h"
#include "ratio_reporter.h"

namespace {

constexpr int kSide = 800;

vardbox::TAcqui& Recording() {
  static vardbox::TAcqui a;
  if (a.NbImages == 0) vardbox::testing::SwayStabilogram(a);
  return a;
}

void BM_Stabilogram(benchmark::State& state) {
  vardbox::TAcqui& a = Recording();
  QImage picture(kSide, kSide, QImage::Format_RGB32);
  for (auto _ : state) {
    picture.fill(Qt::white);
    QPainter dc(&picture);
    a.DrawStabilogram(&dc, -1, vardbox::TRect{0, 0, kSide, kSide}, vardbox::TMeasureSettings{});
    dc.end();
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_Stabilogram)->Unit(benchmark::kMicrosecond);

void BM_FillOnce(benchmark::State& state) {
  QImage picture(kSide, kSide, QImage::Format_RGB32);
  for (auto _ : state) {
    picture.fill(Qt::white);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_FillOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Text needs a GUI application; no screen is needed.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  char name[] = "stabilogram_bench";
  char* qtArgv[] = {name, nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times, 5)) return 1;
  bench::PrintRatio(times, "BM_Stabilogram", "BM_FillOnce",
                    "stabilogram / one fill (goal 50, median of 5)");
  return 0;
}
