// The stabilogram: the path of the centre of pressure with its scales, reference
// marks, ellipse and norm box, its layers drawn in a fixed order.
#include "drawing/palette.h"
#include "settings/library_state.h"
#include "acquisition/acquisition.h"
#include "drawing/cell_drawing.h"
#include "settings/display_options.h"
#include "drawing/stabilogram_layers.h"

namespace vardbox {

namespace {

const QColor kPressureTraceGrey(128, 128, 128);
constexpr int kPostureTracePen = 2;  // pixels
// Singles of a coupled frame: the left-foot and the right-foot centre.
constexpr std::size_t kLeftCentreSingle = 2;
// These offsets count single values from the start of a frame, two to a point: 0 is the plate's
// centre, 2 the left foot, 4 the right.
constexpr std::size_t kRightCentreSingle = 4;

}  // namespace

// Paints from back to front, so the order of the calls decides what covers what: the foot pictures
// and schema lie lowest, the filtered trace on top. Each layer has its own switch, a global
// display option or a member of the acquisition.
void TAcqui::DrawStabilogram(QPainter* dc, int16_t sampleIndex, const TRect& rect,
                             const TMeasureSettings& measure) {
  if (!dc || !dc->isActive() || NbImages == 0) return;
  const uint16_t w = rect.Width(), h = rect.Height();
  const double field = StabilogramField(PostureMode, Plate.Grid());
  // Written as a negated comparison so that a field that is not a number is refused along with
  // zero and negative ones.
  if (w == 0 || h == 0 || !(field > 0)) return;

  const TDisplayOptions& o = DisplayOptions;
  const double lengthFactor = measure.LengthFactor;
  // The two geometries differ only in the last argument. The plain one places the grid, captions
  // and reference marks, the traced one the sampled paths and the norm box; a new layer must take
  // the one that matches its neighbours.
  const TStabilogramGeometry plain = StabilogramGeometryOf(*this, w, h, field, false);
  const TStabilogramGeometry traced = StabilogramGeometryOf(*this, w, h, field, true);
  const uint16_t sampleCount = StabilogramSamples(PostureMode, NbImages, Frequence);
  // Every trace stops at this sample, so all of them show the path up to the same moment.
  const int32_t last = LastShownSample(sampleIndex, sampleCount);
  // The step from one frame to the next in the sample arrays, counted in single values.
  const std::size_t frameSingles = std::size_t{2} * PairsPerFrame;
  const TPlateGrid grid = Plate.Grid();
  // Both mappings have the same form, so TracePoints can take either. This one accepts every
  // point, while the sensor mapping passes on the result of Sensor.
  const auto posture = [&traced](float x, float y, TPointD& p) {
    p = traced.Posture(x, y);
    return true;
  };
  const auto sensor = [&traced, &grid](float x, float y, TPointD& p) {
    return traced.Sensor(grid, x, y, p);
  };

  // The foot layers and the ellipse draw on the painter itself and take the height before the
  // width, the reverse of StabilogramGeometryOf.
  if (ShowFeet && PostureMode) DrawFeetPictures(dc, h, w, static_cast<float>(field));
  if (ShowFootSchema) DrawFootSchema(dc, h, w, static_cast<float>(field));

  platform::Canvas canvas(*dc);
  canvas.setFont(StockVariableFont());
  canvas.setNoBrush();
  if (ShowGrid) DrawGrid(canvas, plain, lengthFactor);

  const bool join = o.OptJoinPoints != 0;
  // The thin grey plate trace comes first, so the wider coloured traces stay visible where they
  // cross it.
  if (o.OptCopTrace) {
    DrawTrace(canvas, kPressureTraceGrey, 1, TracePoints(Samples, frameSingles, 0, last, sensor),
              join);
  }
  const QColor traceColor = platform::colorFromRef(Palette.Color(kEntryGaitLine));
  if (o.OptStatoGlobal) {
    DrawTrace(canvas, traceColor, kPostureTracePen,
              TracePoints(Samples, frameSingles, PostureSampleOffset, last, posture), join);
  }
  if (o.OptLeftCopTrace) {
    DrawTrace(canvas, traceColor, kPostureTracePen,
              TracePoints(Samples, frameSingles, kLeftCentreSingle, last, sensor), join);
  }
  if (o.OptRightCopTrace) {
    DrawTrace(canvas, traceColor, kPostureTracePen,
              TracePoints(Samples, frameSingles, kRightCentreSingle, last, sensor), join);
  }
  if (ShowNorm) DrawNormBox(canvas, traced, RefOffsetY, traceColor, kPostureTracePen);

  if (o.OptImageNumber)
    DrawCaptions(canvas, plain, sampleIndex, sampleCount, Frequence, o.OptImageCount != 0);
  if (ViewZoom != 1.0f) DrawZoomText(canvas, plain, ViewZoom);
  if (ShowRefAxes) DrawReferenceAxes(canvas, plain, RefOffsetY, lengthFactor);
  if (ShowRefPoints) DrawReferencePoints(canvas, plain, PostureMode, ViewZoom);

  // One call serves both switches, so either of them is enough to reach it.
  if (ShowEllipse || ShowSlope) DrawEllipse(dc, h, w, static_cast<float>(field), measure);

  if (o.OptStatoCG) {
    const QColor cgColor = platform::colorFromRef(Palette.Color(kEntryPostureTrace));
    // Same offset, frame size and mapping as the posture trace above, so FilteredSamples must be
    // laid out like Samples for the two paths to match.
    DrawTrace(canvas, cgColor, kPostureTracePen,
              TracePoints(FilteredSamples, frameSingles, PostureSampleOffset, last, posture), join);
  }
}

}  // namespace vardbox
