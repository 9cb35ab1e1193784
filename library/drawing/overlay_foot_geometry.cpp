// The static foot geometry over a static or single image: the centre and maximum
// icons, the medial, lateral and centre axes of the feet, the foot lengths, the
// widths across the feet and the angle between them.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "settings/dictionary.h"
#include "settings/display_options.h"
#include "drawing/overlay_icons.h"
#include "drawing/overlay_layer.h"

namespace vardbox {

namespace {

// The dictionary language whose side letters are "g" and "d".
constexpr int32_t kFrenchDictionaryIndex = 3;

// Axis line kinds: the feet's centre axes, medial lines, lateral lines, peak axes.
constexpr int kLeftCentreAxis = 0, kRightCentreAxis = 1;
constexpr int kLeftMedial = 2, kRightMedial = 3;
constexpr int kLeftPeakAxis = 4, kRightPeakAxis = 5;
constexpr int kLeftLateral = 6, kRightLateral = 7;
// GetAxisAngle kind of the medial lines.
constexpr int kMedialAngle = 2;

// The feet's texts: the left foot's from the left edge, the right foot's from the right.
constexpr int kLeftTextInset = 10;
constexpr int kRightTextInset = 90;
constexpr int kLengthRise = 104;  // foot lengths, above the bottom edge
constexpr int kDepthRise = 143;   // the "d=" measure
constexpr int kAngleRise = 156;
constexpr int kWidthRises[4] = {91, 78, 65, 52};  // widths 1 to 4

// Centres of a foot's centre-to-centre line lie above this many sensors on both axes.
constexpr double kCentreLineMin = 2;

// A length in centimetres as the overlay writes it.
std::string Cm(double cm) {
  char text[64];
  std::snprintf(text, sizeof text, "%2.1f cm", cm);
  return text;
}

std::string AngleText(double degrees) {
  char text[64];
  std::snprintf(text, sizeof text, "Angle=%2.1f °", degrees);
  return text;
}

class TFootGeometry {
 public:
  TFootGeometry(TOverlayLayer& layer, const TResults& r)
      : layer_(layer), dc_(layer.Dc), s_(layer.Scale), r_(r), a_(layer.Acq) {
    const bool french = DictionaryIndex() == kFrenchDictionaryIndex;
    leftSide_ = french ? "g" : "l";
    rightSide_ = french ? "d" : "r";
  }

  void Draw() {
    // Left to the device context, the texts would take whatever colour it last wrote in.
    dc_.SetTextColor(OverlayEntry(kEntryText));
    const TDisplayOptions& opt = DisplayOptions;
    const bool cop = opt.OptCopTrace, max = opt.OptMaxTrace;
    if (!cop && !max && r_.PeakPoint.Valid && opt.OptMaxIcon)
      CentredIcon(kIconMaximum, r_.PeakPoint);
    if (opt.OptLeftCentreIcon && r_.LeftCentre.Valid) CentredIcon(kIconFootCentre, r_.LeftCentre);
    if (opt.OptRightCentreIcon && r_.RightCentre.Valid)
      CentredIcon(kIconFootCentre, r_.RightCentre);
    if (opt.OptCentreIcon) {
      if (r_.Centre.Valid) CentredIcon(kIconBothCentre, r_.Centre);
      const TResultPoint& l = r_.LeftCentre;
      const TResultPoint& rc = r_.RightCentre;
      if (l.Valid && rc.Valid && l.X > kCentreLineMin && l.Y > kCentreLineMin &&
          rc.X > kCentreLineMin && rc.Y > kCentreLineMin) {
        dc_.MoveTo(CentredMap(s_, l.X, l.Y));
        dc_.LineTo(CentredMap(s_, rc.X, rc.Y));
      }
    }
    if (cop || max) AxesAndLengths();
    if (cop && !max) {
      for (const TResultPoint* p :
           {&r_.LeftUpperCentre, &r_.RightUpperCentre, &r_.LeftLowerCentre, &r_.RightLowerCentre}) {
        if (p->Valid) layer_.DrawIcon(kIconFootCentre, EdgeMap(s_, p->X, p->Y, kIconCornerOffset));
      }
      AxesAngleAndWidths(
          kLeftCentreAxis, kRightCentreAxis,
          {&r_.LeftUpperCentre, &r_.LeftLowerCentre, &r_.RightUpperCentre, &r_.RightLowerCentre},
          false);
    }
    if (max && !cop) {
      for (const TResultPoint* p :
           {&r_.LeftUpperPeak, &r_.RightUpperPeak, &r_.LeftLowerPeak, &r_.RightLowerPeak}) {
        if (p->Valid) CentredIcon(kIconMaximum, *p);
      }
      AxesAngleAndWidths(
          kLeftPeakAxis, kRightPeakAxis,
          {&r_.LeftUpperPeak, &r_.LeftLowerPeak, &r_.RightUpperPeak, &r_.RightLowerPeak}, true);
    }
  }

 private:
  void CentredIcon(const char* name, const TResultPoint& p) {
    layer_.DrawIcon(name, CentredMap(s_, p.X, p.Y, kIconCornerOffset));
  }

