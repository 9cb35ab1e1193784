/*
 * Scales a sensor position to picture pixels and compares such a pixel with a rectangle, edges
 * counting as inside.
 */
#include "numeric/live_trace_geometry.h"

#include <cmath>

namespace vardbox {

namespace {
uint16_t Pixel(float value) {
  // The step through int64_t makes a negative value wrap in a defined way: -1 becomes 65535.
  return static_cast<uint16_t>(static_cast<int64_t>(std::nearbyint(value)));
}
}  // namespace

TTracePoint TracePoint(float column, float line, int width, int height, int columns, int lines) {
  const float cx = static_cast<float>(width) / static_cast<float>(columns);
  const float cy = static_cast<float>(height) / static_cast<float>(lines);
  // Half a cell moves the point from the cell's corner to its middle: with cells 10 pixels wide,
  // column 2 gives 25.
  return {Pixel(column * cx + cx / 2), Pixel(line * cy + cy / 2)};
}

TWarning WarningFor(const TTracePoint& point, const TWarnRect& rect) {
  if (point.X < rect.Left) return TWarning::Left;
  if (point.X > rect.Right) return TWarning::Right;
  if (point.Y < rect.Top) return TWarning::Up;
  if (point.Y > rect.Bottom) return TWarning::Down;
  return TWarning::None;
}

}  // namespace vardbox
