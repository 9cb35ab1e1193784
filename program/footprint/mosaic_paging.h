// The image mosaic's arithmetic, without widgets: the grid of thumbnails over a range of
// images, its zoom and paging, the image under a point, and the gait-phase marks.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vard99::mosaic {

// The images first..last shown on an n x n grid, and which zoom buttons may be used.
struct Range {
  int first = 1;
  int last = 1;
  int n = 1;
  bool zoomInEnabled = true;
  bool zoomOutEnabled = false;
};

inline constexpr int kMostAtOpening = 100;

// The opening range of a measurement of `count` images: its first hundred at most, on
// the smallest grid that holds them.
Range Opening(int count);

// One more row and column fewer: false (and zoom in disabled) at 2 x 2.
bool ZoomIn(Range& range);
// One more row and column, while the grid does not hold every image.
bool ZoomOut(Range& range, int count);
// The previous page, the old first image staying as the new last.
bool GoPrev(Range& range);
// The next page, up to the last image.
bool GoNext(Range& range, int count);

// The image under point (x, y) of a grid `width` x `height` pixels: at least 1.
int ImageAt(int x, int y, int width, int height, const Range& range);

// The cell rectangle of image `image` of the range in a `width` x `height` grid.
struct Cell {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};
Cell CellOf(int image, int width, int height, const Range& range);

// The gait-phase marks T1..T4 of one foot; 0 or less is unset.
using Marks = std::array<int32_t, 4>;

// A click on `image` of a measurement of `count` images: T1 the first image, then T2,
// then T3 with T4 the last image; the marks sorted. False (nothing changed) once T4 is
// set or for an image of 1 or less.
bool MarkPhase(Marks& marks, int image, int count);

// The texts of the phase panel: times (ms) and percentages of the four marks, and the
// three phases between them; empty where a mark is unset.
struct PhaseTexts {
  std::array<std::string, 4> time, percent;
  std::array<std::string, 3> phaseTime, phasePercent;
};
PhaseTexts PhaseTextsOf(const Marks& marks, double periodMs, int count);

}  // namespace vard99::mosaic
