// Iso-pressure levels: the loaded sensors of an image split into three zones by
// percentages of the image's own maximum, and the outline of the loaded area.
// An iso image has one byte per sensor, laid out as the pressure image, holding the
// colour entry of its zone (or of the contour), or 0 outside every zone.
#pragma once

#include <cstdint>
#include <span>

#include "drawing/palette.h"

namespace vardbox {

constexpr uint8_t kIsoOutside = 0;              // below the lowest zone
constexpr uint8_t kIsoZone1 = kEntryZone1;      // the highest pressures
constexpr uint8_t kIsoZone2 = kEntryZone2;      // the middle zone
constexpr uint8_t kIsoZone3 = kEntryZone3;      // the lowest zone
constexpr uint8_t kIsoContour = kEntryContour;  // an outermost loaded sensor

// The lowest value of each zone.
struct TIsoThresholds {
  uint8_t T1 = 0;
  uint8_t T2 = 0;
  uint8_t T3 = 0;
};

// The zone thresholds of an image whose largest value is `maximum`: each percentage of
// it, rounded, and floored at the sensor threshold from zone 3 upwards, a zone being
// raised only when the zone below it was.
TIsoThresholds IsoThresholds(uint8_t maximum, uint8_t pc1, uint8_t pc2, uint8_t pc3,
                             uint8_t sensorThreshold);

// The iso value of a sensor: a value equal to a threshold belongs to the higher zone.
constexpr uint8_t IsoZone(uint8_t value, const TIsoThresholds& t) {
  if (value >= t.T1) return kIsoZone1;
  if (value >= t.T2) return kIsoZone2;
  if (value >= t.T3) return kIsoZone3;
  return kIsoOutside;
}

// Fills the first `count` bytes of dst from as many sensors of src, with the library's
// iso percentages and `threshold` (no more than either span holds).
void BuildIsoImage(std::span<const uint8_t> src, std::span<uint8_t> dst, uint16_t count,
                   uint8_t threshold);

// Writes kIsoContour into dst at the outermost sensors of src above
// `threshold`, in the band of lines firstLine..lastLine and columns
// firstColumn..lastColumn (counted from 1; `columns` sensors a line): the first loaded
// sensor met on each line from the left and from the right, and on each column from
// the top and from the bottom. Sensors outside either span are never touched.
void MarkIsoContour(std::span<const uint8_t> src, std::span<uint8_t> dst, int16_t firstLine,
                    int16_t columns, int16_t lastColumn, int16_t lastLine, int16_t firstColumn,
                    uint8_t threshold);

}  // namespace vardbox
