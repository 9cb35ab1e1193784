// The gait results of a three-second walk over the walkway of three modules (300
// images of 192 x 64 and the maximum image), as a ratio to one pass that only sums
// every byte of the 301 images.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ratio_reporter.h"
#include "results/walkway_results.h"
#include "sensor_sum.h"
#include "simulators/pressure_images.h"

namespace {

constexpr int kColumns = 192;
constexpr int kLines = 64;
constexpr int kImages = 300;
constexpr double kRate = 100;

const std::vector<uint8_t>& Walk() {
  static std::vector<uint8_t> bytes;
  if (bytes.empty()) {
    const std::size_t dim = std::size_t{kColumns} * kLines;
    bytes.assign((kImages + 1) * dim, 0);
    for (int k = 0; k < kImages; ++k) {
      const std::vector<uint8_t> image = simulators::WalkImage(kColumns, kLines, k / kRate);
      std::copy(image.begin(), image.end(), bytes.begin() + std::ptrdiff_t(k * dim));
      for (std::size_t s = 0; s < dim; ++s) {
        bytes[kImages * dim + s] = std::max(bytes[kImages * dim + s], image[s]);
      }
    }
  }
  return bytes;
}

vardbox::TWalkInput Input(int32_t key) {
  vardbox::TWalkInput in;
  in.Images = Walk();
  in.NbImages = kImages;
  in.Plate = {kColumns, kLines, 7.62f, 7.62f};
  in.Key = key;
  in.ImagePeriodMs = 10;
  in.Frequence = 100;
  in.Poids = 70;
  in.Threshold = 30;
  return in;
}

void BM_Calculate(benchmark::State& state) {
  vardbox::TDrResults results;
  int32_t key = 0;
  for (auto _ : state) {
    // A new key each time, so that every pass computes.
    benchmark::DoNotOptimize(results.Calculate(Input(++key)));
  }
  if (results.StepCount != 4) state.SkipWithError("the walk's four steps were not found");
}
BENCHMARK(BM_Calculate)->Unit(benchmark::kMicrosecond);

void BM_SumEverySensor(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = Walk();
  for (auto _ : state) benchmark::DoNotOptimize(bench::SumOfEverySensor(bytes));
}
BENCHMARK(BM_SumEverySensor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  bench::PrintRatio(times, "BM_Calculate", "BM_SumEverySensor",
                    "TDrResults.Calculate / sum of every byte (goal: at most 2)");
  return 0;
}
