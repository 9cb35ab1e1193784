// The texts of the overlay: the image caption with its time and gait-phase label, and
// the front and rear load shares of each half of the plate.
#include <string>

#include "settings/dictionary.h"
#include "settings/display_options.h"
#include "results/foot_result_records.h"
#include "drawing/overlay_layer.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

// The time stands this many pixels per character left of the right edge.
constexpr int kTimeCharWidth = 8;
constexpr int kCaptionLeft = 1;
constexpr int kCaptionTop = 1;

// Load shares: the upper part's, the lower part's and their sum, from the top and the
// bottom edge; the right half's texts this far left of the right edge.
constexpr int kShareLeft = 3;
constexpr int kShareRightInset = 30;
constexpr int kUpperShareTop = 24;
constexpr int kLowerShareRise = 40;
constexpr int kShareSumRise = 16;

std::string Percent(double share) {
  return std::to_string(RoundPixel(share)) + " %";
}

}  // namespace

void DrawCaption(TOverlayLayer& layer) {
  const TAcqui& a = layer.Acq;
  const bool twoFeet = a.TypeAcq == TAcqType::TwoFeet;
  std::string label;
  if (twoFeet) {
    const int32_t mark = PhaseMarkOf(a.Foot, a.CurImage, a.NbImages,
                                     {a.I1, a.I2, a.I3, a.I4, a.I5, a.I6, a.I7, a.I8});
    if (mark != 0) label = Translate("T" + std::to_string(mark));
  }
  const TCaption caption = OverlayCaption(twoFeet, a.NbImages, layer.ImageIndex, a.Frequence,
                                          DisplayOptions.OptImageCount != 0, label);
  TOverlayPainter& dc = layer.Dc;
  dc.SetTextColor(OverlayEntry(kEntryText));
  dc.SetRightAligned(false);
  if (!caption.Time.empty()) {
    dc.Text(layer.W - kTimeCharWidth * static_cast<int>(caption.Time.size()), kCaptionTop,
            caption.Time);
  }
  dc.Text(kCaptionLeft, kCaptionTop, caption.Text);
}

void DrawDistribution(TOverlayLayer& layer) {
  TAcqui& a = layer.Acq;
  TOverlayPainter& dc = layer.Dc;
  dc.SelectFont(OverlayFont(true));
  dc.SetTextColor(OverlayEntry(kEntryText));
  const int lines = a.Plate.NbCapY, columns = a.Plate.NbCapX;
  const int split = RoundPixel(static_cast<double>(lines) * a.LineHeight);
  TResults scratch(a, layer.Measure);
  for (int part = 1; part <= 2; ++part) {
    TRepartResult upper, lower;
    scratch.ComputeDetail(layer.ImageIndex, part, upper, lower, split, lines, columns);
    const int x = part == 1 ? kShareLeft : layer.W - kShareRightInset;
    dc.Text(x, kUpperShareTop, Percent(upper.LoadShare));
    dc.Text(x, layer.H - kLowerShareRise, Percent(lower.LoadShare));
    dc.Text(x, layer.H - kShareSumRise,
            Percent(static_cast<double>(upper.LoadShare) + lower.LoadShare));
  }
  dc.SelectFont(OverlayFont(false));
}

}  // namespace vardbox
