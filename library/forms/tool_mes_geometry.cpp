/*
 * Turns clicked pixels into sensor positions, cells, lengths, angles, surfaces and result texts,
 * with no state kept between calls. Positions in sensor units are measured from the picture's
 * corner, while snapping and cell numbers count from the window's origin. The functions taking a
 * grid divide by its sizes, so callers check CanPlace first.
 */
#include "forms/tool_mes_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace vardbox {

namespace {

// Below this cosine the sides stand at a right angle.
constexpr double kRightAngleCosine = 0.00001;

// Halves go to the even neighbour in the default rounding mode: 12.5 gives 12 and 13.5 gives 14.
int32_t Nearest(double v) {
  return static_cast<int32_t>(std::nearbyint(v));
}

}  // namespace

double PixToMMx(const TToolGrid& g, int32_t x) {
  return static_cast<double>(x - g.Left) * g.Columns / g.ViewWidth;
}

double PixToMMy(const TToolGrid& g, int32_t y) {
  return static_cast<double>(y - g.Top) * g.Lines / g.ViewHeight;
}

// With cells of 6.25 pixels, 10 is 1.6 cells, rounds to 2 cells, then 12.5 pixels become 12.
TToolPoint AlignOnSensor(const TToolGrid& g, TToolPoint p) {
  const float a = static_cast<float>(g.ViewWidth) / g.Columns;
  const float b = static_cast<float>(g.ViewHeight) / g.Lines;
  return {Nearest(a * Nearest(p.X / a)), Nearest(b * Nearest(p.Y / b))};
}

// Pixel 12 over 6.25 is 1.92, so 2 and column 3. The far edge counts too: 300 pixels over 48
// columns give 49.
int32_t PixToColumn(const TToolGrid& g, int32_t x) {
  return Nearest(x / (static_cast<double>(g.ViewWidth) / g.Columns)) + 1;
}

int32_t PixToLine(const TToolGrid& g, int32_t y) {
  return Nearest(y / (static_cast<double>(g.ViewHeight) / g.Lines)) + 1;
}

// The corners may come in any order. For x of 50 and 25 the columns are 9 and 5: first 5, count 4.
// Corners on the same grid line give a count of 0.
TZoneCells ZoneCells(const TToolGrid& g, TToolPoint a, TToolPoint b) {
  TZoneCells z;
  z.FirstColumn = PixToColumn(g, std::min(a.X, b.X));
  z.FirstLine = PixToLine(g, std::min(a.Y, b.Y));
  z.ColumnCount = std::abs(PixToColumn(g, b.X) - PixToColumn(g, a.X));
  z.LineCount = std::abs(PixToLine(g, b.Y) - PixToLine(g, a.Y));
  return z;
}

double ToolLength(double x1, double y1, double x2, double y2, double pitchX,
                  double lengthFactor) {
  const double d = std::hypot(x1 - x2, y1 - y2);
  // Ten columns at pitch 5 with factor 1 give 10 * 5 * 0.1 = 5.
  return d * lengthFactor * pitchX * 0.1;
}

std::optional<double> ToolAngle(TToolPoint a, TToolPoint vertex, TToolPoint b) {
  const double ax = a.X - vertex.X, ay = a.Y - vertex.Y;
  const double bx = b.X - vertex.X, by = b.Y - vertex.Y;
  const double p = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
  if (p == 0) return std::nullopt;
  // Rounding can carry a straight angle's cosine past 1; the cosine's own angle keeps
  // 0 and 180 degrees right where the tangent gave -0 or nothing.
  const double c = std::clamp((ax * bx + ay * by) / p, -1.0, 1.0);
  if (std::abs(c) <= kRightAngleCosine) return 90.0;
  return std::acos(c) * 180 / std::numbers::pi;
}

double ToolSurface(double x1, double y1, double x2, double y2, double pitchX, double pitchY,
                   double surfaceFactor) {
  // Half axes multiplied by pi: 10 by 6 sensors at pitch 5 give pi * 5 * 3 * 25 * 0.01 = 11.78.
  return std::numbers::pi * std::abs(x1 - x2) / 2 * std::abs(y1 - y2) / 2 * surfaceFactor *
         pitchX * pitchY * 0.01;
}

// The format must take exactly one double. Text beyond 63 characters is cut.
std::string FormatNumber(const std::string& format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format.c_str(), value);
  return text;
}

// Without a computed zone the block keeps its labels and units but shows no numbers.
std::string ZoneText(const TZoneValues& v, const TZoneLabels& l) {
  if (!v.Computed) {
    return l.Surf + "  " + l.SurfaceUnit + "\r" + l.PMax + "  " + l.PressureUnit + "\r" +
           l.Temps + "  ms\r  ";
  }
  // Only the first line break is CR LF, as the block has always been written.
  return l.Surf + " " + FormatNumber(l.SurfaceFormat, v.Surface) + " " + l.SurfaceUnit +
         "\r\n" + l.PMax + " " + FormatNumber(l.PressureFormat, v.Peak) + " " +
         l.PressureUnit + "\r" + l.Temps + " " + FormatNumber("%5.0f", v.TimeMs) + " ms\r ";
}

std::string ZoneLine(double x2, double y2, double x1, double y1) {
  return "Zone/(" + std::to_string(Nearest(x2)) + "/" + std::to_string(Nearest(y2)) + "),(" +
         std::to_string(Nearest(x1)) + "/" + std::to_string(Nearest(y1)) + ")";
}

}  // namespace vardbox
