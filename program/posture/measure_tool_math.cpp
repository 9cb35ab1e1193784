/*
 * Turns points in pixels into distances and angles, and these into display text. CalibrationFor
 * divides a known length by its pixels, and LengthText multiplies by that factor again: 100 typed
 * over 250 pixels gives 0.4, so 50 pixels read "20 " and the unit.
 */
#include "posture/measure_tool_math.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace vard99::measure_tool {

namespace {

// Segments this close to a right angle read exactly 90.
constexpr double kRightAngleCosine = 0.00001;

}  // namespace

double PixelDistance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

double AngleDegrees(Point first, Point vertex, Point last) {
  const double ux = first.x - vertex.x, uy = first.y - vertex.y;
  const double vx = last.x - vertex.x, vy = last.y - vertex.y;
  const double lengths = std::hypot(ux, uy) * std::hypot(vx, vy);
  // Two coinciding points give no direction, and the division below would fail.
  if (lengths == 0) return 90.0;
  const double dot = ux * vx + uy * vy;
  // The quotient is the cosine, so the test covers about 0.0006 degrees either side of 90.
  if (std::fabs(dot / lengths) <= kRightAngleCosine) return 90.0;
  // atan2 stays exact for straight lines and never leaves its range through rounding.
  return std::atan2(std::fabs(ux * vy - uy * vx), dot) * 180.0 / std::numbers::pi;
}

std::string AngleText(double degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%2.1f°", degrees);
  return text;
}

std::string LengthText(double pixels, float calibration, const std::string& unit) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f ", pixels * calibration);
  return text + unit;
}

bool CalibrationFor(double typedLength, double pixels, float& calibration) {
  if (pixels == 0) return false;
  calibration = static_cast<float>(typedLength / pixels);
  return true;
}

}  // namespace vard99::measure_tool
