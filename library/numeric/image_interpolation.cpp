#include "numeric/image_interpolation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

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
  // The source columns and weights of an output column are the same on every line:
  // worked out once, in the same double arithmetic a pixel would use.
  struct ColumnStep {
    const std::size_t x0, x1;
    const double u, rest;  // weight of x1 and of x0
  };
  std::vector<ColumnStep> steps;
  steps.reserve(stride - 1);
  for (std::size_t col = 0; col + 1 < stride; ++col) {
    const double sx = col * static_cast<double>(fx);
    const std::size_t x0 = static_cast<std::size_t>(sx);
    const double u = sx - x0;
    // A one-column image has no column to the right; its weight is 0 there anyway.
    steps.push_back({x0, std::min(x0 + 1, c - 1), u, 1 - u});
  }
  for (std::size_t r = 0; r + 1 < 2 * l; ++r) {
    const double sy = r * static_cast<double>(fy);
    const std::size_t y0 = static_cast<std::size_t>(sy);
    const double v = sy - y0;
    const double above = 1 - v;
    // A one-line image has no line below; its weight is 0 there anyway.
    const uint8_t* top = src.data() + y0 * c;
    const uint8_t* bottom = src.data() + std::min(y0 + 1, l - 1) * c;
    uint8_t* out = dst.data() + r * stride;
    for (std::size_t col = 0; col + 1 < stride; ++col) {
      const ColumnStep& s = steps[col];
      const double value = s.rest * above * top[s.x0] + s.u * above * top[s.x1] +
                           s.rest * v * bottom[s.x0] + s.u * v * bottom[s.x1];
      const double rounded = std::nearbyint(value);
      out[col] = rounded <= threshold ? 0 : static_cast<uint8_t>(rounded);
    }
  }
  return true;
}

}  // namespace vardbox
