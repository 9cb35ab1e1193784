/*
 * Does the arithmetic behind a scrolling curve with two alarm limits and a labelled axis. Limits
 * are stored as distances from 0, so the lower one changes sign wherever it meets an axis value. A
 * drag takes two steps: the grip found where the mouse was pressed is handed on with later axis
 * values, and the limits are changed in place.
 */
#include "numeric/deviation_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vardbox {

namespace {
constexpr int kMostDecimals = 4;
}  // namespace

void ScrollIn(std::vector<float>& values, float value) {
  if (values.empty()) return;
  std::rotate(values.begin(), values.begin() + 1, values.end());
  values.back() = value;
}

bool InAlarm(const TDeviationLimits& limits, float value) {
  return (limits.Upper != 0 && value > limits.Upper) ||
         (limits.Lower != 0 && value < -limits.Lower);
}

// Upper is tested first, so with both limits at 0 a press near 0 grips the upper one, which a drag
// can then pull out to 1 or more.
TLimitGrip GripAt(const TDeviationLimits& limits, double axisValue) {
  const double v = std::nearbyint(axisValue);
  if (v == limits.Upper) return TLimitGrip::Upper;
  if (v == -limits.Lower) return TLimitGrip::Lower;
  return TLimitGrip::None;
}

bool DragLimit(TDeviationLimits& limits, TLimitGrip grip, double axisValue, double axisMin,
               double axisMax) {
  const double v = std::nearbyint(axisValue);
  float* limit = nullptr;
  float moved = 0;
  if (grip == TLimitGrip::Upper && v > 0 && v <= axisMax) {
    limit = &limits.Upper;
    moved = static_cast<float>(v);
  } else if (grip == TLimitGrip::Lower && v < 0 && v >= axisMin) {
    limit = &limits.Lower;
    moved = static_cast<float>(-v);
  }
  // No grip, a value out of range and an unchanged limit all end here, so true means the stored
  // limit is different.
  if (limit == nullptr || *limit == moved) return false;
  *limit = moved;
  return true;
}

std::string AxisLabel(double value, char separator) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", kMostDecimals, value);
  std::string s(text);
  // snprintf may have written the locale's separator; the caller chooses it.
  const std::size_t point = s.find_first_of(".,");
  if (point == std::string::npos) return s;
  // At least one decimal is kept: 2.5 goes from "2.5000" to "2.5", and 3 from "3.0000" to "3.0".
  std::size_t end = s.size();
  while (end > point + 2 && s[end - 1] == '0') --end;
  s.resize(end);
  s[point] = separator;
  // A tiny negative value such as -0.00001 prints as "-0.0000" and would otherwise keep its minus
  // sign.
  if (s == std::string("-0") + separator + "0") s.erase(0, 1);
  return s;
}

}  // namespace vardbox
