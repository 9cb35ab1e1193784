// The confidence ellipse of the stabilogram and its main axis (the slope).
#include <vector>

#include "drawing/palette.h"
#include "settings/library_state.h"
#include "acquisition/acquisition.h"
#include "results/posture_blocks.h"
#include "acquisition/posture_input_from_acquisition.h"
#include "results/result_posturo.h"
#include "drawing/stabilogram_layers.h"

namespace vardbox {

namespace {

constexpr int kEllipsePen = 2;  // pixels

}  // namespace

void TAcqui::DrawEllipse(QPainter* dc, uint16_t height, uint16_t width, float fieldWidth,
                         const TMeasureSettings& measure) {
  // Writing the test as !(fieldWidth > 0) also turns away a NaN width, which fieldWidth <= 0 would
  // let through to the divisions by the field.
  if (!dc || NbImages == 0 || !(fieldWidth > 0)) return;
  const uint16_t sampleCount = StabilogramSamples(PostureMode, NbImages, Frequence);
  const TPostureInput input = PostureInputFrom(*this);
  TResultPosturo results(input);
  results.BaseOffset = 0;
  results.FrameCount = sampleCount;
  TPostStats block{};
  results.ComputeStats(false, kRawPass, block);
  const double cx = block.Value[kStatMeanX], cy = block.Value[kStatMeanY];
  const double a = block.Value[kStatAxisA], b = block.Value[kStatAxisB];
  const double t = block.Value[kStatAxisAngle];
  const double lengthFactor = measure.LengthFactor;

  // The shifted geometry moves the ellipse along with a trace drawn under centre base 4.
  const TStabilogramGeometry g = StabilogramGeometryOf(*this, width, height, fieldWidth, true);
  platform::Canvas canvas(*dc);
  const QColor color = platform::colorFromRef(Palette.Color(kEntryPostureTrace));
  if (ShowEllipse) {
    // A closed path: from the point at u = 0 round to it again.
    std::vector<QPoint> outline;
    outline.reserve(std::size_t{sampleCount} + 1);
    // The sample count also sets how many sides the ellipse has. The counter is 32 bits wide
    // because a 16-bit one could not pass a count of 65535. A count of 0 yields a single point,
    // for which DrawPolyline draws nothing.
    for (int32_t k = 0; k <= sampleCount; ++k) {
      const TPointD mm = EllipsePoint(cx, cy, a, b, t, k, sampleCount, lengthFactor);
      outline.push_back(PixelOf(g.Posture(mm.x, mm.y)));
    }
    DrawPolyline(canvas, color, kEllipsePen, outline);
  }
  if (ShowSlope) {
    // The line needs only the half-axis a and the angle t. Its ends are already back in
    // millimetres, as Posture expects.
    const TSegment slope = SlopeLine(cx, cy, a, t, lengthFactor);
    const QPoint from = PixelOf(g.Posture(slope.from.x, slope.from.y));
    const QPoint to = PixelOf(g.Posture(slope.to.x, slope.to.y));
    DrawPolyline(canvas, color, kEllipsePen, {from, to});
  }
}

}  // namespace vardbox
