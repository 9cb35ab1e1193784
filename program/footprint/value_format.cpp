#include "footprint/value_format.h"

#include <cstdio>
#include <regex>

#include "vardbox.h"

namespace vard99 {

std::string FormatValue(const std::string& format, double value) {
  // The format comes from a settings table: only a single fixed-point conversion runs.
  static const std::regex fixedPoint(R"(%[0-9]{0,2}(\.[0-9]{1,2})?f)");
  const char* used = std::regex_match(format, fixedPoint) ? format.c_str() : "%g";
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
