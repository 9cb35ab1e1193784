#include "numeric/image_interpolation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vardbox {

bool Interpolate2x(std::span<const uint8_t> src, std::span<uint8_t> dst, uint16_t columns,
                   uint16_t lines, uint8_t threshold) {
  const std::size_t c = columns;
  const std::size_t l = lines;
  if (src.size() < c * l || dst.size() < 4 * c * l) return false;
  if (c == 0 || l == 0) return true;

  // The step factors are single precision, as the stored images were computed with them.
  const float fx = static_cast<float>((c - 0.5) / (2.0 * c));
  const float fy = static_cast<float>((l - 0.5) / (2.0 * l));
  const std::size_t stride = 2 * c;
  for (std::size_t r = 0; r + 1 < 2 * l; ++r) {
    const double sy = r * static_cast<double>(fy);
    const std::size_t y0 = static_cast<std::size_t>(sy);
    const double v = sy - y0;
    // A one-line image has no line below; its weight is 0 there anyway.
    const uint8_t* top = src.data() + y0 * c;
    const uint8_t* bottom = src.data() + std::min(y0 + 1, l - 1) * c;
    uint8_t* out = dst.data() + r * stride;
    for (std::size_t col = 0; col + 1 < stride; ++col) {
      const double sx = col * static_cast<double>(fx);
      const std::size_t x0 = static_cast<std::size_t>(sx);
      const std::size_t x1 = std::min(x0 + 1, c - 1);  // likewise for a one-column image
      const double u = sx - x0;
      const double value = (1 - u) * (1 - v) * top[x0] + u * (1 - v) * top[x1] +
                           (1 - u) * v * bottom[x0] + u * v * bottom[x1];
      const double rounded = std::nearbyint(value);
      out[col] = rounded <= threshold ? 0 : static_cast<uint8_t>(rounded);
    }
  }
  return true;
}

}  // namespace vardbox
