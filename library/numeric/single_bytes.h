// The (x, y) pairs of the posture recordings are stored as 4-byte singles in byte
// buffers, at any alignment: read and written through a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vardbox {

// Bytes of one (x, y) pair of singles.
inline constexpr std::size_t kPairBytes = 2 * sizeof(float);

inline float ReadSingle(const uint8_t* p) {
  float v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void WriteSingle(uint8_t* p, float v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace vardbox
