// The (x, y) pairs of the posture recordings are stored as 4-byte singles in byte
// buffers, at any alignment: read and written through a copy.
#pragma once

#include <cstdint>
#include <cstring>

namespace vardbox {

inline float ReadSingle(const uint8_t* p) {
  float v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void WriteSingle(uint8_t* p, float v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace vardbox
