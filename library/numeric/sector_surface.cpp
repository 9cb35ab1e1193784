#include "numeric/sector_surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vardbox {

namespace {

constexpr int kSectorCount = 120;  // sectors of 3 degrees around the mean

// The angle of (x, y) in [0, 2 pi], 2 pi only when rounding brings a point just
// below the X axis up to the full turn.
double AngleOf(double x, double y) {
  constexpr double pi = std::numbers::pi;
  if (x == 0) return y >= 0 ? pi / 2 : 3 * pi / 2;
  if (y == 0) return x > 0 ? 0 : pi;
  const double a = std::atan(y / x);
  if (x < 0) return a + pi;
  return y < 0 ? a + 2 * pi : a;
}

struct Farthest {
  double r = 0, x = 0, y = 0;
};

}  // namespace

double SectorSurface(std::span<const double> xs, std::span<const double> ys) {
  std::array<Farthest, kSectorCount> sectors{};
  const double width = 2 * std::numbers::pi / kSectorCount;
  const std::size_t n = std::min(xs.size(), ys.size());
  for (std::size_t i = 0; i < n; ++i) {
    const double x = xs[i], y = ys[i];
    const double r = std::sqrt(x * x + y * y);
    // The origin is never kept; a point without a finite position has no sector.
    if (!(r > 0) || !std::isfinite(r)) continue;
    // An angle that rounds up to the full turn stays in the last sector.
    const int k = std::min(static_cast<int>(AngleOf(x, y) / width), kSectorCount - 1);
    if (r > sectors[k].r) sectors[k] = {r, x, y};
  }
  double surface = 0;
  for (int k = 0; k < kSectorCount; ++k) {
    const Farthest& a = sectors[k];
    const Farthest& b = sectors[(k + 1) % kSectorCount];
    surface += 0.5 * std::abs(a.x * b.y - b.x * a.y);
  }
  return surface;
}

}  // namespace vardbox
