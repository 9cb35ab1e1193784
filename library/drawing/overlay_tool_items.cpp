// The measuring-tool items over the picture: lines, angles, ellipses, zones with their
// text blocks and marks, placed from their sensor positions at the current cell size.
#include <string>
#include <vector>

#include "acquisition/measure_items.h"
#include "drawing/overlay_layer.h"

namespace vardbox {

namespace {

// A zone writes at most this many lines of its text, this many pixels apart.
constexpr std::size_t kZoneTextLines = 4;
constexpr int kZoneLineStep = 13;

// The lines of a text, whatever its line ends.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

void DrawToolItems(TOverlayLayer& layer, const TMesures& tools) {
  TOverlayPainter& dc = layer.Dc;
  const TOverlayScale& s = layer.Scale;
  dc.SelectPen(OverlayEntry(kEntryAxes));
  dc.SetTextColor(OverlayEntry(kEntryText));
  for (const TMesureItem& item : tools) {
    const TPixel p1 = EdgeMap(s, item.X1, item.Y1);
    const TPixel p2 = EdgeMap(s, item.X2, item.Y2);
    const TPixel p3 = EdgeMap(s, item.X3, item.Y3);
    if (item.Kind != kToolMark) dc.SetRightAligned(item.Tag == kAlignRight);
    switch (item.Kind) {
      case kToolAngle:
        dc.Text(p2.X, p2.Y, item.Text);
        dc.MoveTo(p1);
        dc.LineTo(p2);
        dc.LineTo(p3);
        break;
      case kToolSurface:
        dc.Text(p1.X, p1.Y, item.Text);
        dc.SelectNoBrush();
        dc.Ellipse(p1.X, p1.Y, p2.X, p2.Y);
        break;
      case kToolMark:
        if (item.Icon != nullptr)
          dc.Icon(EdgeMap(s, item.X1, item.Y1, kIconCornerOffset), *item.Icon);
        break;
      case kToolZone: {
        // A text of fewer lines writes the lines it has.
        const std::vector<std::string> lines = TextLines(item.Text);
        const int x = item.Tag == kAlignRight ? p2.X : p1.X;
        for (std::size_t i = 0; i < lines.size() && i < kZoneTextLines; ++i)
          dc.Text(x, p2.Y + static_cast<int>(i) * kZoneLineStep, lines[i]);
        dc.SelectNoBrush();
        dc.Rectangle(p1.X, p1.Y, p2.X, p2.Y);
        break;
      }
      default:  // length, comment, pressure and any other kind
        dc.Text(p1.X, p1.Y, item.Text);
        dc.Line(p1.X, p1.Y, p2.X, p2.Y);
        break;
    }
  }
  // The texts drawn after the items start at their points again.
  dc.SetRightAligned(false);
}

}  // namespace vardbox
