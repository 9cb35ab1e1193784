// The geometry of the twelve-zone page's markers: lines through two cells, the derived
// rows and rays, the places the mouse can take hold of, and the editing by the mouse as
// the clinician moves them. Cells are 1-based; pixels come from the cell size.
#pragma once

#include "shell/zone_axes.h"

namespace vard99::footprint {

struct TLine {
  float slope = 0, intercept = 0;
};
struct TCell {
  int x = 0, y = 0;
  bool operator==(const TCell&) const = default;
};

// A vertical pair of points gets a steep slope rather than a division by zero.
TLine LineThroughPoints(int x1, int y1, int x2, int y2);
// The marker's slope and intercept from its two points.
void SetLine(TAxis& axis);
// Where two lines meet, in whole cells; parallel lines meet at x = 1.
TCell RayIntersection(const TLine& first, const TLine& second);
// The column of a line at a row: where the axes and rays are drawn.
int ColumnAtRow(const TAxis& axis, int row);

// The square around a point that the mouse can take: centred on the point's cell.
TPixelRect HandleSquare(int x, int y, float cellWidth, float cellHeight);
// The band around a row marker (4 or 5) that the mouse can take.
TPixelRect RowHitRect(const TAxis& axis, float cellWidth);

// Mode 0 and 2: the rows 6 and 7 between markers 4 and 3; mode 0 and 1: the rays 8 and 9
// from between the axes' first points to the axes' meeting point.
void ComputeDerivedMarkers(TAxisSet& markers, int mode);

// The angle in degrees of the foot's axis (marker 8), negative when it leans the other way.
double FootAxisAngle(TAxisSet& markers);

// Editing with the mouse, at the pixel (x, y); cell = the pixel over the cell size, rounded.
struct TCellSize {
  float width = 1, height = 1;
  TCell CellAt(int x, int y) const;
};
void MarkersMouseDown(TAxisSet& markers, int x, int y, const TCellSize& cell);
// A click selects the row marker under the point of the mouse-down.
void MarkersClick(TAxisSet& markers, int downX, int downY);
// Moving: true when a marker moved (the picture is repainted); `overHandle` tells,
// without a marker in hand, whether the mouse is over something it can take.
bool MarkersMouseMove(TAxisSet& markers, int x, int y, const TCellSize& cell, bool* overHandle);
// The release: the recompute mode it asks (1 the rays, 2 the rows), 0 none.
int MarkersMouseUp(TAxisSet& markers, int x, int y, const TCellSize& cell);

}  // namespace vard99::footprint
