// The five strongest of the ten stored peaks of each axis.
#include "posture/spectral_peaks.h"

#include <gtest/gtest.h>

#include <array>

namespace vard99 {
namespace {

// Ten peaks per axis, amplitudes 3, 9, 1, 7, 5, 2, 8, 4, 6, 0; frequency k / 10 for
// peak k on X, k / 100 on Y, so each amplitude's own frequency is known.
std::array<float, 46> Block() {
  const float amplitudes[] = {3, 9, 1, 7, 5, 2, 8, 4, 6, 0};
  std::array<float, 46> block{};
  for (int k = 1; k <= 10; ++k) {
    block[2 * k + 4] = k / 10.0f;
    block[2 * k + 5] = k / 100.0f;
    block[2 * k + 24] = amplitudes[k - 1];
    block[2 * k + 25] = 10 * amplitudes[k - 1];
  }
  return block;
}

TEST(SpectralPeaks, StrongestFiveEachWithItsFrequency) {
  const auto block = Block();
  const struct {
    int axis;
    float scale, frequencyStep;
  } axes[] = {{0, 1, 0.1f}, {1, 10, 0.01f}};
  // Amplitudes 9, 8, 7, 6, 5 belong to peaks 2, 7, 4, 9, 5.
  const int peaks[] = {2, 7, 4, 9, 5};
  const float amplitudes[] = {9, 8, 7, 6, 5};
  for (const auto& a : axes) {
    const auto strongest = StrongestPeaks(block, a.axis);
    for (int row = 0; row < kShownPeaks; ++row) {
      SCOPED_TRACE(::testing::Message() << "axis " << a.axis << " row " << row + 1);
      EXPECT_FLOAT_EQ(strongest[row].amplitude, a.scale * amplitudes[row]);
      EXPECT_FLOAT_EQ(strongest[row].frequency, peaks[row] * a.frequencyStep);
    }
  }
}

}  // namespace
}  // namespace vard99
