#include "numeric/posture_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <thread>
#include <vector>

namespace vardbox {
namespace {

std::vector<float> Sway(std::size_t n) {
  std::vector<float> x(n);
  for (std::size_t i = 0; i < n; ++i)
    x[i] = static_cast<float>(3 * std::sin(0.37 * i) + 1.5 * std::cos(0.05 * i) + (i % 7) * 0.1);
  return x;
}

std::vector<float> Spectrum(std::size_t n, uint8_t kind) {
  std::vector<float> out(n / 2, -1.0f);
  EXPECT_TRUE(TSpectrumPlan(n).HalfSpectrum(Sway(n), kind, out));
  return out;
}

// The tables of a length are kept for the next plans of that length: a spectrum must
// not depend on whether they were built for it, taken from earlier plans, or built
// again after other lengths pushed them out.
TEST(SpectrumPlan, GivesTheSameBytesWhereverItsTablesComeFrom) {
  const std::size_t lengths[] = {4096, 1000, 64, 3, 2, 1250, 512, 777, 2048, 100, 16, 5};
  for (uint8_t kind = kSpectrumAmplitude; kind <= kSpectrumImaginary; ++kind) {
    std::vector<std::vector<float>> first;
    for (std::size_t n : lengths) first.push_back(Spectrum(n, kind));
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
      EXPECT_EQ(Spectrum(lengths[i], kind), first[i]) << lengths[i];  // kept or built again
      EXPECT_EQ(Spectrum(lengths[i], kind), first[i]) << lengths[i];  // just used
    }
  }
}

TEST(SpectrumPlan, PeaksAtTheFrequencyOfASine) {
  for (std::size_t n : {std::size_t{1024}, std::size_t{1000}}) {
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i)
      x[i] = static_cast<float>(std::sin(2 * std::numbers::pi * 50 * i / n));
    std::vector<float> out(n / 2);
    ASSERT_TRUE(TSpectrumPlan(n).HalfSpectrum(x, kSpectrumAmplitude, out));
    EXPECT_NEAR(out[50], 1.0f, 1e-3f) << n;
    EXPECT_NEAR(out[49], 0.0f, 1e-3f) << n;
  }
}

TEST(SpectrumPlan, PlansOfOneLengthOnSeveralThreadsAgree) {
  const std::vector<float> expected = Spectrum(2000, kSpectrumPower);
  std::vector<std::vector<float>> got(4);
  std::vector<std::thread> threads;
  for (auto& g : got)
    threads.emplace_back([&g] {
      for (int i = 0; i < 20; ++i) g = Spectrum(i % 2 ? 2000 : 300 + i, kSpectrumPower);
      g = Spectrum(2000, kSpectrumPower);
    });
  for (auto& t : threads) t.join();
  for (const auto& g : got) EXPECT_EQ(g, expected);
}

}  // namespace
}  // namespace vardbox
