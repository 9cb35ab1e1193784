/*
 * Computes where the twelve-zone markers lie and edits them with the mouse. A press sets a
 * marker's dragMode, moves change its cells, and the release returns the mode to hand to
 * ComputeDerivedMarkers, which brings the dependent rows and rays up to date. The state between
 * these events lives in the TAxisSet: active, and each marker's selected, dragMode and hit. Slopes
 * and intercepts are derived from the points, so they need SetLine again after a point has moved.
 */
#include "footprint/twelve_zone_markers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vard99::footprint {

namespace {

// A vertical line's run, so that its slope stays finite.
constexpr float kVerticalRun = 0.001f;
// Half the side of a handle, and what a row's band loses on every side.
constexpr int kHandleHalf = 6;

// Cuts toward zero: 5.9 gives 5 and -0.5 gives 0.
int Trunc(double value) {
  return static_cast<int>(std::trunc(value));
}

}  // namespace

// Points (3, 2) and (3, 12) give a slope of about 10 / 0.001 = 10000 and an intercept near -29998.
TLine LineThroughPoints(int x1, int y1, int x2, int y2) {
  TLine line;
  const float rise = static_cast<float>(y2 - y1);
  line.slope = x2 == x1 ? rise / kVerticalRun : rise / static_cast<float>(x2 - x1);
  line.intercept = static_cast<float>(y1) - static_cast<float>(x1) * line.slope;
  return line;
}

void SetLine(TAxis& axis) {
  const TLine line = LineThroughPoints(axis.x1, axis.y1, axis.x2, axis.y2);
  axis.slope = line.slope;
  axis.intercept = line.intercept;
}

// The row is read on the second line at the column already truncated. Slopes 1 and -1 with
// intercepts 0 and 9 meet at 4.5, so x is 4 and y is -4 + 9 = 5.
TCell RayIntersection(const TLine& first, const TLine& second) {
  TCell at;
  at.x = first.slope != second.slope
             ? Trunc((first.intercept - second.intercept) / (second.slope - first.slope))
             : 1;
  at.y = Trunc(static_cast<float>(at.x) * second.slope + second.intercept);
  return at;
}

// Needs a slope other than 0, computed from the axis's present points.
int ColumnAtRow(const TAxis& axis, int row) {
  return Trunc((static_cast<float>(row) - axis.intercept) / axis.slope);
}

// Half a cell is taken off because cells count from 1: with 10-pixel cells, column 3 is centred on
// 30 - 5 = 25 and the square runs from 19 to 31.
TPixelRect HandleSquare(int x, int y, float cellWidth, float cellHeight) {
  const int cx = Trunc(static_cast<float>(x) * cellWidth) -
                 static_cast<int>(std::nearbyint(cellWidth * 0.5f));
  const int cy = Trunc(static_cast<float>(y) * cellHeight) -
                 static_cast<int>(std::nearbyint(cellHeight * 0.5f));
  return {cx - kHandleHalf, cy - kHandleHalf, cx + kHandleHalf, cy + kHandleHalf};
}

// Columns 2 to 20 on row 5 with 10-pixel cells give a band from 26 to 194 across and 46 to 54
// down. The order of the two columns does not matter.
TPixelRect RowHitRect(const TAxis& axis, float cellWidth) {
  const auto px = [cellWidth](int cells) { return Trunc(static_cast<float>(cells) * cellWidth); };
  return {px(std::min(axis.x1, axis.x2)) + kHandleHalf, px(axis.y1 - 1) + kHandleHalf,
          px(std::max(axis.x1, axis.x2)) - kHandleHalf, px(axis.y2 + 1) - kHandleHalf};
}

void ComputeDerivedMarkers(TAxisSet& m, int mode) {
  if (mode == 0 || mode == 2) {
    const double y4 = m(4).y1, y3 = m(3).y1;
    // Markers 4 and 3 on rows 10 and 40 put the derived rows at 20 and 30.
    const int rows[] = {Trunc(y4 + (y3 - y4) / 3), Trunc(y4 + (y3 - y4) / 3 * 2)};
    for (int i = 0; i < 2; ++i) {
      TAxis& row = m(6 + i);
      row.x1 = m(3).x1;
      row.x2 = m(3).x2;
      row.y1 = row.y2 = rows[i];
    }
  }
  if (mode == 0 || mode == 1) {
    // Dragging changes only the points, so both lines are refreshed before their meeting point is
    // computed.
    SetLine(m(1));
    SetLine(m(2));
    const TCell meet =
        RayIntersection({m(1).slope, m(1).intercept}, {m(2).slope, m(2).intercept});
    const double u = m(1).x1, v = m(2).x1;
    // With first columns u = 40 and v = 10, the rays start at 30 and 20.
    const int starts[] = {Trunc(v + (u - v) / 3 * 2), Trunc(v + (u - v) / 3)};
    for (int i = 0; i < 2; ++i) {
      TAxis& ray = m(8 + i);
      ray.x1 = starts[i];
      ray.y1 = m(1).y1;
      ray.x2 = meet.x;
      ray.y2 = meet.y;
    }
  }
}

