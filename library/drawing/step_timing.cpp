// The step timing bracket of a two-feet dynamic image: from the centre of pressure of
// the step's first image to that of its last, with the contact time, the three gait
// phases as coloured bars and the times of the phase marks.
#include <cstdlib>

#include "drawing/cell_drawing.h"
#include "drawing/overlay_layer.h"

namespace vardbox {

namespace {

// No bracket when the step's ends lie this many pixels apart or more across.
constexpr int kMaxBracketWidth = 250;
// The bracket's vertical line stands this many cells from the left edge; its bars are
// this many cells wide.
constexpr double kBracketCells = 9;
constexpr double kBarCells = 2;
// An arrow head: this long, twice this high.
constexpr int kArrowLength = 8;
constexpr int kArrowHalfHeight = 4;
// Times are written from this column, this many pixels below their row.
constexpr int kTimeLeft = 1;
constexpr int kTimeDrop = 2;
// The bars of the three gait phases, from the step's start.
const QColor kPhaseColours[3] = {QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 128, 0)};

const TResultPoint* ValidCentre(const TAcqui& a, int image) {
  if (image < 0 || std::size_t(image) >= a.Results.size()) return nullptr;
  const TResultPoint& centre = a.Results[image].Centre;
  return centre.Valid ? &centre : nullptr;
}

void Arrow(TOverlayPainter& dc, int x, int y) {
  dc.Triangle({x, y}, {x + kArrowLength, y - kArrowHalfHeight},
              {x + kArrowLength, y + kArrowHalfHeight});
}

}  // namespace

void DrawStepTimingWith(const TAcqui& a, TOverlayPainter& dc, const TOverlayScale& scale,
                        int32_t firstImage) {
  dc.SelectPen(OverlayEntry(kEntryGaitLine));
  dc.SelectFont(StockVariableFont());
  // Left to the device context, the times would take whatever colour it last wrote in.
  dc.SetTextColor(OverlayEntry(kEntryText));
  const int32_t half = a.NbImages / 2;
  const bool right = a.Foot == 2;

  // A step without a start point has nothing to measure from.
  const TResultPoint* start = ValidCentre(a, right ? half : firstImage);
  if (start == nullptr) return;
  const int32_t last = right ? a.NbImages - 1 : half - 1;
  int32_t end = last;
  while (end >= 0 && ValidCentre(a, end) == nullptr) --end;
  if (end < 0) return;
  const TResultPoint& stop = *ValidCentre(a, end);
  const TPixel p0 = CentredMap(scale, start->X, start->Y);
  const TPixel p1 = CentredMap(scale, stop.X, stop.Y);
  if (std::abs(p1.X - p0.X) >= kMaxBracketWidth) return;

  const int xr = RoundPixel(kBracketCells * scale.CellWidth);
  dc.MoveTo(p0);
  dc.LineTo(xr, p0.Y);
  dc.LineTo(xr, p1.Y);
  dc.LineTo(p1);
  Arrow(dc, xr, p0.Y);
  Arrow(dc, xr, p1.Y);
  const int32_t endInFoot = right ? end - half : end;
  dc.Text(kTimeLeft, p1.Y + kTimeDrop,
          StepTimeText((endInFoot + 1) * static_cast<double>(a.ImagePeriodMs)));

  const int barLeft = xr - RoundPixel(kBarCells * scale.CellWidth);
  const auto bars = PhaseBars(p0.Y, p1.Y, {a.PhasePct1, a.PhasePct2, a.PhasePct3});
  for (std::size_t k = 0; k < bars.size(); ++k)
    dc.FillRect(barLeft, bars[k].Top, xr, bars[k].Bottom, kPhaseColours[k]);

  // Marks 2 and 3 of the foot, as image numbers within the foot.
  for (const int32_t mark : right ? std::array{a.I6, a.I7} : std::array{a.I2, a.I3}) {
    if (mark <= 0 || mark >= end) continue;
    const TResultPoint* centre = ValidCentre(a, right ? mark + half : mark);
    if (centre == nullptr) continue;
    const TPixel p = CentredMap(scale, centre->X, centre->Y);
    dc.MoveTo(p);
    dc.LineTo(xr, p.Y);
    dc.Text(kTimeLeft, p.Y + kTimeDrop, StepTimeText(mark * static_cast<double>(a.ImagePeriodMs)));
    Arrow(dc, xr, p.Y);
  }
}

void TAcqui::DrawStepTiming(QPainter* dc, uint16_t firstImage, uint16_t /*lastImage*/, float cw,
                            float ch) {
  if (dc == nullptr) return;
  TOverlayScale scale;
  scale.CellWidth = cw;
  scale.CellHeight = ch;
  scale.ShiftX = DrawShiftX;
  scale.ShiftY = DrawShiftY;
  TOverlayPainter painter(*dc);
  DrawStepTimingWith(*this, painter, scale, firstImage);
}

}  // namespace vardbox
