/*
 * Keeps the zone borders of one foot as five handles inside a fixed frame. Reset must come first,
 * since it sets the frame that limits the handles and puts them on common lines. Drag and Release
 * test the point with Inside, then move it through Place, which keeps those lines common. Range
 * reads the zones off frame and handles, and Cells converts that range to sensor cells.
 */
#include "footprint/zone_layout.h"

#include <cmath>
#include <cstdlib>

namespace vard99::footprint {

namespace {

// A handle is caught this close to the pointer, and stops this far from its limits.
constexpr int kCatch = 4;
constexpr int kMargin = 5;

}  // namespace

int RoundEven(double value) {
  return static_cast<int>(std::nearbyint(value));
}

// For w 100 and h 200 the frame runs from (20, 10) to (80, 190), and the handle lines lie at y 70
// and 130. H1 and H2 stand at x 40 and 60 on the right foot, 35 and 50 on the left.
void ZoneLayout::Reset(int w, int h, bool rightFoot) {
  right_ = rightFoot;
  const ZonePoint f0{2 * w / 10, RoundEven(h / 20.0)};
  const ZonePoint f1{8 * w / 10, f0.y};
  const ZonePoint f2{f1.x, RoundEven(19.0 * h / 20.0)};
  frame_ = {f0, f1, f2, ZonePoint{f0.x, f2.y}};
  const int fw = f1.x - f0.x;
  const int fh = f2.y - f0.y;
  const int y1 = f0.y + fh / 3;
  const int y2 = f0.y + 2 * fh / 3;
  const int x1 = f0.x + (rightFoot ? fw / 3 : fw / 4);
  const int x2 = f0.x + (rightFoot ? 2 * fw / 3 : 2 * fw / 4);
  handles_ = {ZonePoint{x1, y1}, ZonePoint{x2, y1}, ZonePoint{x2, y2}, ZonePoint{f0.x + fw / 2, y2},
              ZonePoint{f0.x + 3 * fw / 4, y1}};
}

// An unknown zone gives an empty range.
ZoneRange ZoneLayout::Range(int zone) const {
  const ZonePoint &f0 = frame_[0], &f1 = frame_[1], &f2 = frame_[2];
  const ZonePoint &h1 = Handle(1), &h2 = Handle(2), &h3 = Handle(3), &h4 = Handle(4),
                  &h5 = Handle(5);
  switch (zone) {
    case 1:
      return {f0.x, h4.x, h4.y, f2.y};
    case 2:
      return {h4.x, f2.x, h4.y, f2.y};
    case 3:
      return {f0.x, h3.x, h1.y, h3.y};
    case 4:
      return {h2.x, f1.x, h2.y, h3.y};
    case 5:
      return {f0.x, h1.x, f0.y, h1.y};
    case 6:
      return {h1.x, h5.x, f0.y, h5.y};
    case 7:
      return {h5.x, f1.x, f0.y, h5.y};
    default:
      return {};
  }
}

ZoneCells ZoneLayout::Cells(int zone, float cellSize) const {
  if (cellSize <= 0) return {};
  const ZoneRange r = Range(zone);
  const auto cell = [cellSize](int pixel) {
    return static_cast<int>(std::trunc(pixel / cellSize));
  };
  // The range's end is exclusive, hence the - 1: pixels 70 to 130 with cells of 10 are cells 7 to
  // 12, returned as first 8, count 6.
  const int firstColumn = cell(r.x0), lastColumn = cell(r.x1) - 1;
  const int firstLine = cell(r.y0), lastLine = cell(r.y1) - 1;
  return {static_cast<uint16_t>(firstLine + 1), static_cast<uint16_t>(firstColumn + 1),
          static_cast<uint16_t>(lastLine - firstLine + 1),
          static_cast<uint16_t>(lastColumn - firstColumn + 1)};
}

int ZoneLayout::ShownNumber(int zone, bool rightFoot) {
  if (rightFoot) return zone;
  constexpr int kMirrored[] = {0, 2, 1, 4, 3, 7, 6, 5};
  return zone >= 1 && zone <= kZoneCount ? kMirrored[zone] : zone;
}

int ZoneLayout::HandleAt(int x, int y) const {
  for (int n = 1; n <= kHandleCount; ++n)
    if (std::abs(x - Handle(n).x) <= kCatch && std::abs(y - Handle(n).y) <= kCatch) return n;
  return 0;
}

bool ZoneLayout::Inside(int handle, int x, int y) const {
  const ZonePoint &f0 = frame_[0], &f1 = frame_[1], &f2 = frame_[2];
  // The defaults are H2's box; the other handles narrow or move it, so that H1 stays left of H5
  // and the upper line above the lower one.
  int left = f0.x, right = f1.x, top = f0.y, bottom = Handle(3).y;
  switch (handle) {
    case 1:
      right = Handle(5).x;
      break;
    case 2:
      break;
    case 3:
    case 4:
      top = Handle(1).y;
      bottom = f2.y;
      break;
    case 5:
      left = Handle(1).x;
      break;
    default:
      return false;
  }
  return x >= left + kMargin && x <= right - kMargin && y >= top + kMargin && y <= bottom - kMargin;
}

// H1, H2 and H5 share one y, H3 and H4 another, and H2 and H3 one x. A handle moved without its
// partners would leave gaps or overlaps between zones.
void ZoneLayout::Place(int handle, ZonePoint at) {
  auto& h = handles_;
  h[static_cast<size_t>(handle - 1)] = at;
  switch (handle) {
    case 1:
      h[1].y = h[4].y = at.y;
      break;
    case 2:
      h[2].x = at.x;
      h[0].y = h[4].y = at.y;
      break;
    case 3:
      h[1].x = at.x;
      h[3].y = at.y;
      break;
    case 4:
      h[2].y = at.y;
      break;
    case 5:
      h[0].y = h[1].y = at.y;
      break;
    default:
      break;
  }
}

bool ZoneLayout::Drag(int handle, int x, int y) {
  if (!Inside(handle, x, y)) return false;
  Place(handle, {x, y});
  return true;
}

bool ZoneLayout::Release(int handle, int x, int y, int stepX, int stepY) {
  // The limits apply to the raw point; the snap afterwards can carry it up to half a step further.
  // A step of 0 or less leaves that coordinate unsnapped.
  if (!Inside(handle, x, y)) return false;
  const auto snap = [](int v, int step) {
    return step > 0 ? RoundEven(double(v) / step) * step : v;
  };
  Place(handle, {snap(x, stepX), snap(y, stepY)});
  return true;
}

}  // namespace vard99::footprint
