#include "posture/spectral_peaks.h"

#include <algorithm>
#include <vector>

namespace vard99 {

std::array<SpectralPeak, kShownPeaks> StrongestPeaks(std::span<const float, 46> block, int axis) {
  // Peak k (1 to 10) of X has its frequency at 2k + 4 and its amplitude at 2k + 24; Y
  // follows each X value.
  std::vector<SpectralPeak> peaks;
  for (int k = 1; k <= kStoredPeaks; ++k)
    peaks.push_back({block[static_cast<size_t>(2 * k + 4 + axis)],
                     block[static_cast<size_t>(2 * k + 24 + axis)]});
  std::stable_sort(peaks.begin(), peaks.end(), [](const SpectralPeak& a, const SpectralPeak& b) {
    return a.amplitude > b.amplitude;
  });
  std::array<SpectralPeak, kShownPeaks> strongest{};
  std::copy_n(peaks.begin(), kShownPeaks, strongest.begin());
  return strongest;
}

}  // namespace vard99
