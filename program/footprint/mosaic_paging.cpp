/*
 * Works out which images a square grid of thumbnails shows, and turns points into image numbers
 * and back. Opening makes a Range, and the zoom and paging functions change it in place, returning
 * false when there is nowhere to go. Image numbers count from 1 and fill the grid row by row. The
 * phase marks are separate from the Range: MarkPhase fills them click by click, and PhaseTextsOf
 * formats them.
 */
#include "footprint/mosaic_paging.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vard99::mosaic {

namespace {

int Side(int first, int last) {
  return static_cast<int>(std::sqrt(static_cast<double>(std::max(0, last - first)))) + 1;
}

std::string Percent(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%3.1f", value);
  return text;
}

// In the default rounding mode nearbyint takes halves to the even neighbour, so 12.5 becomes "12".
std::string Milliseconds(double value) {
  return std::to_string(static_cast<long long>(std::nearbyint(value)));
}

}  // namespace

Range Opening(int count) {
  Range range;
  range.first = 1;
  range.last = std::min(std::max(count, 1), kMostAtOpening);
  range.n = Side(range.first, range.last);
  range.zoomInEnabled = true;
  range.zoomOutEnabled = false;
  return range;
}

bool ZoomIn(Range& range) {
  if (range.n <= 2) {
    range.zoomInEnabled = false;
    return false;
  }
  --range.n;
  // The first image stays in place and the page is cut at its end: first 5 with n now 3 shows
  // 5..13.
  range.last = range.first + range.n * range.n - 1;
  range.zoomOutEnabled = true;
  if (range.n == 2) range.zoomInEnabled = false;
  return true;
}

bool ZoomOut(Range& range, int count) {
  if (range.n * range.n >= count) return false;
  ++range.n;
  range.zoomInEnabled = true;
  const int cells = range.n * range.n;
  if (range.first + cells - 1 < count) {
    range.last = range.first + cells - 1;
  } else {
    // The larger page would run past the end, so it is anchored at the last image and grows
    // backwards: with 50 images, first 30 and n now 6, it shows 15..50.
    range.last = count;
    if (count - cells < 0) {
      range.first = 1;
      range.zoomOutEnabled = false;
    } else {
      range.first = count - cells + 1;
    }
  }
  return true;
}

bool GoPrev(Range& range) {
  if (range.first < 2) return false;
  const int cells = range.n * range.n;
  // Too few images lie before this page for a full step back, so the page starts at 1 and last
  // shrinks to one page if it was beyond that.
  if (range.first - cells < 0) {
    range.first = 1;
    if (cells < range.last) range.last = cells;
  } else {
    // Moving by one less than a page keeps one image in common: 20..28 on a 3 x 3 grid becomes
    // 12..20.
    range.first -= cells - 1;
    range.last -= cells - 1;
  }
  return true;
}

bool GoNext(Range& range, int count) {
  if (range.last >= count) return false;
  const int cells = range.n * range.n;
  range.last = std::min(count, range.last + cells - 1);
  // Counting back from last keeps the final page full: with 30 images, 20..28 on 3 x 3 becomes
  // 22..30.
  range.first = range.last - cells + 1;
  return true;
}

int ImageAt(int x, int y, int width, int height, const Range& range) {
  if (range.n <= 0) return 1;
  const int cellWidth = std::max(1, width / range.n);
  const int cellHeight = std::max(1, height / range.n);
  return std::max(1, x / cellWidth + range.first + (y / cellHeight) * range.n);
}

Cell CellOf(int image, int width, int height, const Range& range) {
  const int n = std::max(1, range.n);
  const int cellWidth = std::max(1, width / n);
  const int cellHeight = std::max(1, height / n);
  // The zero-based place in the grid, the reverse of ImageAt: image 8 with first 1 and n 3 gives k
  // = 7, so column 1, row 2.
  const int k = image - range.first;
  return {(k % n) * cellWidth, (k / n) * cellHeight, cellWidth, cellHeight};
}

bool MarkPhase(Marks& marks, int image, int count) {
  if (marks[3] > 0 || image <= 1) return false;
  marks[0] = 1;
  if (marks[1] <= 0) {
    marks[1] = image;
  } else if (marks[2] <= 0) {
    marks[2] = image;
    // The second click completes the set, and the sort then allows clicks in either order: 40 then
    // 20 of 90 images ends as 1, 20, 40, 90.
    marks[3] = count;
  }
  // The set marks in ascending order, the unset ones after them.
  std::stable_sort(marks.begin(), marks.end(), [](int32_t a, int32_t b) {
    if (a > 0 && b > 0) return a < b;
    // Two unset marks compare as equal, which keeps this a valid strict ordering for the sort.
    return a > 0 && b <= 0;
  });
  return true;
}

PhaseTexts PhaseTextsOf(const Marks& marks, double periodMs, int count) {
  PhaseTexts texts;
  if (count == 0) return texts;
  for (std::size_t k = 0; k < 4; ++k) {
    if (marks[k] <= 0) continue;
    texts.time[k] = Milliseconds(marks[k] * periodMs);
    texts.percent[k] = Percent(static_cast<double>(marks[k]) / count * 100);
  }
  for (std::size_t k = 0; k < 3; ++k) {
    // A phase needs both of its marks, so a single unset mark blanks the phases on either side of
    // it.
    if (marks[k] < 1 || marks[k + 1] < 1) continue;
    const int difference = marks[k + 1] - marks[k];
    texts.phaseTime[k] = Milliseconds(difference * periodMs);
    texts.phasePercent[k] = Percent(static_cast<double>(difference) / count * 100);
  }
  return texts;
}

}  // namespace vard99::mosaic