// Measures the lean from the vertical, using the row where the line crosses column 0. From (20,
// 10) to (10, 30) the slope is -2 and that row is 50, so atan(10 / 20) gives -26.6 degrees. It
// also refreshes marker 8's slope and intercept.
double FootAxisAngle(TAxisSet& markers) {
  TAxis& axis = markers(8);
  SetLine(axis);
  const int y0 = Trunc(axis.intercept);
  if (y0 == axis.y2) return 0;
  const double angle =
      std::atan(std::abs(static_cast<double>(axis.x2)) / std::abs(axis.y2 - y0)) * 180.0 /
      std::numbers::pi;
  return axis.slope < 0 ? -angle : angle;
}

TCell TCellSize::CellAt(int x, int y) const {
  return {static_cast<int>(std::nearbyint(static_cast<float>(x) / width)),
          static_cast<int>(std::nearbyint(static_cast<float>(y) / height))};
}

// A row can be dragged only if it is already active and selected; otherwise the press looks for a
// point to take. If both points of a marker are under the mouse, the second one wins.
void MarkersMouseDown(TAxisSet& m, int x, int y, const TCellSize& cell) {
  if (m.active != 0) {
    TAxis& a = m(m.active);
    if (a.selected && a.hit.Contains(x, y)) {
      a.dragMode = 1;
      return;
    }
  }
  m.active = 0;
  for (TAxis& a : m.axes) {
    if (!a.pointsDraggable) continue;
    // The marker taken by one of its points is the one the next move carries.
    a.selected = false;
    if (HandleSquare(a.x1, a.y1, cell.width, cell.height).Contains(x, y)) {
      a.dragMode = 2;
      a.selected = true;
    }
    if (HandleSquare(a.x2, a.y2, cell.width, cell.height).Contains(x, y)) {
      a.dragMode = 3;
      a.selected = true;
    }
  }
}

// Where bands overlap, the lowest-numbered row is taken.
void MarkersClick(TAxisSet& m, int downX, int downY) {
  for (TAxis& a : m.axes) a.selected = false;
  for (int n = 1; n <= TAxisSet::kCount; ++n) {
    TAxis& a = m(n);
    if (a.movesVertically && a.hit.Contains(downX, downY)) {
      m.active = n;
      a.selected = true;
      return;
    }
  }
}

bool MarkersMouseMove(TAxisSet& m, int x, int y, const TCellSize& cell, bool* overHandle) {
  // The press on a point only marks it selected; here it becomes active, the lowest number first.
  for (int n = 1; n <= TAxisSet::kCount; ++n)
    if (m(n).selected) {
      m.active = n;
      break;
    }
  if (overHandle != nullptr) *overHandle = false;
  if (m.active == 0) {
    for (const TAxis& a : m.axes) {
      const bool over =
          (a.movesVertically && a.hit.Contains(x, y)) ||
          (a.pointsDraggable &&
           (HandleSquare(a.x1, a.y1, cell.width, cell.height).Contains(x, y) ||
            HandleSquare(a.x2, a.y2, cell.width, cell.height).Contains(x, y)));
      if (over && overHandle != nullptr) *overHandle = true;
    }
    return false;
  }
  TAxis& a = m(m.active);
  const TCell at = cell.CellAt(x, y);
  switch (a.dragMode) {
    case 1:
      a.y1 = a.y2 = at.y;
      // The band follows the row, or the next press would be tested against its old place.
      a.hit = RowHitRect(a, cell.width);
      return true;
    case 2:
      a.x1 = at.x;
      a.y1 = at.y;
      return true;
    case 3:
      a.x2 = at.x;
      a.y2 = at.y;
      return true;
    default:
      return false;
  }
}

// Applies the last position and ends the drag. The marker stays selected, so the next move makes
// it active again, but with dragMode 0 it is not carried along.
int MarkersMouseUp(TAxisSet& m, int x, int y, const TCellSize& cell) {
  if (m.active == 0) return 0;
  TAxis& a = m(m.active);
  const TCell at = cell.CellAt(x, y);
  int mode = 0;
  switch (a.dragMode) {
    case 1:
      a.y1 = a.y2 = at.y;
      a.hit = RowHitRect(a, cell.width);
      mode = 2;
      break;
    case 2:
      a.x1 = at.x;
      a.y1 = at.y;
      mode = 1;
      break;
    case 3:
      a.x2 = at.x;
      a.y2 = at.y;
      mode = 1;
      break;
    default:
      break;
  }
  a.dragMode = 0;
  m.active = 0;
  return mode;
}

}  // namespace vard99::footprint
