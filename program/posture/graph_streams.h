// The values the library assigned to a memory stream of the posture graphs: the bytes of
// singles, or of 16-bit counts. Only whole values present are read.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace vard99 {

template <typename Value>
std::vector<Value> StreamValues(const std::vector<uint8_t>& stream) {
  std::vector<Value> values(stream.size() / sizeof(Value));
  if (!values.empty()) std::memcpy(values.data(), stream.data(), values.size() * sizeof(Value));
  return values;
}

}  // namespace vard99
