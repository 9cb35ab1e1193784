// Where a centre of pressure lands in the live trace picture, and which side of the
// warning rectangle it lies on.
#pragma once

#include <cstdint>

namespace vardbox {

struct TTracePoint {
  uint16_t X = 0;
  uint16_t Y = 0;
};

// The middle of the sensor cell at (column, line) in a picture of width x height for a
// plate of `columns` x `lines` sensors (both above 0), rounded and taken as 16 bits
// unsigned.
TTracePoint TracePoint(float column, float line, int width, int height, int columns, int lines);

// The warning rectangle as drawn: its edges are not reordered, so one drawn from
// bottom-right to top-left has left > right.
struct TWarnRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

enum class TWarning { None, Left, Right, Up, Down };

// The first side that holds, in this order: left of, right of, above, below.
TWarning WarningFor(const TTracePoint& point, const TWarnRect& rect);

}  // namespace vardbox
