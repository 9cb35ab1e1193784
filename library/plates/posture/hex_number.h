// Hexadecimal numbers in the posture plate's ASCII replies and frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vardbox {

// `text` read as a hexadecimal number when every character is a hexadecimal digit.
inline std::optional<int32_t> HexNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace vardbox
