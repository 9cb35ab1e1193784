// The fixed lines of the overlay: axes, the height line, the angle guides of the
// acquisition screen and the marks of the last loaded line of each foot.
#include <string>

#include "drawing/overlay_layer.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

// The height line is drawn only away from the middle (and from 0), except when coupled.
constexpr float kMiddleHeight = 0.5f;
// The height label stands this many pixels above its line, this far from the left edge.
constexpr int kHeightLabelRise = 12;
constexpr int kHeightLabelLeft = 5;
// The frame of axis style 3: the system's light grey.
const QColor kLightGrey(192, 192, 192);

// The angle guides: lines from these depths (in lines) climbing 15 degrees either side.
constexpr int kGuideDepths[] = {20, 30, 40, 50, 60, 70, 80};
constexpr float kTan15 = 0.26794919f;

// Marks of the last loaded lines of a single image: equal lines green, else red.
constexpr int kSingleImageMarkWidth = 2;
const QColor kLinesEqual(0, 128, 0);
const QColor kLinesDiffer(255, 0, 0);
constexpr int kDigitRows = 10;

}  // namespace

void DrawAxes(TOverlayLayer& layer, uint8_t axisStyle) {
  TOverlayPainter& dc = layer.Dc;
  const int w = layer.W, h = layer.H;
  const QColor axes = OverlayEntry(kEntryAxes);
  switch (axisStyle) {
    case 1: {
      const TAcqui& a = layer.Acq;
      const bool coupled = a.TypeAcq == TAcqType::Coupled;
      if (!coupled) {
        dc.SelectPen(axes, 1, Qt::DotLine);
        dc.Line(w / 2, 0, w / 2, h);
        dc.Line(0, h / 2, w, h / 2);
      }
      dc.SelectPen(axes);
      if ((a.LineHeight != kMiddleHeight && a.LineHeight != 0) || coupled) {
        const int y =
            RoundPixel((static_cast<double>(h) * a.LineHeight - a.ViewOffsetY) * a.ViewZoom);
        dc.Line(0, y, w, y);
        dc.Text(kHeightLabelLeft, y - kHeightLabelRise,
                std::to_string(RoundPixel(static_cast<double>(a.LineHeight) * 100)));
      }
      break;
    }
    case 2:
      dc.Line(0, 0, 0, h);
      break;
    case 3:
      dc.FrameRect(0, 0, w - 1, h - 1, kLightGrey);
      break;
    case 4:
      dc.SelectPen(axes, 1, Qt::DotLine);
      dc.Line(w / 2, 0, w / 2, h);
      break;
    case 5:
      dc.Line(0, 0, 0, h);
      dc.Line(0, 0, w, 0);
      break;
    default:
      break;
  }
}

void DrawAngleGuides(TOverlayLayer& layer) {
  TOverlayPainter& dc = layer.Dc;
  const TOverlayScale& s = layer.Scale;
  dc.SelectPen(OverlayEntry(kEntryPositioning));
  const int x = RoundPixel(static_cast<double>(layer.Acq.Plate.NbCapX / 2) * s.CellWidth);
  for (int depth : kGuideDepths) {
    const int y = RoundPixel(depth * static_cast<double>(s.CellHeight));
    const int d = RoundPixel(y * static_cast<double>(kTan15));
    dc.Line(x, y, x + d, 0);
    dc.Line(x, y, x - d, 0);
  }
}

void DrawLastLineMarks(TOverlayLayer& layer) {
  TOverlayPainter& dc = layer.Dc;
  const TLastLines& e = layer.Lines;
  const int w = layer.W, h = layer.H;
  const double ch = layer.Scale.CellHeight;
  const QColor positioning = OverlayEntry(kEntryPositioning);
  if (layer.Acq.TypeAcq == TAcqType::SingleImage) {
    dc.SelectPen(e.E1 == e.E2 ? kLinesEqual : kLinesDiffer, kSingleImageMarkWidth);
  } else {
    dc.SelectPen(positioning);
  }
  if (e.E1 != 0) {
    const int y = RoundPixel(e.E1 * ch + ch / 2);
    dc.Line(0, y, w / 2, y);
  }
  if (e.E2 != 0) {
    const int y = RoundPixel(e.E2 * ch + ch / 2);
    dc.Line(w / 2, y, w, y);
  }

  // The digit column in the middle of the bottom edge.
  dc.SelectPen(positioning);
  dc.SelectBrush(positioning);
  dc.SetTextColor(OverlayEntry(kEntryText));
  dc.SetRightAligned(false);
  const int cx = dc.TextWidth("9"), cy = dc.TextHeight();
  dc.Rectangle(w / 2 - cx / 2 - 1, h - kDigitRows * cy - 2, w / 2 + cx / 2 + 1, h);
  for (int k = 0; k < kDigitRows; ++k) dc.Text(w / 2 - cx / 2, h - k * cy - 1, std::to_string(k));
}

}  // namespace vardbox
