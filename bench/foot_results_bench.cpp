// The foot results of a two-feet acquisition of 400 images of 64 x 64, as a ratio to
// one pass that only sums every sensor of every image (the memory-bound floor).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "acquisition/acquisition.h"
#include "ratio_reporter.h"
#include "sensor_sum.h"
#include "two_feet_step.h"

namespace {

// The step on a plate of 64 x 64 sensors of 7.62 mm, with its two maximum images.
void Record(vardbox::TAcqui& a) {
  a.Plate.NbCapX = bench::kStepSide;
  a.Plate.NbCapY = bench::kStepSide;
  a.Plate.DimCapX = 7.62f;
  a.Plate.DimCapY = 7.62f;
  bench::RecordTwoFeetStep(a);
  a.BuildMaxImages();
}

// The threshold the step is measured with.
constexpr vardbox::TMeasureSettings kMeasure{.Threshold = 5};

vardbox::TAcqui& Recorded() {
  static vardbox::TAcqui a;
  if (a.NbImages == 0) Record(a);
  return a;
}

void BM_CalcResults(benchmark::State& state) {
  vardbox::TAcqui& a = Recorded();
  for (auto _ : state) {
    a.CalcResults(kMeasure);
    benchmark::DoNotOptimize(a.Results.data());
  }
  if (a.Results.size() != bench::kStepImages + 2) state.SkipWithError("no results");
}
BENCHMARK(BM_CalcResults)->Unit(benchmark::kMicrosecond);

void BM_SumEverySensor(benchmark::State& state) {
  const vardbox::TAcqui& a = Recorded();
  for (auto _ : state) benchmark::DoNotOptimize(bench::SumOfEverySensor(a.Images));
}
BENCHMARK(BM_SumEverySensor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times)) return 1;
  bench::PrintRatio(times, "BM_CalcResults", "BM_SumEverySensor",
                    "CalcResults / sum of every sensor (median of 5, goal: at most 5)");
  return 0;
}
