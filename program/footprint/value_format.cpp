#include "footprint/value_format.h"

#include <cstdio>
#include <regex>
#include <unordered_map>

#include "vardbox.h"

namespace vard99 {

namespace {

// The format comes from a settings table: only a single fixed-point conversion runs.
// The few formats in use are checked once each, not at every value of an animation.
bool FixedPoint(const std::string& format) {
  static const std::regex fixedPoint(R"(%[0-9]{0,2}(\.[0-9]{1,2})?f)");
  thread_local std::unordered_map<std::string, bool> checked;
  const auto found = checked.find(format);
  if (found != checked.end()) return found->second;
  const bool ok = std::regex_match(format, fixedPoint);
  if (checked.size() < 64) checked.emplace(format, ok);
  return ok;
}

}  // namespace

std::string FormatValue(const std::string& format, double value) {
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
