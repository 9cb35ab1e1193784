// The axis lines through pairs of axis points, their perpendiculars, the foot widths
// and the angle between the feet. Lines are Y = slope x X + intercept in sensor
// coordinates.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "acquisition/acquisition.h"
#include "acquisition/foot_results.h"

namespace vardbox {

namespace {

// Slope factor of a line whose two points share their column.
constexpr double kVerticalSlopeFactor = 10.0 / 3.0;
// Moved onto the intercept when the axis's first point lies on it (horizontal axis).
constexpr double kInterceptNudge = 0.3;
// Below this cosine the feet's lines are taken as square to each other.
constexpr double kSquareCosine = 0.00001;

// Medial and lateral line kinds of the feet of axis kinds 0, 4 (left) and 1, 5 (right).
constexpr int kLeftMedial = 2, kRightMedial = 3, kLeftLateral = 6, kRightLateral = 7;

double Distance(double x, double y, const TAxisPoint& p) {
  return std::hypot(x - p.X, y - p.Y);
}

}  // namespace

std::array<const TResultPoint*, 2> TResults::LinePoints(int kind) const {
  switch (kind) {
    case 0:
      return {&LeftUpperCentre, &LeftLowerCentre};
    case 1:
      return {&RightUpperCentre, &RightLowerCentre};
    case 2:
      return {&LeftMedialFore, &LeftMedialRear};
    case 3:
      return {&RightMedialFore, &RightMedialRear};
    case 4:
      return {&LeftUpperPeak, &LeftLowerPeak};
    case 5:
      return {&RightUpperPeak, &RightLowerPeak};
    case 6:
      return {&LeftLateralFore, &LeftLateralRear};
    case 7:
      return {&RightLateralFore, &RightLateralRear};
    case 9:
      return {&LeftLateralFore, &LeftMedialFore};
    default:
      return {nullptr, nullptr};
  }
}

int32_t TResults::GetAxisLine(int kind, double& slope, double& intercept) const {
  const auto [a, b] = LinePoints(kind);
  if (a == nullptr || !a->Valid || !b->Valid) return -1;
  const double dy = double{b->Y} - a->Y;
  slope = b->X == a->X ? dy * kVerticalSlopeFactor : dy / (double{b->X} - a->X);
  intercept = a->Y - slope * a->X;
  return 1;
}

int32_t TResults::GetPerpendicular(int kind, double x, double y,
                                   TPerpendicular& perpendicular) const {
  double slope = 0, intercept = 0;
  if (kind < 0 || kind > 7 || GetAxisLine(kind, slope, intercept) != 1) return -1;
  const TResultPoint& a = *LinePoints(kind)[0];
  if (slope != 0) perpendicular.Slope = -1 / slope;
  if (a.Y == intercept) intercept += kInterceptNudge;
  perpendicular.Intercept = a.X * x / (a.Y - intercept) + y;
  TAxisPoint& f = perpendicular.Foot;
  f.X = slope != perpendicular.Slope
            ? (perpendicular.Intercept - intercept) / (slope - perpendicular.Slope)
            : 1;
  f.Y = slope * f.X + intercept;
  perpendicular.Distance = Distance(x, y, f) * Acqui->Plate.DimCapX;
  return 1;
}

int32_t TResults::GetFootWidths(int kind, double x, double y, TFootWidths& widths) const {
  if (kind != 0 && kind != 1 && kind != 4 && kind != 5) return -1;
  const bool left = kind == 0 || kind == 4;
  TPerpendicular perpendicular;
  perpendicular.Slope = -1;  // kept when the axis is horizontal
  double medialSlope = 0, medialIntercept = 0, lateralSlope = 0, lateralIntercept = 0;
  if (GetPerpendicular(kind, x, y, perpendicular) != 1 ||
      GetAxisLine(left ? kLeftMedial : kRightMedial, medialSlope, medialIntercept) != 1 ||
      GetAxisLine(left ? kLeftLateral : kRightLateral, lateralSlope, lateralIntercept) != 1)
    return -1;
  const double q = perpendicular.Slope, b = perpendicular.Intercept;
  auto meet = [&](double slope, double intercept) {
    TAxisPoint p;
    p.X = q != slope ? (intercept - b) / (q - slope) : 1;
    p.Y = q * p.X + b;
    return p;
  };
  widths.Medial = meet(medialSlope, medialIntercept);
  widths.Lateral = meet(lateralSlope, lateralIntercept);
  widths.MedialDistance = Distance(x, y, widths.Medial) * Acqui->Plate.DimCapX;
  widths.LateralDistance = Distance(x, y, widths.Lateral) * Acqui->Plate.DimCapX;
  return 1;
}

int32_t TResults::GetAxisAngle(int kind, double& angle) const {
  static constexpr int kLines[3][2] = {{0, 1}, {4, 5}, {2, 3}};  // left line, right line
  if (kind < 0 || kind > 2) return -1;
  const int leftKind = kLines[kind][0], rightKind = kLines[kind][1];
  double s1 = 0, b1 = 0, s2 = 0, b2 = 0;
  if (GetAxisLine(leftKind, s1, b1) != 1 || GetAxisLine(rightKind, s2, b2) != 1) return -1;
  TAxisPoint i;
  i.X = s1 != s2 ? (b2 - b1) / (s1 - s2) : 1;
  i.Y = s2 * i.X + b2;
  const TResultPoint& r = *LinePoints(rightKind)[0];
  const TResultPoint& l = *LinePoints(leftKind)[0];
  const double rx = r.X - i.X, ry = r.Y - i.Y, lx = l.X - i.X, ly = l.Y - i.Y;
  const double lengths = std::hypot(rx, ry) * std::hypot(lx, ly);
  if (lengths == 0) return -1;
  const double m = (rx * lx + ry * ly) / lengths;
  // The arctangent form gives an obtuse angle as a negative one.
  angle = std::abs(m) <= kSquareCosine
              ? 90
              : std::atan(std::sqrt(std::max(0.0, 1 - m * m)) / m) * 180 / std::numbers::pi;
  if (i.Y < 0) angle = -angle;
  return 1;
}

}  // namespace vardbox
