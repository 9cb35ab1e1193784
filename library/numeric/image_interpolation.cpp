#include "numeric/image_interpolation.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace vardbox {

namespace {

// The nearest integer, ties to even, of a value in [0, 2^51): adding 2^52 leaves no
// bit below the units, so the addition rounds exactly as nearbyint does in the
// default rounding mode, without a call per value.
inline double NearestEven(double value) {
  constexpr double kUnitsOnly = 4503599627370496.0;  // 2^52
  return (value + kUnitsOnly) - kUnitsOnly;
}

// The largest byte of a line.
uint8_t LineMax(const uint8_t* line, std::size_t n) {
  uint8_t max = 0;
  for (std::size_t i = 0; i < n; ++i) max = line[i] > max ? line[i] : max;
  return max;
}

}  // namespace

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
    std::size_t x0, x1;
    double u, rest;  // weight of x1 and of x0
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
  // Every value is a mix of four source values with weights of sum 1, so it never
  // rounds above the largest of them: where those are all at or below the threshold
  // the value is 0 without being worked out. Pressure images are mostly empty.
  std::vector<uint8_t> lineMax(l);
  for (std::size_t y = 0; y < l; ++y) lineMax[y] = LineMax(src.data() + y * c, c);

  for (std::size_t r = 0; r + 1 < 2 * l; ++r) {
    const double sy = r * static_cast<double>(fy);
    const std::size_t y0 = static_cast<std::size_t>(sy);
    const std::size_t y1 = std::min(y0 + 1, l - 1);  // a one-line image has no line below
    uint8_t* out = dst.data() + r * stride;
    if (std::max(lineMax[y0], lineMax[y1]) <= threshold) {
      std::memset(out, 0, stride - 1);
      continue;
    }
    const double v = sy - y0;
    const double above = 1 - v;
    const uint8_t* top = src.data() + y0 * c;
    const uint8_t* bottom = src.data() + y1 * c;
    for (std::size_t col = 0; col + 1 < stride; ++col) {
      const ColumnStep& s = steps[col];
      const uint8_t a = top[s.x0], b = top[s.x1], d = bottom[s.x0], e = bottom[s.x1];
      if (std::max(std::max(a, b), std::max(d, e)) <= threshold) {
        out[col] = 0;
        continue;
      }
      const double value =
          s.rest * above * a + s.u * above * b + s.rest * v * d + s.u * v * e;
      const double rounded = NearestEven(value);
      out[col] = rounded <= threshold ? 0 : static_cast<uint8_t>(rounded);
    }
  }
  return true;
}

}  // namespace vardbox