  // The line of `kind` from column `from` to column `to`, its columns moved by `plus`
  // (the right edge of their cells).
  void AxisLine(int kind, int from, int to, int plus) {
    double slope = 0, intercept = 0;
    if (r_.GetAxisLine(kind, slope, intercept) != 1) return;
    dc_.MoveTo(EdgeMap(s_, from + plus, RoundPixel(slope * from + intercept)));
    dc_.LineTo(EdgeMap(s_, to + plus, RoundPixel(slope * to + intercept)));
  }

  int LeftX() const { return layer_.Rect.Left + kLeftTextInset; }
  int RightX() const { return layer_.Rect.Right - kRightTextInset; }
  int Above(int rise) const { return layer_.Rect.Bottom - rise; }

  void AxesAndLengths() {
    const int last = a_.Plate.NbCapY - 3;
    AxisLine(kLeftMedial, 0, last, 1);
    AxisLine(kRightMedial, 0, last, 0);
    AxisLine(kLeftLateral, 0, last, 0);
    AxisLine(kRightLateral, 0, last, 1);

    const double halfPitch = a_.Plate.DimCapX / 2.0;
    FootLength(kLeftMedial, r_.LeftCentre, 1, LeftX(), Translate("G"), halfPitch);
    FootLength(kRightMedial, r_.RightCentre, 0, RightX(), Translate("D"), halfPitch);

    const TLastLines& e = layer_.Lines;
    if (std::abs(e.E1 - e.E2) < 2 && r_.Centre.Valid) {
      dc_.MoveTo(CentredMap(s_, r_.Centre.X, r_.Centre.Y));
      dc_.LineTo(CentredMap(s_, r_.Centre.X, e.E1));
      dc_.Text(RightX(), Above(kDepthRise),
               "d=" + Cm((e.E1 - r_.Centre.Y) * a_.Plate.DimCapY / 10));
    }
  }

  void FootLength(int kind, const TResultPoint& centre, int plus, int x, const std::string& side,
                  double halfPitch) {
    TPerpendicular perpendicular;
    if (!centre.Valid || r_.GetPerpendicular(kind, centre.X, centre.Y, perpendicular) != 1) return;
    dc_.MoveTo(CentredMap(s_, centre.X, centre.Y));
    dc_.LineTo(EdgeMap(s_, perpendicular.Foot.X + plus, perpendicular.Foot.Y));
    dc_.Text(x, Above(kLengthRise),
             "d" + side + "=" + Cm((perpendicular.Distance + halfPitch) / 10));
  }

  // points: left upper, left lower, right upper, right lower.
  void AxesAngleAndWidths(int leftKind, int rightKind, std::array<const TResultPoint*, 4> points,
                          bool peaks) {
    const int last = a_.Plate.NbCapY - 3;
    dc_.SelectPen(OverlayEntry(kEntryAxes));
    AxisLine(leftKind, 3, last, 0);
    AxisLine(rightKind, 3, last, 0);
    double angle = 0;
    if (r_.GetAxisAngle(kMedialAngle, angle) == 1)
      dc_.Text(RightX(), Above(kAngleRise), AngleText(angle));
    const double pitch = a_.Plate.DimCapX;
    // Centres measure to the right-hand edge of the cell on that side; peaks to the
    // middle of both cells.
    const double leftMedialExtra = peaks ? pitch / 2 : pitch;
    const double leftLateralExtra = peaks ? pitch / 2 : 0;
    const double rightMedialExtra = peaks ? pitch / 2 : 0;
    const double rightLateralExtra = peaks ? pitch / 2 : pitch;
    Width(leftKind, *points[0], true, 0, leftMedialExtra, leftLateralExtra);
    Width(leftKind, *points[1], true, 2, leftMedialExtra, leftLateralExtra);
    Width(rightKind, *points[2], false, 0, rightMedialExtra, rightLateralExtra);
    Width(rightKind, *points[3], false, 2, rightMedialExtra, rightLateralExtra);
  }

  // The width through `p` and its two texts, numbered first + 1 and first + 2.
  void Width(int kind, const TResultPoint& p, bool left, int first, double medialExtra,
             double lateralExtra) {
    TFootWidths w;
    if (!p.Valid || r_.GetFootWidths(kind, p.X, p.Y, w) != 1) return;
    // The point on the right-hand edge of its cell: the left foot's medial point, the
    // right foot's lateral point.
    dc_.MoveTo(EdgeMap(s_, w.Lateral.X + (left ? 0 : 1), w.Lateral.Y));
    dc_.LineTo(EdgeMap(s_, w.Medial.X + (left ? 1 : 0), w.Medial.Y));
    const std::string& side = left ? leftSide_ : rightSide_;
    const int x = left ? LeftX() : RightX();
    dc_.Text(x, Above(kWidthRises[first]),
             side + std::to_string(first + 1) + "=" + Cm((w.MedialDistance + medialExtra) / 10));
    dc_.Text(x, Above(kWidthRises[first + 1]),
             side + std::to_string(first + 2) + "=" + Cm((w.LateralDistance + lateralExtra) / 10));
  }

  TOverlayLayer& layer_;
  TOverlayPainter& dc_;
  const TOverlayScale& s_;
  const TResults& r_;
  const TAcqui& a_;
  std::string leftSide_;
  std::string rightSide_;
};

}  // namespace

void DrawFootGeometry(TOverlayLayer& layer) {
  const TResults* r = layer.ResultOf(layer.ImageIndex);
  if (r == nullptr) return;
  TFootGeometry(layer, *r).Draw();
}

}  // namespace vardbox
