// The letter's ruler: three markers whose left positions, in pixels, give the paragraph
// indents in points (a point is 4/3 of a pixel; the ruler starts 6 pixels left of the
// text, the right marker 2 pixels right of its edge, and the right indent keeps 12
// points clear of it).
#pragma once

class QTextBlockFormat;

namespace vard99 {

// The markers' positions as the settings keep them, and their bounds.
inline constexpr int kFirstIndDefault = 50;
inline constexpr int kLeftIndDefault = 50;
inline constexpr int kRightIndDefault = 650;
inline constexpr int kMarkerLeftmost = 2;
inline constexpr int kRightIndStoredMost = 675;  // a larger stored position is shown here
inline constexpr int kRightIndDraggedMost = 745;

// Points from a marker's left position and the drag offset d (half the marker's width
// while dragged, 0 before), truncated towards zero.
int FirstIndentPoints(int firstLeft, int d);
// Relative to the first-line indent the paragraph has now.
int LeftIndentPoints(int leftLeft, int d, int firstIndentNow);
int RightIndentPoints(int rulerWidth, int rightLeft, int d);

// The rich edit's paragraph indents in points (first line absolute, the other lines
// relative to it, right) as a Qt paragraph holds them, in pixels.
void SetParagraphIndents(QTextBlockFormat& format, int firstPoints, int leftPoints);
void SetParagraphRightIndent(QTextBlockFormat& format, int rightPoints);
// The first-line indent a Qt paragraph has, in points.
int FirstIndentOf(const QTextBlockFormat& format);
// The other lines' indent relative to the first line, in points.
int LeftIndentOf(const QTextBlockFormat& format);

}  // namespace vard99
