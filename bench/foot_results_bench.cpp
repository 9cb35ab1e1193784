// The foot results of a two-feet acquisition of 400 images of 64 x 64, as a ratio to
// one pass that only sums every sensor of every image (the memory-bound floor).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "settings/library_settings.h"
#include "ratio_reporter.h"
#include "acquisition/acquisition.h"

namespace {

constexpr int kSide = 64;
constexpr int kImages = 400;

// A footprint in each half of the step's images: an ellipse whose load rises and
// falls over the step, with a little sensor noise; then the two maximum images.
void Record(vardbox::TAcqui& a) {
  a.TypeAcq = vardbox::TAcqType::TwoFeet;
  a.Plate.NbCapX = kSide;
  a.Plate.NbCapY = kSide;
  a.Plate.DimCapX = 7.62f;
  a.Plate.DimCapY = 7.62f;
  a.DimImage = kSide * kSide;
  a.NbImages = kImages;
  a.Poids = 70;
  a.Frequence = 100;
  a.Images.assign(std::size_t{kImages + 2} * a.DimImage, 0);
  uint32_t noise = 12345;
  for (int k = 0; k < kImages; ++k) {
    const bool left = k < kImages / 2;
    const double phase = std::sin(3.14159 * (k % (kImages / 2)) / (kImages / 2));
    const double cx = left ? 18 : 46, cy = 32;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const double r = std::pow((x - cx) / 9.0, 2) + std::pow((y - cy) / 24.0, 2);
        if (r >= 1) continue;
        noise = noise * 1103515245 + 12345;
        const double v = 240 * (1 - r) * phase + (noise >> 28);
        a.Images[(std::size_t(k) * kSide + y) * kSide + x] =
            static_cast<uint8_t>(std::min(v, 255.0));
      }
    }
  }
  a.BuildMaxImages();
}

vardbox::TAcqui& Recorded() {
  static vardbox::TAcqui a;
  if (a.NbImages == 0) {
    vardbox::SensorThreshold = 5;
    Record(a);
  }
  return a;
}

void BM_CalcResults(benchmark::State& state) {
  vardbox::TAcqui& a = Recorded();
  for (auto _ : state) {
    a.CalcResults();
    benchmark::DoNotOptimize(a.Results.data());
  }
  if (a.Results.size() != kImages + 2) state.SkipWithError("no results");
}
BENCHMARK(BM_CalcResults)->Unit(benchmark::kMicrosecond);

// Blocks of a fixed length, so that the compiler adds 16 sensors at a time.
uint64_t SumOfEverySensor(const std::vector<uint8_t>& bytes) {
  constexpr std::size_t kBlock = 64;
  uint64_t sum = 0;
  std::size_t i = 0;
  for (; i + kBlock <= bytes.size(); i += kBlock) {
    uint32_t block = 0;
    for (std::size_t j = 0; j < kBlock; ++j) block += bytes[i + j];
    sum += block;
  }
  for (; i < bytes.size(); ++i) sum += bytes[i];
  return sum;
}

void BM_SumEverySensor(benchmark::State& state) {
  const vardbox::TAcqui& a = Recorded();
  for (auto _ : state) benchmark::DoNotOptimize(SumOfEverySensor(a.Images));
}
BENCHMARK(BM_SumEverySensor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  bench::PrintRatio(times, "BM_CalcResults", "BM_SumEverySensor",
                    "CalcResults / sum of every sensor (goal: at most 8)");
  return 0;
}
