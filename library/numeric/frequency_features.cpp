/*
 * Reduces a spectrum to a few figures, taking the frequency of an index as the index times the
 * resolution. One pass collects points where the curve starts or continues to fall, the other sums
 * values by band and relates the sums to a wider band that contains them.
 */
#include "numeric/frequency_features.h"

namespace vardbox {

namespace {

// Frequency bands of the ratios, Hz, edges included.
constexpr double kBand1Low = 0.16, kBand1High = 0.24;
constexpr double kBand2Low = 0.26, kBand2High = 0.34;
constexpr double kTotalLow = 0.04, kTotalHigh = 0.6;

bool Within(double f, double low, double high) {
  return f >= low && f <= high;
}

}  // namespace

std::vector<TSpectralPoint> SpectralPoints(std::span<const float> spectrum, double resolution,
                                           int maxPoints) {
  std::vector<TSpectralPoint> points;
  for (std::size_t i = 1; i < spectrum.size() && static_cast<int>(points.size()) < maxPoints; ++i) {
    // Not only peaks qualify: each index on a falling slope does. The spectrum 5, 3, 1, 4 gives
    // indexes 0 and 1.
    if (spectrum[i] < spectrum[i - 1]) {
      points.push_back({static_cast<double>(i - 1) * resolution, spectrum[i - 1]});
    }
  }
  return points;
}

TBandRatios BandRatios(std::span<const float> spectrum, double resolution) {
  double band1 = 0, band2 = 0, total = 0;
  for (std::size_t k = 1; k < spectrum.size(); ++k) {
    const double f = static_cast<double>(k) * resolution;
    if (Within(f, kBand1Low, kBand1High)) band1 += spectrum[k];
    if (Within(f, kBand2Low, kBand2High)) band2 += spectrum[k];
    if (Within(f, kTotalLow, kTotalHigh)) total += spectrum[k];
  }
  // Also avoids dividing by zero when the spectrum is empty or has no index inside the wide band.
  if (total == 0) return {};
  return {100 * band1 / total, 100 * band2 / total};
}

}  // namespace vardbox
