// Cost of the posture statistics and spectral results of a 4096-frame window, as a
// ratio to one pass over its samples plus one plain radix-2 FFT of the same length.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "ratio_reporter.h"
#include "results/result_posturo.h"
#include "results/tests/sway_recording.h"

namespace {

constexpr int kFrames = 4096;
constexpr double kPi = std::numbers::pi;

void StatsAndFreqResults(benchmark::State& state) {
  const vardbox::TPostureInput input = vardbox::posture_test::SwayRecording(kFrames);
  for (auto _ : state) {
    vardbox::TResultPosturo r(input);
    r.SetCentreBase(1);
    r.CountFrames();
    vardbox::TPostStats stats{};
    vardbox::TPostSpectrum spectrum{};
    r.ComputeStats(true, vardbox::kRawPass, stats);
    r.ComputeFreqResults(vardbox::kRawPass, spectrum);
    benchmark::DoNotOptimize(stats);
    benchmark::DoNotOptimize(spectrum);
  }
}
void BM_StatsAndFreqResults(benchmark::State& state) {
  StatsAndFreqResults(state);
}
BENCHMARK(BM_StatsAndFreqResults)->Unit(benchmark::kMicrosecond);

// Textbook in-place radix-2 transform, the twiddle advanced by multiplication.
void PlainFft(std::vector<float>& re, std::vector<float>& im) {
  const std::size_t n = re.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) {
      std::swap(re[i], re[j]);
      std::swap(im[i], im[j]);
    }
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2 * kPi / static_cast<double>(len);
    const float stepRe = static_cast<float>(std::cos(angle)),
                stepIm = static_cast<float>(std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      float wRe = 1, wIm = 0;
      for (std::size_t k = 0; k < len / 2; ++k) {
        const std::size_t a = i + k, b = i + k + len / 2;
        const float vRe = re[b] * wRe - im[b] * wIm, vIm = re[b] * wIm + im[b] * wRe;
        re[b] = re[a] - vRe;
        im[b] = im[a] - vIm;
        re[a] += vRe;
        im[a] += vIm;
        const float next = wRe * stepRe - wIm * stepIm;
        wIm = wRe * stepIm + wIm * stepRe;
        wRe = next;
      }
    }
  }
}

void BM_PassPlusFft(benchmark::State& state) {
  const vardbox::TPostureInput input = vardbox::posture_test::SwayRecording(kFrames);
  std::vector<float> re(kFrames), im(kFrames);
  for (auto _ : state) {
    double sx = 0, sy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < kFrames; ++i) {
      const double x = input.Samples[2 * i], y = input.Samples[2 * i + 1];
      sx += x;
      sy += y;
      sxx += x * x;
      syy += y * y;
    }
    benchmark::DoNotOptimize(sx + sy + sxx + syy);
    for (int i = 0; i < kFrames; ++i) {
      re[i] = input.Samples[2 * i];
      im[i] = 0;
    }
    PlainFft(re, im);
    benchmark::DoNotOptimize(re.data());
    benchmark::DoNotOptimize(im.data());
  }
}
BENCHMARK(BM_PassPlusFft)->Unit(benchmark::kMicrosecond);

// The same work with the heap top kept by the allocator: without the page faults and
// TLB flushes of growing and trimming the heap at every call, which dominate on some
// virtual machines. Registered last, as the setting stays for the process.
void BM_StatsAndFreqResultsHeapKept(benchmark::State& state) {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  StatsAndFreqResults(state);
}
BENCHMARK(BM_StatsAndFreqResultsHeapKept)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times, 5)) return 1;
  bench::PrintRatio(times, "BM_StatsAndFreqResults", "BM_PassPlusFft",
                    "stats+freq / (pass + fft) (goal 2.5, median of 5)");
  bench::PrintRatio(times, "BM_StatsAndFreqResultsHeapKept", "BM_PassPlusFft",
                    "stats+freq / (pass + fft), heap kept (goal 2.5, median of 5)");
  return 0;
}
