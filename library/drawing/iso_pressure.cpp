#include "drawing/iso_pressure.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "settings/library_settings.h"

namespace vardbox {

namespace {

// A percentage of the maximum as a byte; a percentage above 100 stops at the top value
// rather than wrapping round to a low threshold.
uint8_t PercentOf(uint8_t maximum, uint8_t percent) {
  const double t = std::nearbyint(maximum * 0.01 * percent);
  return static_cast<uint8_t>(std::min(t, 255.0));
}

// The band and the images of one contour marking; lines and columns from 1.
struct Band {
  std::span<const uint8_t> src;
  std::span<uint8_t> dst;
  int columns;
  uint8_t threshold;

  // Marks the first loaded sensor met from (line, column) in steps of (dl, dc),
  // `steps` sensors at most.
  void MarkFirst(int line, int column, int dl, int dc, int steps) const {
    for (int k = 0; k < steps; ++k, line += dl, column += dc) {
      if (line < 1 || column < 1 || column > columns) continue;
      const std::size_t i = static_cast<std::size_t>(line - 1) * columns + (column - 1);
      if (i >= src.size() || i >= dst.size() || src[i] <= threshold) continue;
      dst[i] = kIsoContour;
      return;
    }
  }
};

}  // namespace

TIsoThresholds IsoThresholds(uint8_t maximum, uint8_t pc1, uint8_t pc2, uint8_t pc3,
                             uint8_t sensorThreshold) {
  TIsoThresholds t{PercentOf(maximum, pc1), PercentOf(maximum, pc2), PercentOf(maximum, pc3)};
  if (t.T3 < sensorThreshold) {
    t.T3 = sensorThreshold;
    if (t.T2 < sensorThreshold) {
      t.T2 = sensorThreshold;
      if (t.T1 < sensorThreshold) t.T1 = sensorThreshold;
    }
  }
  return t;
}

void BuildIsoImage(std::span<const uint8_t> src, std::span<uint8_t> dst, uint16_t count,
                   uint8_t threshold) {
  const std::size_t n = std::min({std::size_t{count}, src.size(), dst.size()});
  const auto sensors = src.first(n);
  const uint8_t maximum = n == 0 ? 0 : *std::max_element(sensors.begin(), sensors.end());
  const TIsoThresholds t =
      IsoThresholds(maximum, IsoPercent1, IsoPercent2, IsoPercent3, threshold);
  for (std::size_t i = 0; i < n; ++i) dst[i] = IsoZone(sensors[i], t);
}

void MarkIsoContour(std::span<const uint8_t> src, std::span<uint8_t> dst, int16_t firstLine,
                    int16_t columns, int16_t lastColumn, int16_t lastLine, int16_t firstColumn,
                    uint8_t threshold) {
  const Band band{src, dst, columns, threshold};
  const int width = lastColumn - firstColumn + 1;
  const int height = lastLine - firstLine + 1;
  for (int l = firstLine; l <= lastLine; ++l) band.MarkFirst(l, firstColumn, 0, 1, width);
  for (int l = lastLine; l >= firstLine; --l) band.MarkFirst(l, lastColumn, 0, -1, width);
  for (int c = firstColumn; c <= lastColumn; ++c) band.MarkFirst(firstLine, c, 1, 0, height);
  for (int c = lastColumn; c >= firstColumn; --c) band.MarkFirst(lastLine, c, -1, 0, height);
}

}  // namespace vardbox
