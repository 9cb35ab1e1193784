/*
 * Converts ruler marker positions in pixels to paragraph indents in points, and those indents to
 * and from Qt's margins. The left indent is relative to the first line, so the first-line indent
 * has to be known before it is worked out.
 */
#include "records/courrier_ruler.h"

#include <QTextBlockFormat>
#include <cmath>

namespace vard99 {

namespace {

constexpr double kPixelsPerPoint = 4.0 / 3.0;
constexpr int kRulerOffset = 6;
constexpr int kRightEdge = 2;
constexpr int kRightClearance = 12;

int Points(double pixels) {
  return static_cast<int>(std::trunc(pixels / kPixelsPerPoint));
}

}  // namespace

// A marker at 50 that is not being dragged gives 44 pixels, which is 33 points.
int FirstIndentPoints(int firstLeft, int d) {
  return Points(firstLeft + d - kRulerOffset);
}

int LeftIndentPoints(int leftLeft, int d, int firstIndentNow) {
  return Points(leftLeft + d - kRulerOffset) - firstIndentNow;
}

// With a ruler 700 wide and the marker at 650, 48 pixels give 36 points, less the clearance 24.
int RightIndentPoints(int rulerWidth, int rightLeft, int d) {
  return Points(rulerWidth + d - rightLeft - kRightEdge) - kRightClearance;
}

void SetParagraphIndents(QTextBlockFormat& format, int firstPoints, int leftPoints) {
  // Qt measures the first line from the left margin, which the other lines keep.
  format.setLeftMargin((firstPoints + leftPoints) * kPixelsPerPoint);
  // The sign is reversed: a positive left indent makes a hanging first line, which Qt holds as a
  // negative text indent.
  format.setTextIndent(-leftPoints * kPixelsPerPoint);
}

void SetParagraphRightIndent(QTextBlockFormat& format, int rightPoints) {
  format.setRightMargin(rightPoints * kPixelsPerPoint);
}

int FirstIndentOf(const QTextBlockFormat& format) {
  // Rounding rather than truncating gives back the whole points that were set, despite the
  // fractions in the pixel values.
  return static_cast<int>(std::lround((format.leftMargin() + format.textIndent()) / kPixelsPerPoint));
}

}  // namespace vard99

namespace vard99 {

int LeftIndentOf(const QTextBlockFormat& format) {
  return static_cast<int>(std::lround(-format.textIndent() / kPixelsPerPoint));
}

}  // namespace vard99
