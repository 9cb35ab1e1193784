// The strongest spectral peaks of one axis among the ten the library stores per axis in
// a slot's spectral block.
#pragma once

#include <array>
#include <span>

namespace vard99 {

inline constexpr int kStoredPeaks = 10;
inline constexpr int kShownPeaks = 5;

struct SpectralPeak {
  float frequency = 0;
  float amplitude = 0;
};

// axis 0 lateral (X), 1 antero-posterior (Y); `block` the slot's 46 spectral values.
// Largest amplitude first.
std::array<SpectralPeak, kShownPeaks> StrongestPeaks(std::span<const float, 46> block, int axis);

}  // namespace vard99
