/*
 * Computes the points, lines and distances of the landmark measurement from plain values, with no
 * state kept between calls. References derives the auxiliary points from the placed landmarks, and
 * LandmarkResultLines measures from landmarks to each other or to those points. Line building and
 * crossing work in doubles, but points come back as whole pixels, so a chain of calls gathers
 * small rounding differences.
 */
#include "footprint/landmark_geometry.h"

#include <cmath>
#include <cstdio>

#include "shell/foot.h"

namespace vard99 {

namespace {

constexpr LandmarkPoint kLeftModel[kLandmarkCount] = {
    {37, 245},  {80, 459},  {170, 169}, {175, 424}, {86, 174},  {111, 300},
    {123, 396}, {140, 490}, {158, 106}, {132, 79},  {58, 321},  {126, 297},
    {67, 356},  {131, 336}, {72, 400},  {149, 372}, {160, 388}};
constexpr LandmarkPoint kRightModel[kLandmarkCount] = {
    {181, 282}, {136, 472}, {51, 197},  {38, 446},  {132, 180}, {110, 301},
    {98, 408},  {81, 505},  {69, 115},  {99, 93},   {156, 353}, {93, 337},
    {148, 384}, {85, 358},  {144, 424}, {69, 390},  {66, 397}};

// The distances listed, each from the number of landmarks that makes it known.
struct ListedDistance {
  // Smallest count of placed landmarks that shows the distance. It can exceed both landmark
  // numbers: P8-P10 waits for 12.
  int bound;
  const char* name;
  int from;  // landmark number
  int to;    // landmark number, or 0 for E and -1 for H
};
constexpr ListedDistance kListed[] = {
    {3, "P1-P3", 1, 3},    {6, "P5-P6", 5, 6},       {7, "P6-P7", 6, 7},
    {8, "P7-P8", 7, 8},    {8, "P8-P3", 8, 3},       {8, "P8-P5", 8, 5},
    {12, "P8-P10", 8, 10}, {13, "P11-P12", 11, 12},  {14, "P13-(E)", 13, 0},
    {15, "P14-(E)", 14, 0}, {16, "P15-(E)", 15, 0},  {17, "P16-(H)", 16, -1}};

}  // namespace

int RoundHalfEven(double value) {
  return static_cast<int>(std::nearbyint(value));
}

// Dividing by 2.0 keeps the half for the rounding: 3 and 4 give 3.5, so 4, while 1 and 4 give 2.5,
// so 2.
LandmarkPoint Middle(LandmarkPoint a, LandmarkPoint b) {
  return {RoundHalfEven((a.x + b.x) / 2.0), RoundHalfEven((a.y + b.y) / 2.0)};
}

// H needs M, and E needs both, so the order is fixed. With M at x = 100 and P8 at 140, H falls at
// 120 and E at 110. Landmarks not placed enter as (0, 0) without a check.
ReferencePoints References(const Landmarks& points) {
  ReferencePoints r;
  r.A = Middle(P(points, 1), P(points, 3));
  r.B = Middle(P(points, 2), P(points, 4));
  r.M = Middle(P(points, 5), P(points, 8));
  r.H = Middle(r.M, P(points, 8));
  r.E = Middle(r.M, r.H);
  return r;
}

Line LineThrough(LandmarkPoint a, LandmarkPoint b) {
  // Avoids a division by zero; a rise of 10 pixels at one x gives a slope of 10000.
  const double dx = b.x == a.x ? 0.001 : static_cast<double>(b.x - a.x);
  Line line;
  line.slope = (b.y - a.y) / dx;
  line.intercept = a.y - a.x * line.slope;
  return line;
}

Line Perpendicular(const Line& line, LandmarkPoint at) {
  Line p;
  // Slope 2 through (10, 20) gives slope -0.5 and intercept 25. Slope 0 has no finite inverse, so
  // the result is then horizontal through `at`.
  p.slope = line.slope == 0 ? 0 : -1 / line.slope;
  p.intercept = RoundHalfEven(at.y - at.x * p.slope);
  return p;
}

// x is rounded first and y then read on `a`, so the order of the arguments can shift the point: y
// = 2x + 1 and y = -x + 5 meet at x = 1.33, rounded to 1, which gives y = 3 on the first line but
// 4 on the second.
LandmarkPoint Crossing(const Line& a, const Line& b) {
  const int x = a.slope == b.slope ? 1 : RoundHalfEven((b.intercept - a.intercept) / (a.slope - b.slope));
  return {x, RoundHalfEven(a.slope * x + a.intercept)};
}

std::array<LandmarkPoint, 2> LineEnds(const Line& line, int x1, int x2) {
  return {LandmarkPoint{x1, RoundHalfEven(line.slope * x1 + line.intercept)},
          LandmarkPoint{x2, RoundHalfEven(line.slope * x2 + line.intercept)}};
}

float LandmarkDistance(LandmarkPoint a, LandmarkPoint b, int boxWidth) {
  if (boxWidth <= 0) return 0;
  const float dx = static_cast<float>(a.x - b.x), dy = static_cast<float>(a.y - b.y);
  // In a box 400 pixels wide, offsets of 30 and 40 make 50 pixels, so 50 * 40 / 400 = 5 units.
  return std::sqrt(dx * dx + dy * dy) * 40.0f / static_cast<float>(boxWidth);
}

std::vector<std::string> LandmarkResultLines(const Landmarks& points, int placed, int boxWidth,
                                             const std::string& title,
                                             const std::string& lengthWord,
                                             const std::string& unit) {
  std::vector<std::string> lines = {title, std::string()};
  const ReferencePoints r = References(points);
  for (const ListedDistance& d : kListed) {
    // `placed` is only a count, so the list relies on landmarks being placed in number order. E
    // and H are first read at 14, when P5 and P8 are in.
    if (placed < d.bound) continue;
    const LandmarkPoint to = d.to > 0 ? P(points, d.to) : d.to == 0 ? r.E : r.H;
    char value[32];
    std::snprintf(value, sizeof value, "%3.1f",
                  static_cast<double>(LandmarkDistance(P(points, d.from), to, boxWidth)));
    lines.push_back(lengthWord + " " + d.name + ": " + value + " " + unit);
  }
  return lines;
}

LandmarkPoint ModelPosition(int foot, int n) {
  if (n < 1 || n > kLandmarkCount) return {};
  // Any foot other than kRightFoot takes the left model.
  return (foot == kRightFoot ? kRightModel : kLeftModel)[n - 1];
}

bool LabelOnTheLeft(int foot, int n) {
  const bool listed = n == 1 || n == 2 || n == 5 || n == 8 || n == 10 || n == 11 || n == 13 ||
                      n == 15;
  return foot == kRightFoot ? !listed : listed;
}

}  // namespace vard99
