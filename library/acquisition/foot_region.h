// What the foot-result routines share: the image grid, regions clipped to it, the
// loaded sums of a line, and the weight spread over the sensors.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Sensors that the line scans take at once.
constexpr int kScanBlock = 16;

#if defined(__SSE2__)
// Adds the loaded sensors of the block of columns c .. c + kScanBlock - 1 (from 0), all
// sixteen in one register: most blocks of a pressure image hold nothing and cost a
// compare and a sum.
inline void AddBlock(const uint8_t* bytes, int c, uint8_t threshold, TLineSums& s) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  // v - threshold saturates to 0 exactly where v is not above the threshold.
  const __m128i unloaded =
      _mm_cmpeq_epi8(_mm_subs_epu8(v, _mm_set1_epi8(static_cast<char>(threshold))), zero);
  const __m128i loaded = _mm_andnot_si128(unloaded, v);
  const __m128i sums = _mm_sad_epu8(loaded, zero);
  const uint32_t sum = static_cast<uint32_t>(_mm_cvtsi128_si32(sums)) +
                       static_cast<uint32_t>(_mm_extract_epi16(sums, 4));
  if (sum == 0) return;  // a loaded sensor is at least 1
  const __m128i ones = _mm_sad_epu8(_mm_andnot_si128(unloaded, _mm_set1_epi8(1)), zero);
  const uint32_t count = static_cast<uint32_t>(_mm_cvtsi128_si32(ones)) +
                         static_cast<uint32_t>(_mm_extract_epi16(ones, 4));
  // value x (j + 1) in 16 bits (at most 255 x 16), summed pairwise into 32 bits.
  const __m128i first = _mm_madd_epi16(_mm_unpacklo_epi8(loaded, zero),
                                       _mm_setr_epi16(1, 2, 3, 4, 5, 6, 7, 8));
  const __m128i second = _mm_madd_epi16(_mm_unpackhi_epi8(loaded, zero),
                                        _mm_setr_epi16(9, 10, 11, 12, 13, 14, 15, 16));
  __m128i moments = _mm_add_epi32(first, second);
  moments = _mm_add_epi32(moments, _mm_shuffle_epi32(moments, _MM_SHUFFLE(1, 0, 3, 2)));
  moments = _mm_add_epi32(moments, _mm_shuffle_epi32(moments, _MM_SHUFFLE(2, 3, 0, 1)));
  __m128i max = _mm_max_epu8(loaded, _mm_srli_si128(loaded, 8));
  max = _mm_max_epu8(max, _mm_srli_si128(max, 4));
  max = _mm_max_epu8(max, _mm_srli_si128(max, 2));
  max = _mm_max_epu8(max, _mm_srli_si128(max, 1));
  s.count += count;
  s.sum += sum;
  s.columnMoment += static_cast<uint32_t>(_mm_cvtsi128_si32(moments)) + sum * static_cast<uint32_t>(c);
  s.max = std::max(s.max, static_cast<uint8_t>(_mm_cvtsi128_si32(max) & 0xFF));
}
#else
// Adds the loaded sensors of the block of columns c .. c + kScanBlock - 1 (from 0);
// loops of this fixed length are done by the compiler a whole block at a time.
inline void AddBlock(const uint8_t* bytes, int c, uint8_t threshold, TLineSums& s) {
  uint8_t loaded[kScanBlock];
  for (int j = 0; j < kScanBlock; ++j) loaded[j] = bytes[j] > threshold ? bytes[j] : 0;
  uint32_t count = 0, sum = 0, moment = 0;
  uint8_t max = 0;
  for (int j = 0; j < kScanBlock; ++j) count += bytes[j] > threshold;
  for (int j = 0; j < kScanBlock; ++j) sum += loaded[j];
  if (sum == 0) return;
  for (int j = 0; j < kScanBlock; ++j) moment += loaded[j] * static_cast<uint32_t>(j + 1);
  for (int j = 0; j < kScanBlock; ++j) max = loaded[j] > max ? loaded[j] : max;
  s.count += count;
  s.sum += sum;
  s.columnMoment += moment + sum * static_cast<uint32_t>(c);
  s.max = std::max(s.max, max);
}
#endif

// Sums of the loaded sensors of columns [begin, end) of one line.
inline TLineSums LoadedSums(const uint8_t* line, int begin, int end, uint8_t threshold) {
  TLineSums s;
  int c = begin;
  for (; c + kScanBlock <= end; c += kScanBlock) {
    AddBlock(line + c, c, threshold, s);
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
