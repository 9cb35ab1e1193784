// The measuring overlay's results: lengths after a calibration and angles between two
// segments, on points in pixels of the frame.
#pragma once

#include <string>

namespace vard99::measure_tool {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

double PixelDistance(Point a, Point b);

// The angle at `vertex` between the segments to `first` and to `last`, in degrees from 0
// (folded back) to 180 (straight on); 90 when either segment has no length.
double AngleDegrees(Point first, Point vertex, Point last);

// "%2.1f°".
std::string AngleText(double degrees);
// The real length of a segment of `pixels` at `calibration` per pixel: "%.0f " and the unit.
std::string LengthText(double pixels, float calibration, const std::string& unit);

// The calibration from a typed real length over a segment of `pixels`; nullopt-like 0
// when the segment has no length (the calibration is then left as it was).
bool CalibrationFor(double typedLength, double pixels, float& calibration);

}  // namespace vard99::measure_tool
