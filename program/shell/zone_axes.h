// The nine lines that cut a foot into twelve zones on the sequence page: the two foot
// axes, three rows across the foot, two rows between them and two rays to the axes'
// meeting point. One set for the program, so that the clinician's moves survive page
// changes and the frame shows the same. Sensor cells, 1-based; no GUI types.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vard99 {

// A rectangle in pixels, right and bottom edges outside it.
struct TPixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct TAxis {
  int32_t x1 = 10, y1 = 10, x2 = 20, y2 = 20;
  bool movesVertically = false;  // the rows across the foot (markers 4 and 5)
  bool pointsDraggable = false;  // the foot axes (markers 1 and 2)
  float slope = 0, intercept = 0;
  std::string text;
  uint32_t colour = 0x0000FFFF;  // yellow, 0x00BBGGRR
  bool selected = false;
  // 0 none, 1 the whole line up or down, 2 its first point, 3 its second point.
  int dragMode = 0;
  TPixelRect hit;
};

struct TAxisSet {
  static constexpr int kCount = 9;
  TAxisSet() {
    for (int n : {1, 2}) (*this)(n).pointsDraggable = true;
    for (int n : {4, 5}) (*this)(n).movesVertically = true;
  }
  // Marker n, 1 to 9.
  TAxis& operator()(int n) { return axes[static_cast<size_t>(n - 1)]; }
  const TAxis& operator()(int n) const { return axes[static_cast<size_t>(n - 1)]; }

  std::array<TAxis, kCount> axes;
  int active = 0;  // the marker being moved, 0 none
};

// The program's one set of markers.
TAxisSet& ZoneAxes();

}  // namespace vard99
