/*
 * Cleans plate images in place, clearing or lowering sensors that show something other than
 * pressure. CorrectNativeImage runs the whole chain for a native plate, picking the steps by
 * model, while the column and diagonal filters, the ghost correction, the masks and the noise test
 * can also be called singly. The order of steps matters, because each one judges the values that
 * the steps before it left. Cells are reached mostly through At and Clear, which tolerate indices
 * outside the image.
 */
#include "plates/plate_corrections.h"

#include <algorithm>
#include <array>

#include "numeric/image_buffers.h"

namespace vardbox {

namespace {

// Model 9: the corner sensors that DiagLevels 0 to 4 are subtracted from, in order.
constexpr std::array<int, 5> kCornerCells = {2256, 2209, 2162, 2115, 2068};
// Model 9: sensors that show a value of their own only beside a loaded neighbour.
constexpr std::array<int, 4> kIsolatedCells = {2258, 2211, 2164, 2117};
// Sensors under the positioners 1 and 2.
constexpr std::array<int, 18> kPositioner1Mask = {10, 11, 12, 34,  35,  36,  58,  59,  60,
                                                  82, 83, 84, 106, 107, 108, 130, 131, 132};
constexpr std::array<int, 8> kPositioner2Mask = {591, 592, 607, 608, 639, 640, 655, 656};

// Bytes at the start of a native frame that carry no sensor value.
constexpr int kFrameHeaderBytes = 3;
// Ghost sensors whose neighbours add up to less than this show crosstalk only.
constexpr int kGhostNeighbourSum = 15;

bool Inside(std::span<const uint8_t> image, long index) {
  return index >= 0 && index < static_cast<long>(image.size());
}

// A neighbour beyond either end of the image reads as unloaded. Line ends are not checked: index -
// 1 in column 0 is the last sensor of the line before.
uint8_t At(std::span<const uint8_t> image, long index) {
  return Inside(image, index) ? image[index] : 0;
}

void Clear(std::span<uint8_t> image, long index) {
  if (Inside(image, index)) image[index] = 0;
}

void ClearFirstWhenThirdIsZero(std::span<uint8_t> image, int columns, int lines) {
  for (long l = 0; l < lines; ++l) {
    if (At(image, l * columns + 2) == 0) Clear(image, l * columns);
  }
}

void CorrectModel11(std::span<uint8_t> image, const NativeCorrection& c) {
  const int n = c.columns;
  for (long l = 0; l < n; ++l) {
    // With a threshold of 2, a second sensor at 1 clears the first one and a second sensor at 2
    // keeps it.
    if (At(image, l * n + 1) < c.threshold) Clear(image, l * n);
  }
}

void CorrectModel14(std::span<uint8_t> image, const NativeCorrection& c) {
  const int n = c.columns;
  ClearFirstWhenThirdIsZero(image, n, c.lines);
  for (long l = 0; l < c.lines; ++l) {
    const long middle = l * n + n / 2;
    // The middle sensor goes only when it stands alone, both neighbours at zero, while the line's
    // last sensor is above the threshold.
    if (At(image, l * n + n - 1) > c.threshold && At(image, middle) != 0 &&
        At(image, middle - 1) + At(image, middle + 1) == 0) {
      Clear(image, middle);
    }
  }
}

void CorrectModel9(std::span<uint8_t> image, const NativeCorrection& c) {
  for (std::size_t k = 0; k < kCornerCells.size(); ++k) {
    const long cell = kCornerCells[k];
    // The subtraction stops at 0: a sensor at 7 with a level of 10 would otherwise wrap to 253.
    if (Inside(image, cell))
      image[cell] = image[cell] > c.diagLevels[k] ? image[cell] - c.diagLevels[k] : 0;
  }
  for (const long cell : kIsolatedCells) {
    if (At(image, cell - 1) == 0 && At(image, cell + 1) == 0) Clear(image, cell);
  }
  // Follows the isolated cells on purpose of order: with 48 columns, clearing 2258, the third
  // sensor of its line, makes this step clear 2256 as well.
  if (c.ghostFiltered && c.ghostColumnZpd) ClearFirstWhenThirdIsZero(image, c.columns, c.lines);
  if (c.ghostFiltered && c.ghostEnabled && c.ghosts) ApplyGhostCorrection(image, *c.ghosts);
}

}  // namespace

void ClearNoise(std::span<uint8_t> image) {
  // A maximum of 9 empties the image, one of 10 leaves it untouched.
  if (FindMaxByte(image).value < kNoiseMaximum) std::fill(image.begin(), image.end(), 0);
}

std::span<const int> PositionerMask(int32_t positioner) {
  if (positioner == 1) return kPositioner1Mask;
  if (positioner == 2) return kPositioner2Mask;
  return {};
}

void CorrectNativeImage(std::span<uint8_t> image, const NativeCorrection& c) {
  // The header bytes must go before ClearNoise, or they would count towards the maximum.
  for (int i = 0; i < kFrameHeaderBytes; ++i) Clear(image, i);
  if (c.lineOff) {
    for (int i = kFrameHeaderBytes; i < c.columns; ++i) Clear(image, i);
  }
  if (c.model == TPlateModel::Melka) CorrectModel11(image, c);
  if (c.model == TPlateModel::Melkax) CorrectModel14(image, c);
  if (c.model == TPlateModel::Lovra) CorrectModel9(image, c);
  ClearNoise(image);
  // The mask comes after ClearNoise, so load under the positioner still counts towards the
  // maximum; ReadMuxImage does it the other way round.
  if (c.model == TPlateModel::Lovra) {
    for (const int cell : PositionerMask(c.positioner)) Clear(image, cell);
  }
}

void ColumnFilter(std::span<uint8_t> image, int columns, int lines) {
  const long last = static_cast<long>(lines - 1) * columns;
  for (long c = 0; c < columns; ++c) {
    // Kept in a variable because the loop below clears the first line's sensor too.
    const uint8_t v = At(image, c);
    if (v == 0 || At(image, last + c) == 0) continue;
    // A first sensor of 12 clears everything up to 13 in its column. At 255 the limit wraps to 0
    // and the column stays as it is.
    const uint8_t limit = static_cast<uint8_t>(v + 1);  // wraps as the byte it is
    for (long l = 0; l < lines; ++l) {
      if (At(image, l * columns + c) <= limit) Clear(image, l * columns + c);
    }
  }
}

void DiagonalFilter(std::span<uint8_t> image) {
  constexpr int n = kMuxPlateSide;
  for (int k = 0; k < n; ++k) {
    // The cells are 48, 95, 142 and so on to 2257, each 47 after the last. None is a neighbour
    // used for another, so averaging in place does not depend on the order.
    const long index = n + (n - 1) * k;
    int sum = 0, taken = 0;
    if (k > 0) {
      sum += At(image, index - n) + At(image, index + 1);
      taken += 2;
    }
    if (k < n - 1) {
      sum += At(image, index - 1) + At(image, index + n);
      taken += 2;
    }
    if (Inside(image, index)) image[index] = static_cast<uint8_t>(sum / taken);
  }
}

void ApplyGhostCorrection(std::span<uint8_t> image, const std::vector<TGhostRecord>& ghosts) {
  for (const TGhostRecord& g : ghosts) {
    int sum = 0;
    for (const int32_t neighbour : {g.Right, g.Left, g.Upper, g.Lower}) {
      // Skips the -1 of an absent neighbour, and index 0 with it.
      if (neighbour > 0) sum += At(image, neighbour);
    }
    // Neighbours of 5, 4, 3 and 2 add up to 14 and clear the ghost; 15 keeps it. Later records see
    // the cleared value, so the list's order can matter.
    if (sum < kGhostNeighbourSum) Clear(image, g.Index);
  }
}

}  // namespace vardbox
