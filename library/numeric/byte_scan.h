// Visiting the few bytes of a line that reach a value: pressure images are mostly
// empty, and sixteen empty bytes are passed over by one compare.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace vardbox {

// One bit per byte of line[i..i + 16) that is >= least.
inline unsigned AtLeastMask(const uint8_t* line, const __m128i& least) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));
  // max(v, least) == v exactly where v >= least (unsigned bytes).
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, least), v)));
}

// Calls visit(i), in order, for every i < n with line[i] >= least.
template <class Visit>
inline void ForEachAtLeast(const uint8_t* line, std::size_t n, uint8_t least, Visit&& visit) {
  std::size_t i = 0;
  const __m128i floor = _mm_set1_epi8(static_cast<char>(least));
  for (; i + 16 <= n; i += 16) {
    unsigned mask = AtLeastMask(line + i, floor);
    while (mask != 0) {
      visit(i + static_cast<std::size_t>(__builtin_ctz(mask)));
      mask &= mask - 1;
    }
  }
  for (; i < n; ++i) {
    if (line[i] >= least) visit(i);
  }
}

// Calls visit(begin, end), in order, for the spans of blocks of 16 bytes (the last one
// shorter) that hold a byte >= least, neighbouring blocks joined: a loop over a span
// runs without a branch per byte.
template <class Visit>
inline void ForEachSpanAtLeast(const uint8_t* line, std::size_t n, uint8_t least, Visit&& visit) {
  const __m128i floor = _mm_set1_epi8(static_cast<char>(least));
  std::size_t begin = 0, end = 0;
  for (std::size_t i = 0; i < n; i += 16) {
    const std::size_t stop = i + 16 <= n ? i + 16 : n;
    bool any = false;
    if (stop - i == 16) {
      any = AtLeastMask(line + i, floor) != 0;
    } else {
      for (std::size_t k = i; k < stop && !any; ++k) any = line[k] >= least;
    }
    if (!any) continue;
    if (end != i) {
      if (end > begin) visit(begin, end);
      begin = i;
    }
    end = stop;
  }
  if (end > begin) visit(begin, end);
}

}  // namespace vardbox
