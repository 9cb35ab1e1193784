#include "shell/value_format.h"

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
  return WithoutNegativeZero(text);
}

std::string WithoutNegativeZero(std::string text) {
  const size_t minus = text.find('-');
  if (minus == std::string::npos || text.find_first_of("123456789") != std::string::npos)
    return text;
  if (minus > 0)
    text[minus] = ' ';  // the padding grows by one
  else
    text.erase(minus, 1);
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
