// What the walkway pictures share: the 64 x 64 window around one step, the caption,
// and the centre paths drawn point after point.
#pragma once

#include <QColor>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drawing/overlay_painter.h"
#include "results/walkway_results.h"

namespace vardbox {

// A step view shows this many lines and columns around its step.
constexpr int kStepWindow = 64;

// The window's first walkway column: the step's first column when the step is wider
// than the window, else the column that centres the step; never negative.
int32_t StepWindowOffset(const TWalkTable& e, int step);

// The window image of `image` (a walkway picture of `columns` x `lines` bytes): the
// sensors of the step's lines in its columns and the two after them, 0 elsewhere.
std::vector<uint8_t> StepWindowImage(std::span<const uint8_t> image, int columns, int lines,
                                     const TWalkTable& e, int step);

// The contact class (0 to 6) of a cell at `percent` of the map's scale; -1 not drawn.
int ContactClass(int percent);

// The step a step view draws: a step not below the count is step 0.
int32_t ViewStep(const TDrResults& r, int32_t step);

// "G" for the maximum image, else the image number from 1; with the count "/" and it.
std::string WalkCaption(int32_t imageIndex, int32_t nbImages, bool withCount);
// The caption at (1, 1) in the text colour and, for a recorded image at a known rate,
// its time "%.0f ms" at the right edge of a picture `width` wide.
void DrawWalkCaption(TOverlayPainter& dc, int32_t imageIndex, int32_t nbImages,
                     int32_t frequence, int width);

// "label (320.0 mm)": a length under its caption.
std::string LabelledLength(const std::string& label, double mm);

// A line from (x1, y) to (x2, y) with an arrow head at each end and `text` above it.
void DimensionLine(TOverlayPainter& dc, int x1, int y, int x2, const std::string& text);

// A centre path: the first point a pixel, the next ones joined (with a tick across
// each when asked) or single pixels.
class TWalkPath {
 public:
  enum class Tick { None, Vertical, Horizontal };
  TWalkPath(TOverlayPainter& dc, QColor colour, bool joined, Tick tick)
      : dc_(dc), colour_(colour), joined_(joined), tick_(tick) {}
  void Add(TPixel p);
  // The last point added, none before the first.
  std::optional<TPixel> Last() const { return last_; }
  int Count() const { return count_; }

 private:
  TOverlayPainter& dc_;
  QColor colour_;
  bool joined_;
  Tick tick_;
  std::optional<TPixel> last_;
  int count_ = 0;
};

}  // namespace vardbox
