// The overlay layer drawn over the sensor cells: the order of its parts and what they
// share. The parts live in the overlay_*.cpp files beside this one.
#include <QPainter>

#include "settings/box_log.h"
#include "drawing/palette.h"
#include "settings/library_state.h"
#include "drawing/cell_geometry.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "drawing/overlay_icons.h"
#include "drawing/overlay_layer.h"
#include "acquisition/acquisition_type.h"
#include "acquisition/walkway_acquisition.h"
#include "plates/plate_family.h"

namespace vardbox {

namespace {

// What the diagnostic trace gets when a walkway picture finds no walkway object.
constexpr const char* kNoWalkwayObject = "curDRAcq = nil";

// Finds the last loaded line for each of the two sides. A single picture of a walkway plate is
// split at the X of its first result's centre, provided that centre is valid; every other case
// asks RowHasPressure about sides 1 and 2 line by line.
TLastLines LastLoadedLines(const TAcqui& a, uint16_t imageIndex, uint8_t threshold) {
  const TAcqType type = a.TypeAcq;
  const bool singlePicture =
      type == TAcqType::Static || type == TAcqType::Sequence || type == TAcqType::SingleImage;
  if (IsWalkway(a.Plate.Model) && singlePicture && !a.Results.empty() &&
      a.Results.front().Centre.Valid) {
    return LastLinesAtCentre(a.Image(imageIndex), a.Plate.NbCapX, a.Plate.NbCapY, threshold,
                             a.Results.front().Centre.X);
  }
  TLastLines lines;
  for (int line = 0; line < a.Plate.NbCapY; ++line) {
    // The scan runs to the last line, so a later hit replaces an earlier one. Loaded lines at
    // indexes 3 and 7 leave 8, as the stored numbers count from 1.
    if (a.RowHasPressure(imageIndex, 1, line, threshold)) lines.E1 = line + 1;
    if (a.RowHasPressure(imageIndex, 2, line, threshold)) lines.E2 = line + 1;
  }
  return lines;
}

}  // namespace

QColor OverlayEntry(int entry) {
  return platform::colorFromRef(Palette.Color(entry));
}

// An index outside Results gives null, so callers test the pointer instead of the size. The
// pointer lasts only as long as Results is not resized.
const TResults* TOverlayLayer::ResultOf(int i) const {
  return i >= 0 && std::size_t(i) < Acq.Results.size() ? &Acq.Results[i] : nullptr;
}

void TOverlayLayer::DrawIcon(const char* name, TPixel corner) {
  auto it = icons_.find(name);
  // Each icon is fetched on its first use and then kept under its name alone. Print must therefore
  // be set before the first DrawIcon, since a later change would not replace an icon already held.
  if (it == icons_.end()) it = icons_.emplace(name, LibraryIcon(name, Print)).first;
  Dc.Icon(corner, it->second);
}

void TAcqui::DrawOverlay(QPainter* dc, uint16_t imageIndex, const TMesures* tools,
                         uint8_t axisStyle, const TRect& rect, const TMeasureSettings& measure) {
  if (dc == nullptr) return;
  if (TypeAcq == TAcqType::Walkway) {
    // The walkway object draws its own overlay, on a copy of this acquisition.
    if (!CurrentWalk) {
      DebugTrace(kNoWalkwayObject);
      return;
    }
    // The copy is skipped when the current walkway object is this very acquisition, which already
    // holds the data.
    if (CurrentWalk.get() != this) CurrentWalk->CopyFrom(*this);
    CurrentWalk->DrawDetail(dc, imageIndex, tools, rect);
    return;
  }
  const TDisplayOptions& opt = DisplayOptions;
  // The shift is kept in the members as well as in the layer's scale below, so both hold the same
  // values for this drawing.
  DrawShiftX = DrawShiftY = DrawShiftFor(DrawPercent);

  TOverlayPainter painter(*dc);
  TOverlayLayer layer(*this, painter);
  layer.Measure = measure;
  layer.Rect = rect;
  layer.W = rect.Width();
  layer.H = rect.Height();
  layer.ImageIndex = imageIndex;
  layer.Scale = MakeOverlayScale(layer.W, layer.H, Plate.NbCapX, Plate.NbCapY, DrawPercent);
  // The shift, view offset and zoom are filled in after MakeOverlayScale, because its result
  // replaces the whole Scale.
  layer.Scale.ShiftX = DrawShiftX;
  layer.Scale.ShiftY = DrawShiftY;
  layer.Scale.ViewOffsetX = ViewOffsetX;
  layer.Scale.ViewOffsetY = ViewOffsetY;
  layer.Scale.ViewZoom = ViewZoom;
  layer.Range = TraceRange(TypeAcq == TAcqType::TwoFeet, NbImages, imageIndex);
  layer.Lines = LastLoadedLines(*this, imageIndex, measure.Threshold);
  layer.Print = Drawing.DrawToFile || Drawing.DrawToClipboard;

  painter.SelectPen(OverlayEntry(kEntryAxes));
  painter.SelectFont(OverlayFont(false));
  painter.SetBackgroundColor(OverlayEntry(kEntryBackground));
  painter.SetOpaque(false);

  const bool twoFeet = TypeAcq == TAcqType::TwoFeet;
  // The order of the calls decides what covers what: the axes come first, and later parts are
  // painted over them.
  if (opt.OptAxes) DrawAxes(layer, axisStyle);
  if (opt.OptMaxLine && !twoFeet) DrawAngleGuides(layer);
  if (opt.OptGaitLine && !twoFeet) DrawLastLineMarks(layer);
  DrawTraces(layer);
  if (opt.OptImageNumber && TypeAcq != TAcqType::Static && TypeAcq != TAcqType::Coupled)
    DrawCaption(layer);
  if (opt.OptDistribution && !twoFeet) DrawDistribution(layer);
  // Opaque mode is switched on only after the caption and the distribution; the tool items and the
  // foot geometry begin with it on.
  painter.SetOpaque(true);
  if (opt.OptToolItems && tools != nullptr && !tools->empty()) DrawToolItems(layer, *tools);
  if (TypeAcq == TAcqType::Static || TypeAcq == TAcqType::SingleImage) DrawFootGeometry(layer);

  // Without a result for this image both icons are left out.
  if (const TResults* r = layer.ResultOf(imageIndex)) {
    // The centre icon gives way to the centre trace: with OptCopTrace on, it is not drawn.
    if (twoFeet && r->Centre.Valid && opt.OptCentreIcon && !opt.OptCopTrace) {
      layer.DrawIcon(kIconBothCentre,
                     CentredMap(layer.Scale, r->Centre.X, r->Centre.Y, kIconCornerOffset));
    }
    // A sequence or coupled acquisition can show the icon whatever OptMaxTrace says, while a
    // two-feet one shows it only with that trace off.
    const bool maxIcon =
        TypeAcq == TAcqType::Sequence || TypeAcq == TAcqType::Coupled || (twoFeet && !opt.OptMaxTrace);
    if (r->PeakPoint.Valid && opt.OptMaxIcon && maxIcon) {
      layer.DrawIcon(kIconMaximum, CentredViewMap(layer.Scale, r->PeakPoint.X, r->PeakPoint.Y,
                                                  kIconCornerOffset));
    }
  }
  if (twoFeet && opt.OptPhases && opt.OptCopTrace)
    DrawStepTimingWith(*this, painter, layer.Scale, layer.Range.First);
}

}  // namespace vardbox
