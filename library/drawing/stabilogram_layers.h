// The layers of the stabilogram drawn over each other by TAcqui::DrawStabilogram, each
// from what it needs of the acquisition.
#pragma once

#include <QPoint>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "acquisition/acquisition.h"
#include "drawing/stabilogram_geometry.h"
#include "platform/canvas.h"

namespace vardbox {

constexpr uint8_t kCentredOnPressurePlate = 4;  // centre base that shifts every trace point

// The geometry of a stabilogram of `acqui` in width x height pixels; `shifted` adds the
// centring shift of centre base 4 to the points it maps.
TStabilogramGeometry StabilogramGeometryOf(const TAcqui& acqui, uint16_t width, uint16_t height,
                                           double field, bool shifted);

// The pixel nearest to a mapped point.
inline QPoint PixelOf(const TPointD& p) {
  return {Nearest(p.x), Nearest(p.y)};
}

// The points of one trace: the pair at single `first` of each sample frame from 0 to
// `last`, skipping a pair whose x and y are both 0, each mapped by map(x, y, point)
// (a pair that map refuses is left out too).
template <class Map>
std::vector<QPoint> TracePoints(const TStream& stream, std::size_t frameSingles, std::size_t first,
                                int32_t last, Map map) {
  std::vector<QPoint> points;
  if (first + 2 > frameSingles) return points;
  const std::size_t frameBytes = frameSingles * sizeof(float);
  const std::size_t frames = frameBytes ? stream.size() / frameBytes : 0;
  const std::size_t end = last < 0 ? 0 : std::min<std::size_t>(frames, std::size_t(last) + 1);
  points.reserve(end);
  for (std::size_t i = 0; i < end; ++i) {
    float xy[2];
    std::memcpy(xy, &stream[i * frameBytes + first * sizeof(float)], sizeof xy);
    if (xy[0] == 0 && xy[1] == 0) continue;
    TPointD p;
    if (map(xy[0], xy[1], p)) points.push_back(PixelOf(p));
  }
  return points;
}

// Lines through the points in a pen of `color` and `width` pixels.
void DrawPolyline(platform::Canvas& canvas, const QColor& color, int width,
                  const std::vector<QPoint>& points);
// A trace in a pen of `color` and `width` pixels: its first point a 2 x 2 square, then
// lines through the others when they are joined, else a square at each.
void DrawTrace(platform::Canvas& canvas, const QColor& color, int width,
               const std::vector<QPoint>& points, bool join);

void DrawGrid(platform::Canvas& canvas, const TStabilogramGeometry& g, double lengthFactor);
// The norm box of the current Norme row, raised by the reference offset.
void DrawNormBox(platform::Canvas& canvas, const TStabilogramGeometry& g, double refOffsetMm,
                 const QColor& color, int width);
void DrawCaptions(platform::Canvas& canvas, const TStabilogramGeometry& g, int16_t sampleIndex,
                  uint16_t sampleCount, int32_t frequence, bool withCount);
void DrawZoomText(platform::Canvas& canvas, const TStabilogramGeometry& g, float zoom);
void DrawReferenceAxes(platform::Canvas& canvas, const TStabilogramGeometry& g, double refOffsetMm,
                       double lengthFactor);
// The three load cells (posture plate) or, at zoom 1, the pressure plate's mark.
void DrawReferencePoints(platform::Canvas& canvas, const TStabilogramGeometry& g, bool postureMode,
                         float zoom);

}  // namespace vardbox
