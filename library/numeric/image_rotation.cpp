/*
 * Turns byte images by a quarter, computing for each source byte its place in a destination whose
 * line length is the source's line count. Source and destination must not overlap, because bytes
 * are written while others are still to be read.
 */
#include "numeric/image_rotation.h"

#include <cstddef>

namespace vardbox {

std::optional<std::span<const uint8_t>> RotateImageClockwise(std::span<const uint8_t> src,
                                                             std::span<uint8_t> dst, uint8_t rows,
                                                             uint8_t cols) {
  const std::size_t n = std::size_t{rows} * cols;
  if (src.size() < n || dst.size() < n) return std::nullopt;
  for (std::size_t k = 0; k < rows; ++k)
    for (std::size_t j = 0; j < cols; ++j) dst[j * rows + (rows - 1 - k)] = src[k * cols + j];
  // After the last image this is an empty span, which is still a success and differs from nullopt.
  return src.subspan(n);
}

std::optional<std::span<const uint8_t>> RotateImageAnticlockwise(std::span<const uint8_t> src,
                                                                 std::span<uint8_t> dst,
                                                                 uint8_t rows, uint8_t cols) {
  const std::size_t n = std::size_t{rows} * cols;
  if (src.size() < n || dst.size() < n) return std::nullopt;
  // The same two lines become 3 6, 2 5 and 1 4.
  for (std::size_t i = 0; i < rows; ++i)
    for (std::size_t k = 0; k < cols; ++k) dst[(cols - 1 - k) * rows + i] = src[i * cols + k];
  return src.subspan(n);
}

}  // namespace vardbox
