// The overlay of a whole walkway picture: the centre paths of the walk and of each
// step, the maximum path, the caption and icon, the tool items and the step marks.
#include <QPainter>
#include <cstdio>
#include <string>

#include "acquisition/walkway_acquisition.h"
#include "drawing/cell_geometry.h"
#include "drawing/overlay_icons.h"
#include "drawing/overlay_layer.h"
#include "drawing/walkway_drawing.h"
#include "settings/box_log.h"
#include "settings/dictionary.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"

namespace vardbox {

namespace {

constexpr int kMarkArm = 10;  // arms of the cross at the end of the walk's path
constexpr int kMarkRadius = 5;
constexpr int kIconLess = 5;  // an icon's corner is this far above and left of its point
constexpr int kStepLinePen = 2;
constexpr int kArrowLength = 8, kArrowHalf = 5, kDimensionTextX = 15, kDimensionTextY = 18;
constexpr int kFirstDimensionY = 30;  // the step lengths of a walk that began on the right
constexpr int kBelowMiddle = 20;      // ... of one that began on the left, below the middle
constexpr int kStrideBelow = 25;
constexpr int kAngleWiden = 3;  // the angle line overreaches the step by this many columns
constexpr int kAngleLift = 2;
constexpr int kAngleTextX = 4, kAngleTextY = 18;
const QColor kRed(255, 0, 0);
const QColor kOrange(255, 128, 64);

// Turns a walkway position in columns and lines into a pixel: scaled, rounded, then moved back by
// the scroll shift. On a picture 768 wide with 192 columns at 100 %, sx is 4, so column 10 lands
// at 40, or at 35 with a shift of 5.
struct TWalkScale {
  double sx = 1, sy = 1;
  int32_t shiftX = 0, shiftY = 0;
  TPixel At(double x, double y) const { return {Rnd(x * sx) - shiftX, Rnd(y * sy) - shiftY}; }
};

// The format must take one string and one double, in that order. Text beyond 127 characters is cut
// off, and snprintf still ends it with a zero.
std::string Formatted(const char* format, const std::string& label, double value) {
  char text[128];
  std::snprintf(text, sizeof text, format, label.c_str(), value);
  return text;
}

}  // namespace

std::string LabelledLength(const std::string& label, double mm) {
  return Formatted("%s (%3.1f mm)", label, mm);
}

// The heads point outwards and their arms run back over the line, so x1 is meant to be the left
// end. The text starts 15 pixels right of x1, whatever the length of the line.
void DimensionLine(TOverlayPainter& dc, int x1, int y, int x2, const std::string& text) {
  dc.Line(x1, y, x2, y);
  dc.MoveTo(x1 + kArrowLength, y - kArrowHalf);
  dc.LineTo(x1, y);
  dc.LineTo(x1 + kArrowLength, y + kArrowHalf);
  dc.MoveTo(x2 - kArrowLength, y - kArrowHalf);
  dc.LineTo(x2, y);
  dc.LineTo(x2 - kArrowLength, y + kArrowHalf);
  dc.Text(x1 + kDimensionTextX, y - kDimensionTextY, text);
}

void TAcquiDR::DrawDetail(QPainter* qdc, uint16_t imageIndex, const TMesures* tools,
                          const TRect& rect) {
  if (qdc == nullptr) return;
  // The same input serves the calculation here and FootAngle at the end.
  const TWalkInput in = WalkInput();
  DrResults.Calculate(in);
  const TDrResults& r = DrResults;
  // An index equal to NbImages passes, because it asks for the maximum image.
  if (imageIndex > NbImages) {
    DebugTrace("numImg > nbImages");
    return;
  }
  // The loops below read the results up to imageIndex, and the icon reads that entry itself,
  // without checking again. This test keeps those reads inside the vector.
  if (imageIndex >= r.ImageResults.size()) {
    char text[96];
    std::snprintf(text, sizeof text, "draw detail nbRes < nbImg #%d (%d/%d)", r.ComputedFor,
                  static_cast<int>(r.ImageResults.size()), imageIndex);
    DebugTrace(text);
    return;
  }
  const TDisplayOptions& opt = DisplayOptions;
  const int w = rect.Width(), h = rect.Height();
  const int columns = Plate.NbCapX, lines = Plate.NbCapY;
  // Both counts are divisors in the scale.
  if (columns <= 0 || lines <= 0) return;
  const double zoom = DrawPercent * 0.01;
  const TWalkScale scale{double(w) / columns * zoom, double(h) / lines * zoom, DrawShiftX,
                         DrawShiftY};
  const auto x = [&](double column) { return Rnd(column * scale.sx); };

  TOverlayPainter dc(*qdc);
  dc.SetBackgroundColor(OverlayEntry(kEntryBackground));
  dc.SelectFont(OverlayFont(false));
  // Text and dotted lines leave the picture visible behind them here. The background is switched
  // on again before the tool items and the step marks.
  dc.SetOpaque(false);

  if (opt.OptAxes) {
    dc.SelectPen(OverlayEntry(kEntryAxes), 1, Qt::DotLine);
    const int y = Rnd((h / 2) * zoom) - DrawShiftY;
    dc.Line(0, y, w, y);
  }
  const bool joined = opt.OptJoinPoints != 0;
  const auto ticks = opt.OptStepTicks ? TWalkPath::Tick::Vertical : TWalkPath::Tick::None;
  if (opt.OptCopTrace) {
    dc.SelectPen(OverlayEntry(kEntryGaitLine));
    TWalkPath path(dc, OverlayEntry(kEntryGaitLine), joined, ticks);
    for (int i = 0; i <= imageIndex; ++i) {
      // The entry at NbImages belongs to the maximum image and not to a moment of the walk, so it
      // is no point of the path. At that index the loop still takes in the whole walk.
      if (i == NbImages || !r.ImageResults[i].Computed) continue;
      path.Add(scale.At(r.ImageResults[i].CentreX, r.ImageResults[i].CentreY));
    }
    // The mark sits on the last computed centre, and there is none when no image had one.
    if (const auto end = path.Last()) {
      dc.SelectPen(OverlayEntry(kEntryAxes));
      dc.Line(end->X - kMarkArm, end->Y, end->X + kMarkArm, end->Y);
      dc.Line(end->X, end->Y - kMarkArm, end->X, end->Y + kMarkArm);
      dc.SelectNoBrush();
      dc.Ellipse(end->X - kMarkRadius, end->Y - kMarkRadius, end->X + kMarkRadius,
                 end->Y + kMarkRadius);
    }
    dc.SelectPen(kRed, kStepLinePen);
    // All places of the table are tried, and unused ones drop out through their negative entries.
    // A step of images 20 to 60 has no path at index 20, where it has one image, and a path over
    // 11 images at index 30.
    for (int k = 0; k < kWalkSteps; ++k) {
      const int first = r.E[kWalkFirstImage + k], end = r.E[kWalkEndImage + k];
      if (first < 0 || end < 0 || first > imageIndex) continue;
      const int last = std::min<int>(imageIndex, end);
      if (last - first + 1 < 2) continue;
      TWalkPath path(dc, kRed, joined, TWalkPath::Tick::None);
      for (int i = first; i <= last && i < int(r.ImageResults.size()); ++i) {
        const TWalkPoint& c = r.ImageResults[i].StepCentre[k];
        if (i == NbImages || !c.Valid) continue;
        path.Add(scale.At(c.X, c.Y));
      }
    }
  }
  if (opt.OptMaxTrace) {
    dc.SelectPen(OverlayEntry(kEntryMaxLine));
    // The maximum path is joined whatever OptJoinPoints says; that option only governs the centre
    // paths.
    TWalkPath path(dc, OverlayEntry(kEntryMaxLine), true, ticks);
    for (int i = 0; i <= imageIndex; ++i) {
      const TWalkPoint& p = r.ImageResults[i].PeakPoint;
      if (i == NbImages || !p.Valid) continue;
      path.Add(scale.At(p.X, p.Y));
    }
  }
  if (opt.OptImageNumber) {
    dc.SetTextColor(OverlayEntry(kEntryText));
    DrawWalkCaption(dc, imageIndex, NbImages, Frequence, w);
  }
  const TWalkPoint& peak = r.ImageResults[imageIndex].PeakPoint;
  if (opt.OptMaxIcon && peak.Valid) {
    // Output to a file or to the clipboard asks for the print form of the icon.
    const bool print = Drawing.DrawToFile || Drawing.DrawToClipboard;
    const QImage icon = LibraryIcon(kIconMaximum, print);
    const TPixel p = scale.At(peak.X, peak.Y);
    if (!icon.isNull()) dc.Icon({p.X - kIconLess, p.Y - kIconLess}, icon);
  }
  dc.SetOpaque(true);
  if (opt.OptToolItems && tools != nullptr && !tools->empty()) {
    TOverlayLayer layer(*this, dc);
    // The layer takes the size of one sensor in pixels, zoom included, so the tool items match the
    // scale of the paths.
    layer.Scale.CellWidth = static_cast<float>(scale.sx);
    layer.Scale.CellHeight = static_cast<float>(scale.sy);
    layer.Print = Drawing.DrawToFile || Drawing.DrawToClipboard;
    DrawToolItems(layer, *tools);
  }
  if (opt.OptPhases) {
    dc.SelectPen(kOrange, kStepLinePen);
    dc.SetTextColor(OverlayEntry(kEntryText));
    // StepCount may exceed the places in the table, so the loop is held to both limits.
    for (int k = 0; k < r.StepCount && k < kWalkSteps; ++k) {
      for (int column : {r.E[kWalkFirstColumn + k], r.E[kWalkLastColumn + k]})
        dc.Line(x(column), 0, x(column), h);
    }
    if (r.StepCount >= 2) {
      const int y = r.FirstFoot == 2 ? kFirstDimensionY : h / 2 + kBelowMiddle;
      // The entries are columns. Their difference times the sensor width gives millimetres, and
      // x() places the same two columns in the picture.
      DimensionLine(dc, x(r.E[0]), y, x(r.E[1]),
                    LabelledLength(Translate("Lg du pas"), (r.E[1] - r.E[0]) * double(Plate.DimCapX)));
      // The length over two steps needs a third one. Its line goes 25 pixels lower so that the two
      // dimensions do not cover each other.
      if (r.StepCount > 2) {
        DimensionLine(dc, x(r.E[0]), y + kStrideBelow, x(r.E[2]),
                      LabelledLength(Translate("Lg de l'enjambé"),
                                     (r.E[2] - r.E[0]) * double(Plate.DimCapX)));
      }
    }
    for (int k = 0; k < r.StepCount && k < kWalkSteps; ++k) {
      double slope = 0, intercept = 0, angle = 0;
      // A step for which FootAngle does not return 1 gets neither line nor angle.
      if (r.FootAngle(in, k, slope, intercept, angle) != 1) continue;
      // The line is worked out in sensor units at the widened columns and scaled afterwards. A
      // step of columns 60 to 79 gets its line from 57 to 82.
      const int x1 = r.E[kWalkFirstColumn + k] - kAngleWiden;
      const int x2 = r.E[kWalkLastColumn + k] + kAngleWiden;
      int y1 = Rnd(x1 * slope + intercept), y2 = Rnd(x2 * slope + intercept);
      if (y1 < lines / 2) y1 += kAngleLift;
      if (y2 < lines / 2) y2 += kAngleLift;
      dc.Line(x(x1), Rnd(y1 * scale.sy), x(x2), Rnd(y2 * scale.sy));
      // The level line at mid-height has the same width as the foot line, so the slope can be
      // compared with it.
      dc.Line(x(x1), h / 2, x(x2), h / 2);
      dc.Text(x(x1 + kAngleTextX), h / 2 - kAngleTextY,
              Formatted("%s : %3.1f°", Translate("Angle"), angle));
    }
  }
}

}  // namespace vardbox
