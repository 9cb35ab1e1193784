/*
 * Computes spectral weights one sample at a time, gathers them into a vector, and shares recent
 * vectors through a static table keyed by code and length.
 */
#include "numeric/sample_windows.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "numeric/recent_tables.h"

namespace vardbox {

// n must not be 0, since it divides; WindowWeights with n = 0 returns an empty vector without
// calling this.
double WindowWeight(uint8_t code, std::size_t t, std::size_t n) {
  const double N = static_cast<double>(n);
  const double T = static_cast<double>(t);
  const double w = 2 * std::numbers::pi / N;
  switch (code) {
    case kWindowTriangle:
      return 2 - 2 * T / N;
    case kWindowBlackman:
      return 0.42 - 0.5 * std::cos(w * (T - 0.5)) + 0.08 * std::cos(2 * w * (T - 0.5));
    // At T = 0.1 N the angle 5wT is pi and at 0.9 N it is 9 pi, so both tapers meet the middle at
    // 1.
    case kWindowCloche:
      // The bell tapers the first and last tenth; the middle stays whole.
      if (T <= 0.1 * N || T >= 0.9 * N) return (1 - std::cos(5 * w * T)) / 2;
      return 1;
    case kWindowSinus:
      return std::sin(w * T / 2);
    case kWindowCosinus:
    case kWindowHanning:
      return (1 - std::cos(w * T)) / 2;
    case kWindowParzen: {
      // u falls from 1 at t = 0 to 0 at the middle; at T = 0.25 N, u = 0.5 and both formulas give
      // 0.25.
      const double u = std::abs(2 * T / N - 1);
      if (T <= 0.25 * N || T >= 0.75 * N) return 2 * std::pow(1 - u, 3);
      return 1 - 6 * u * u + 6 * u * u * u;
    }
    case kWindowHamming:
      return 0.46 * (1 - std::cos(w * T)) + 0.08;
    default:
      return 1;
  }
}

std::vector<double> WindowWeights(uint8_t code, std::size_t n) {
  std::vector<double> weights(n);
  for (std::size_t t = 0; t < n; ++t) weights[t] = WindowWeight(code, t, n);
  return weights;
}

std::shared_ptr<const std::vector<double>> KeptWindowWeights(uint8_t code, std::size_t n) {
  // A cosine or more a sample: as dear as the transform they weigh for.
  static TRecentTables<std::pair<uint8_t, std::size_t>, std::vector<double>> kept(8);
  return kept.Get({code, n}, [code, n] {
    return std::make_shared<const std::vector<double>>(WindowWeights(code, n));
  });
}

}  // namespace vardbox
