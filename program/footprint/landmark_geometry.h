// The arithmetic of the landmark measurement: the 17 landmarks placed on a footprint
// picture, the reference points built from them, the lines drawn over the picture and
// the list of distances. Coordinates are pixels of the drawing box; (0, 0) is a landmark
// not placed.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vard99 {

inline constexpr int kLandmarkCount = 17;

struct LandmarkPoint {
  int x = 0, y = 0;
  bool operator==(const LandmarkPoint&) const = default;
};
using Landmarks = std::array<LandmarkPoint, kLandmarkCount>;

// Landmark n (1 to 17).
inline const LandmarkPoint& P(const Landmarks& points, int n) {
  return points[static_cast<size_t>(n - 1)];
}

// To the nearest integer, halves to the even one.
int RoundHalfEven(double value);
LandmarkPoint Middle(LandmarkPoint a, LandmarkPoint b);

// A = middle of P1 and P3, B of P2 and P4, M of P5 and P8, H of M and P8, E of M and H.
struct ReferencePoints {
  LandmarkPoint A, B, M, H, E;
};
ReferencePoints References(const Landmarks& points);

// y = slope x + intercept.
struct Line {
  double slope = 0, intercept = 0;
};
// Through two points; points of one x give a near-vertical line (dx taken as 0.001).
Line LineThrough(LandmarkPoint a, LandmarkPoint b);
// Perpendicular to `line` through `at` (slope 0 stays 0), its intercept rounded.
Line Perpendicular(const Line& line, LandmarkPoint at);
// Where two lines cross; x = 1 when they are parallel.
LandmarkPoint Crossing(const Line& a, const Line& b);
// The ends of the line drawn between x1 and x2.
std::array<LandmarkPoint, 2> LineEnds(const Line& line, int x1, int x2);

// Distance in the length unit: the picture is 40 units wide.
float LandmarkDistance(LandmarkPoint a, LandmarkPoint b, int boxWidth);

// The results list: the title, an empty line, then each distance whose bound `placed`
// has reached, as "<length word> P1-P3: 20.0 <unit>".
std::vector<std::string> LandmarkResultLines(const Landmarks& points, int placed, int boxWidth,
                                             const std::string& title,
                                             const std::string& lengthWord,
                                             const std::string& unit);

// Where landmark n (1 to 17) stands on the model picture of the foot (1 left, 2 right).
LandmarkPoint ModelPosition(int foot, int n);

// The feet whose labels start left of their point: P1, P2, P5, P8, P10, P11, P13, P15 on
// the left foot, the others on the right foot.
bool LabelOnTheLeft(int foot, int n);

}  // namespace vard99
