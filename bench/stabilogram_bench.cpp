// A stabilogram of 4096 posture frames with every layer on, drawn into 800 x 800
// pixels, as a ratio to filling that picture once (the floor of any drawing). The
// norm box, which reads the database, is left out.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "settings/library_state.h"
#include "acquisition/acquisition.h"
#include "settings/display_options.h"
#include "ratio_reporter.h"

namespace {

constexpr int kFrames = 4096;
constexpr int kFrequency = 40;
constexpr int kSide = 800;

std::vector<uint8_t> Bytes(const std::vector<float>& singles) {
  std::vector<uint8_t> bytes(singles.size() * sizeof(float));
  std::memcpy(bytes.data(), singles.data(), bytes.size());
  return bytes;
}

// A posture recording: random walk plus slow sway, its filtered copy a smoother one;
// foot pictures half black; every layer of the stabilogram switched on.
vardbox::TAcqui& Recording() {
  static vardbox::TAcqui a;
  if (a.NbImages != 0) return a;
  vardbox::PostureMode = true;
  vardbox::PairsPerFrame = 1;
  vardbox::PostureSampleOffset = 0;
  std::mt19937 gen(7);
  std::normal_distribution<double> noise(0, 0.4);
  std::vector<float> raw, filtered;
  double x = 3, y = 15;
  for (int i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kFrequency;
    x += noise(gen) - 0.01 * (x - 3);
    y += noise(gen) - 0.01 * (y - 15);
    const double sx = x + 6 * std::sin(2 * std::numbers::pi * 0.3 * t);
    const double sy = y + 9 * std::cos(2 * std::numbers::pi * 0.2 * t);
    raw.push_back(static_cast<float>(sx));
    raw.push_back(static_cast<float>(sy));
    filtered.push_back(static_cast<float>(0.5 * (sx + x)));
    filtered.push_back(static_cast<float>(0.5 * (sy + y)));
  }
  a.Samples = Bytes(raw);
  a.FilteredSamples = Bytes(filtered);
  a.NbImages = kFrames;
  a.Frequence = kFrequency;
  a.Taille = 172;
  a.Pointure = 41;
  a.RefOffsetY = 20;
  a.ViewZoom = 1.0f;
  QImage foot(90, 160, QImage::Format_RGB32);
  foot.fill(Qt::white);
  for (int row = 0; row < 160; ++row)
    for (int col = 0; col < 45; ++col) foot.setPixelColor(col, row, Qt::black);
  a.LeftFootPicture = std::make_unique<QImage>(foot);
  a.RightFootPicture = std::make_unique<QImage>(foot.mirrored(true, false));
  a.ShowEllipse = a.ShowGrid = a.ShowRefAxes = a.ShowRefPoints = true;
  a.ShowSlope = a.ShowFeet = a.ShowFootSchema = true;
  vardbox::TDisplayOptions& o = vardbox::DisplayOptions;
  o.OptCopTrace = o.OptLeftCopTrace = o.OptRightCopTrace = 1;
  o.OptStatoGlobal = o.OptStatoCG = o.OptImageNumber = o.OptImageCount = 1;
  o.OptJoinPoints = 1;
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
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  bench::PrintRatio(times, "BM_Stabilogram", "BM_FillOnce", "stabilogram / one fill");
  return 0;
}
