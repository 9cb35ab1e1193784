// The traces over the images of a picture's range: the centre of pressure of the
// whole plate (the gait line), of each foot of a timed sequence, and the maximum.
#include "settings/display_options.h"
#include "drawing/overlay_layer.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

// Half the length of the tick across a step's trace point.
constexpr int kTickHalf = 3;

// One trace: its first point a single pixel of `pixel`, the others joined to it by
// lines or drawn as single pixels of their own.
class TTrace {
 public:
  TTrace(TOverlayPainter& dc, QColor pixel, bool join, bool ticks, bool tickFirst)
      : dc_(dc), pixel_(pixel), join_(join), ticks_(ticks), tickFirst_(tickFirst) {}

  void Add(TPixel p) {
    if (!started_) {
      started_ = true;
      dc_.MoveTo(p);
      dc_.Pixel(p.X, p.Y, pixel_);
      if (tickFirst_) Tick(p);
    } else if (join_) {
      dc_.LineTo(p);
      if (ticks_) Tick(p);
    } else {
      dc_.Pixel(p.X, p.Y, pixel_);
    }
  }

 private:
  void Tick(TPixel p) {
    dc_.Line(p.X - kTickHalf, p.Y, p.X + kTickHalf, p.Y);
    dc_.MoveTo(p);
  }

  TOverlayPainter& dc_;
  QColor pixel_;
  bool join_;
  bool ticks_;
  bool tickFirst_;
  bool started_ = false;
};

using TMapping = TPixel (*)(const TOverlayScale&, double, double, double);

// The valid points `point` of the results of the layer's images, in image order.
void Trace(TOverlayLayer& layer, TTrace& trace, TResultPoint TResults::*point, TMapping map) {
  for (int i = layer.Range.First; i <= layer.Range.Last; ++i) {
    const TResults* r = layer.ResultOf(i);
    if (r == nullptr) continue;
    const TResultPoint& p = r->*point;
    if (p.Valid) trace.Add(map(layer.Scale, p.X, p.Y, 0));
  }
}

}  // namespace

void DrawTraces(TOverlayLayer& layer) {
  const TDisplayOptions& opt = DisplayOptions;
  const TAcqType type = layer.Acq.TypeAcq;
  const bool twoFeet = type == TAcqType::TwoFeet;
  TOverlayPainter& dc = layer.Dc;
  const QColor gait = OverlayEntry(kEntryGaitLine);
  const bool join = opt.OptJoinPoints != 0;

  const bool copTrace = type == TAcqType::Sequence ||
                        (type != TAcqType::Static && type != TAcqType::Coupled && opt.OptCopTrace);
  if (copTrace) {
    dc.SelectPen(gait);
    TTrace trace(dc, gait, join, twoFeet && opt.OptStepTicks, false);
    Trace(layer, trace, &TResults::Centre, ViewMap);
  }
  if (type == TAcqType::Sequence) {
    if (opt.OptLeftCopTrace) {
      TTrace trace(dc, gait, join, false, false);
      Trace(layer, trace, &TResults::LeftCentre, CentredViewMap);
    }
    if (opt.OptRightCopTrace) {
      TTrace trace(dc, gait, join, false, false);
      Trace(layer, trace, &TResults::RightCentre, CentredViewMap);
    }
  }
  if (twoFeet && opt.OptMaxTrace) {
    dc.SelectPen(OverlayEntry(kEntryMaxLine));
    const bool ticks = opt.OptStepTicks != 0;
    // Its first point is set in the axes colour; the later ones are always joined.
    TTrace trace(dc, OverlayEntry(kEntryAxes), true, ticks, ticks);
    Trace(layer, trace, &TResults::PeakPoint, CentredMap);
  }
}

}  // namespace vardbox
