// What the foot-result routines share: the image grid, regions clipped to it, the
// loaded sums of a line, and the weight spread over the sensors.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "acquisition/acquisition.h"

namespace vardbox::foot {

// Columns and lines of an image; the lines are those the image's bytes hold.
struct TGrid {
  int columns = 0;
  int lines = 0;
};

inline TGrid GridOf(const TAcqui& acqui, std::span<const uint8_t> image) {
  const int columns = acqui.Plate.NbCapX;
  if (columns == 0) return {};
  return {columns, std::min<int>(acqui.Plate.NbCapY, static_cast<int>(image.size() / columns))};
}

// Lines [lineBegin, lineEnd) and columns [columnBegin, columnEnd), from 0, inside the grid.
struct TRegion {
  int lineBegin = 0;
  int lineEnd = 0;
  int columnBegin = 0;
  int columnEnd = 0;
};

// The region of lines firstLine.. and columns firstColumn.. (from 1), clipped to the grid.
inline TRegion Clip(const TGrid& grid, int firstLine, int firstColumn, int lineCount,
                    int columnCount) {
  auto range = [](int64_t first, int64_t count, int limit, int& begin, int& end) {
    begin = static_cast<int>(std::clamp<int64_t>(first - 1, 0, limit));
    end = static_cast<int>(std::clamp<int64_t>(first - 1 + count, begin, limit));
  };
  TRegion region;
  range(firstLine, lineCount, grid.lines, region.lineBegin, region.lineEnd);
  range(firstColumn, columnCount, grid.columns, region.columnBegin, region.columnEnd);
  return region;
}

// Sums of the loaded sensors (value above the threshold) of part of one line.
struct TLineSums {
  uint32_t count = 0;
  uint32_t sum = 0;
  uint32_t columnMoment = 0;  // value x column, columns from 1
  uint8_t max = 0;
};

// Sensors that the line scans take at once: loops of this fixed length are done by
// the compiler a whole block at a time.
constexpr int kScanBlock = 16;

inline uint8_t BlockMax(const uint8_t* bytes) {
  uint8_t max = 0;
  for (int j = 0; j < kScanBlock; ++j) max = bytes[j] > max ? bytes[j] : max;
  return max;
}

// Adds the loaded sensors of the block of columns c .. c + kScanBlock - 1 (from 0).
inline void AddBlock(const uint8_t* bytes, int c, uint8_t threshold, TLineSums& s) {
  uint8_t loaded[kScanBlock], counted[kScanBlock];
  for (int j = 0; j < kScanBlock; ++j) loaded[j] = bytes[j] > threshold ? bytes[j] : 0;
  for (int j = 0; j < kScanBlock; ++j) counted[j] = bytes[j] > threshold;
  uint32_t count = 0, sum = 0, moment = 0;
  for (int j = 0; j < kScanBlock; ++j) count += counted[j];
  for (int j = 0; j < kScanBlock; ++j) sum += loaded[j];
  for (int j = 0; j < kScanBlock; ++j) moment += loaded[j] * static_cast<uint32_t>(j + 1);
  s.count += count;
  s.sum += sum;
  s.columnMoment += moment + sum * static_cast<uint32_t>(c);
  s.max = std::max(s.max, BlockMax(loaded));
}

// Sums of the loaded sensors of columns [begin, end) of one line.
inline TLineSums LoadedSums(const uint8_t* line, int begin, int end, uint8_t threshold) {
  TLineSums s;
  int c = begin;
  for (; c + kScanBlock <= end; c += kScanBlock) {
    // Most of a pressure image is empty: such blocks are passed over.
    if (BlockMax(line + c) > threshold) AddBlock(line + c, c, threshold, s);
  }
  for (; c < end; ++c) {
    const uint32_t v = line[c];
    const uint32_t loaded = v > threshold ? v : 0;
    s.count += v > threshold;
    s.sum += loaded;
    s.columnMoment += loaded * static_cast<uint32_t>(c + 1);
    s.max = std::max(s.max, static_cast<uint8_t>(loaded));
  }
  return s;
}

// Area of one sensor, mm².
inline float SensorArea(const TAcqui& acqui) {
  return acqui.Plate.DimCapX * acqui.Plate.DimCapY;
}

// The pressure in g/cm² that the whole weight would exert on one sensor.
inline float WeightPressureOf(const TAcqui& acqui) {
  return static_cast<float>(acqui.Poids * 1000 * 100 / SensorArea(acqui));
}

// Surface in cm² of `count` sensors, in single precision.
inline float SurfaceOf(const TAcqui& acqui, int64_t count) {
  return static_cast<float>(static_cast<double>(count) * SensorArea(acqui) * 0.01);
}

}  // namespace vardbox::foot
