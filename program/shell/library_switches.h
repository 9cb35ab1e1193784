// The one way the program sets the library's drawing switches: the library cannot give
// a switch back, so the last value set for each key is remembered here.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace vard99 {

class LibrarySwitches {
 public:
  // Passes the value to the library and remembers it; the library's answer.
  static int32_t Set(uint16_t key, int32_t value);
  // The last value set for the key, none before the first.
  static std::optional<int32_t> Last(uint16_t key);
  // The drawing tools' flags and split-line height, without foot pictures; the flags
  // are remembered as the switches are.
  static void SetTools(int32_t flags, float lineHeight);
  static std::optional<int32_t> LastTools();

 private:
  static std::map<uint16_t, int32_t>& values();
  static std::optional<int32_t>& tools();
};

}  // namespace vard99
