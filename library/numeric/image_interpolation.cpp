#include "numeric/image_interpolation.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "numeric/byte_scan.h"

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
  // The output columns whose left source column is x: [firstColumn[x], firstColumn[x + 1]).
  std::vector<std::size_t> firstColumn(c + 1, stride - 1);
  for (std::size_t col = stride - 1; col-- > 0;) firstColumn[steps[col].x0] = col;
  for (std::size_t x = c; x-- > 0;) firstColumn[x] = std::min(firstColumn[x], firstColumn[x + 1]);
  // Per source column of a line pair, the largest of its four sources.
  std::vector<uint8_t> sourceMax(c);

  for (std::size_t r = 0; r + 1 < 2 * l; ++r) {
    const double sy = r * static_cast<double>(fy);
    const std::size_t y0 = static_cast<std::size_t>(sy);
    const std::size_t y1 = std::min(y0 + 1, l - 1);  // a one-line image has no line below
    uint8_t* out = dst.data() + r * stride;
    std::memset(out, 0, stride - 1);
    if (std::max(lineMax[y0], lineMax[y1]) <= threshold) continue;  // so threshold < 255
    const double v = sy - y0;
    const double above = 1 - v;
    const uint8_t* top = src.data() + y0 * c;
    const uint8_t* bottom = src.data() + y1 * c;
    for (std::size_t x = 0; x < c; ++x) {
      const std::size_t x1 = std::min(x + 1, c - 1);
      sourceMax[x] = std::max(std::max(top[x], bottom[x]), std::max(top[x1], bottom[x1]));
    }
    // Whole blocks are worked out: a value of the block whose sources are all at or
    // below the threshold still comes out 0.
    const auto least = static_cast<uint8_t>(threshold + 1);
    ForEachSpanAtLeast(sourceMax.data(), c, least, [&](std::size_t from, std::size_t to) {
      for (std::size_t col = firstColumn[from]; col < firstColumn[to]; ++col) {
        const ColumnStep& s = steps[col];
        const uint8_t a = top[s.x0], b = top[s.x1], d = bottom[s.x0], e = bottom[s.x1];
        const double value =
            s.rest * above * a + s.u * above * b + s.rest * v * d + s.u * v * e;
        const double rounded = NearestEven(value);
        out[col] = rounded <= threshold ? 0 : static_cast<uint8_t>(rounded);
      }
    });
  }
  return true;
}

}  // namespace vardbox
