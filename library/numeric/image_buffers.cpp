/*
 * Works on pressure images as flat bytes, either scanning one buffer or folding several images
 * into one. The folding functions walk position by position and step from image to image by the
 * image size, after checking that both buffers are large enough.
 */
#include "numeric/image_buffers.h"

#include <algorithm>
#include <cstddef>

namespace vardbox {

void ZeroBelow(std::span<uint8_t> buf, uint8_t threshold) {
  for (uint8_t& b : buf)
    if (b < threshold) b = 0;
}

bool HasLoadedSensors(std::span<const uint8_t> buf, uint8_t threshold, int count) {
  int found = 0;
  // The index is lowered before it is used, so the last byte read is buf[1]. The scan stops as
  // soon as enough bytes are found.
  for (std::size_t i = buf.size(); i > 1 && found < count;)
    if (buf[--i] > threshold) ++found;
  return found >= count;
}

TMaxByte FindMaxByte(std::span<const uint8_t> buf) {
  TMaxByte best;
  for (std::size_t i = 0; i < buf.size(); ++i)
    if (buf[i] > best.value) best = {buf[i], static_cast<int>(i)};
  return best;
}

bool AverageImages(std::span<const uint8_t> src, std::span<uint8_t> dst, uint16_t size,
                   uint16_t count) {
  // Widening size first keeps the product out of int, which 65535 x 65535 would overflow.
  if (count == 0 || src.size() < std::size_t{size} * count || dst.size() < size) return false;
  for (std::size_t i = 0; i < size; ++i) {
    // 32 bits are enough: 65535 images of 255 sum to 16711425. The division drops the fraction, so
    // 10 and 13 average to 11.
    uint32_t sum = 0;
    for (std::size_t k = 0; k < count; ++k) sum += src[k * size + i];
    dst[i] = static_cast<uint8_t>(sum / count);
  }
  return true;
}

bool MaxImages(std::span<const uint8_t> src, std::span<uint8_t> dst, uint16_t size,
               uint16_t count) {
  if (src.size() < std::size_t{size} * count || dst.size() < size) return false;
  for (std::size_t i = 0; i < size; ++i) {
    uint8_t top = 0;
    for (std::size_t k = 0; k < count; ++k) top = std::max(top, src[k * size + i]);
    dst[i] = top;
  }
  return true;
}

}  // namespace vardbox
