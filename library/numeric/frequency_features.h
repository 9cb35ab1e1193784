// What the posture spectra report: the first spectral points and the band ratios.
#pragma once

#include <span>
#include <vector>

namespace vardbox {

struct TSpectralPoint {
  double Frequency;  // Hz
  float Value;
};

// The first maxPoints indexes (from 0 up) whose next value is smaller, each with
// its frequency at resolution Hz per index.
std::vector<TSpectralPoint> SpectralPoints(std::span<const float> spectrum, double resolution,
                                           int maxPoints);

// Shares, in per cent of the 0.04-0.6 Hz band, of the 0.16-0.24 Hz band (Band1) and of
// the 0.26-0.34 Hz band (Band2); index 0 is left out, an empty total gives 0.
struct TBandRatios {
  double Band1 = 0;
  double Band2 = 0;
};
TBandRatios BandRatios(std::span<const float> spectrum, double resolution);

}  // namespace vardbox
