// The window of a step view and the small rules the walkway pictures share.
#include <algorithm>
#include <cstdio>

#include "drawing/walkway_drawing.h"
#include "settings/display_options.h"

namespace vardbox {

namespace {

// Upper bounds of the contact classes 0 to 5, in percent; above the last, class 6.
constexpr int kContactClassTops[] = {14, 30, 46, 62, 78, 94};
constexpr int kContactLowest = 3;  // at or below it a cell is not drawn
constexpr int kTickHalf = 3;
constexpr int kMsPerSecond = 1000;
// The time text ends about this many pixels a character from the right edge.
constexpr int kCharWidth = 8;

}  // namespace

// A step narrower than the window is centred, an odd spare column going to its right; a wider one
// starts at its own first column. A step 10 columns narrower than the window that starts at column
// 3 gives 3 - 5 = -2, which is raised to 0.
int32_t StepWindowOffset(const TWalkTable& e, int step) {
  const int a = e[kWalkFirstColumn + step];
  const int w = e[kWalkLastColumn + step] - a + 1;
  const int o = w > kStepWindow ? a : a - (kStepWindow - w) / 2;
  return std::max(o, 0);
}

std::vector<uint8_t> StepWindowImage(std::span<const uint8_t> image, int columns, int lines,
                                     const TWalkTable& e, int step) {
  std::vector<uint8_t> window(std::size_t{kStepWindow} * kStepWindow, 0);
  const int a = e[kWalkFirstColumn + step];
  if (a < 0 || e[kWalkFirstLine + step] < 0) return window;
  const int o = StepWindowOffset(e, step);
  const int w = e[kWalkLastColumn + step] - a + 1;
  const int firstColumn = std::max(a - o, 0);
  const int lastColumn = std::min(a - o + w + 1, kStepWindow - 1);
  const int lastLine = std::min({e[kWalkLastLine + step], kStepWindow - 1, lines - 1});
  // Lines keep their image position and only columns are shifted, so image lines from kStepWindow
  // on are cut off.
  for (int l = std::max(e[kWalkFirstLine + step], 0); l <= lastLine; ++l) {
    for (int c = firstColumn; c <= lastColumn && o + c < columns; ++c) {
      const std::size_t from = std::size_t(l) * columns + o + c;
      if (from < image.size()) window[std::size_t(l) * kStepWindow + c] = image[from];
    }
  }
  return window;
}

// For example 3 gives -1, 4 and 14 give 0, 15 gives 1 and 95 gives 6.
int ContactClass(int percent) {
  if (percent <= kContactLowest) return -1;
  int k = 0;
  for (int top : kContactClassTops) {
    if (percent <= top) return k;
    ++k;
  }
  return k;
}

int32_t ViewStep(const TDrResults& r, int32_t step) {
  return step >= r.StepCount || step < 0 ? 0 : step;
}

std::string WalkCaption(int32_t imageIndex, int32_t nbImages, bool withCount) {
  std::string text = imageIndex >= nbImages ? "G" : std::to_string(imageIndex + 1);
  if (withCount) text += "/" + std::to_string(nbImages);
  return text;
}

void DrawWalkCaption(TOverlayPainter& dc, int32_t imageIndex, int32_t nbImages,
                     int32_t frequence, int width) {
  dc.Text(1, 1, WalkCaption(imageIndex, nbImages, DisplayOptions.OptImageCount != 0));
  // Returning here also keeps a zero frequence out of the division below.
  if (frequence == 0 || imageIndex >= nbImages) return;
  char text[32];
  // The image itself is counted: index 4 at frequence 100 gives 5 * 1000 / 100, so "50 ms", whose
  // 5 characters start 40 pixels left of width.
  std::snprintf(text, sizeof text, "%.0f", double(imageIndex + 1) * kMsPerSecond / frequence);
  const std::string time = std::string(text) + " ms";
  dc.Text(width - kCharWidth * static_cast<int>(time.size()), 1, time);
}

void TWalkPath::Add(TPixel p) {
  // The first point gets no segment and no tick, only a pixel and the pen position a joined path
  // continues from.
  if (!last_) {
    dc_.MoveTo(p);
    dc_.Pixel(p.X, p.Y, colour_);
  } else if (joined_) {
    dc_.LineTo(p);
    if (tick_ == Tick::Vertical) dc_.Line(p.X, p.Y - kTickHalf, p.X, p.Y + kTickHalf);
    if (tick_ == Tick::Horizontal) dc_.Line(p.X - kTickHalf, p.Y, p.X + kTickHalf, p.Y);
    // Sets the pen on p again after a tick, so that the next segment starts there.
    dc_.MoveTo(p);
  } else {
    dc_.Pixel(p.X, p.Y, colour_);
  }
  last_ = p;
  ++count_;
}

}  // namespace vardbox
