/*
 * Checks the surface that a cloud of points covers around the origin. The turn is cut into 120
 * sectors of 3 degrees, the farthest point of each sector is kept, and the triangles formed by the
 * origin and the kept points of neighbouring sectors are added up. The helpers build points from
 * an angle and a radius and split them into the two coordinate lists the function takes.
 */
#include "numeric/sector_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace vardbox {
namespace {

struct Point {
  double x, y;
};

Point AtDegrees(double degrees, double r = 1) {
  const double a = degrees * std::numbers::pi / 180;
  return {r * std::cos(a), r * std::sin(a)};
}

double SurfaceOf(const std::vector<Point>& points) {
  std::vector<double> xs, ys;
  for (const Point& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  return SectorSurface(xs, ys);
}

// Area of the triangle between the origin and two points at distance 1 that are this many degrees
// apart; it scales with each radius, so a point at distance 2 doubles it.
double HalfSine(double degrees) {
  return 0.5 * std::sin(degrees * std::numbers::pi / 180);
}

TEST(SectorSurface, AddsTheTrianglesBetweenFarthestPointsOfAdjacentSectors) {
  const struct {
    std::string name;
    std::vector<Point> points;
    double surface;
  } cases[] = {
      {"adjacent sectors at 0 and 4 degrees", {AtDegrees(0), AtDegrees(4)}, HalfSine(4)},
      {"points on the four half-axes", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, 0},
      {"every point in one sector", {AtDegrees(0.5), AtDegrees(1, 2), AtDegrees(2.5, 3)}, 0},
      {"the farthest point of a sector counts",
       {AtDegrees(0), AtDegrees(0, 2), AtDegrees(4)},
       2 * HalfSine(4)},
      {"the first of equally far points counts",
       {AtDegrees(0.5), AtDegrees(2.5), AtDegrees(4)},
       HalfSine(3.5)},
      {"across the full turn, sectors 119 and 0", {AtDegrees(358), AtDegrees(1)}, HalfSine(3)},
      {"no point", {}, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(SurfaceOf(c.points), c.surface, 1e-12) << c.name;
  EXPECT_NEAR(SurfaceOf({AtDegrees(0), AtDegrees(4)}), 0.0349, 5e-5);
}

TEST(SectorSurface, AnAngleRoundingUpToTheFullTurnFallsInTheLastSector) {
  // Just below the X axis the angle rounds to exactly 2 pi. In sector 119 the point
  // closes a triangle with its neighbour of sector 118; in sector 0 it would not.
  const Point justUnder{1, -1e-20};
  // 355.5 / 3 = 118.5 puts the first point in sector 118, and the triangle spans 360 - 355.5 = 4.5
  // degrees.
  EXPECT_NEAR(SurfaceOf({AtDegrees(355.5), justUnder}),
              0.5 * std::sin(4.5 * std::numbers::pi / 180), 1e-12);
}

TEST(SectorSurface, TakesOnlyThePointsBothListsHold) {
  // The third x has no y to go with it and must be ignored.
  const std::vector<double> xs{1, std::cos(4 * std::numbers::pi / 180), 5};
  const std::vector<double> ys{0, std::sin(4 * std::numbers::pi / 180)};
  EXPECT_NEAR(SectorSurface(xs, ys), HalfSine(4), 1e-12);
}

TEST(SectorSurface, PointsWithoutAPositionAreLeftOut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Point a = AtDegrees(0), b = AtDegrees(4);
  // The y of 1.0 beside the NaN must be dropped with it, so that the points before and after keep
  // their own coordinates and still form the 4 degree triangle.
  EXPECT_NEAR(SectorSurface(std::vector{a.x, nan, b.x}, std::vector{a.y, 1.0, b.y}), HalfSine(4),
              1e-12);
}

}  // namespace
}  // namespace vardbox
