#include "footprint/value_format.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "vardbox.h"

namespace vard99 {

namespace {

// "%[width][.precision]f" with at most two digits each; checked by hand because the
// animation formats some twenty values per image.
bool FixedPoint(std::string_view format) {
  size_t at = 1;
  const auto digits = [&] {
    size_t count = 0;
    while (at < format.size() && count < 2 && std::isdigit(static_cast<unsigned char>(format[at]))) {
      ++at;
      ++count;
    }
    return count;
  };
  if (format.empty() || format[0] != '%') return false;
  digits();
  if (at < format.size() && format[at] == '.') {
    ++at;
    if (digits() == 0) return false;
  }
  return at + 1 == format.size() && format[at] == 'f';
}

}  // namespace

std::string FormatValue(const std::string& format, double value) {
  // The format comes from a settings table: only a single fixed-point conversion runs.
  const char* used = FixedPoint(format) ? format.c_str() : "%g";
  char text[64];
  std::snprintf(text, sizeof text, used, value);
  return text;
}

std::string SurfaceFormat() {
  std::string format;
  VDGetSurfFormat(&format);
  return format;
}

std::string PressureFormat() {
  std::string format;
  VDGetPressureFormat(&format);
  return format;
}

std::string PathFormat() {
  std::string format;
  VDGetPathFieldFormat(&format);
  return format;
}

}  // namespace vard99
