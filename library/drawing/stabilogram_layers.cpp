/*
 * Paints the stabilogram's traces, grid, axes, norm box, captions and reference marks onto a
 * canvas. StabilogramGeometryOf gathers view and mode into a geometry, and the layers ask it for
 * positions, which they round to whole pixels before drawing. Later layers cover earlier ones, so
 * the caller's order decides what stays visible. Pens, brushes and text colours are left set on
 * the canvas, so a layer has to choose its own before it draws.
 */
#include "drawing/stabilogram_layers.h"

#include <algorithm>
#include <string>

#include "drawing/palette.h"
#include "settings/library_state.h"
#include "drawing/norm_box.h"

namespace vardbox {

namespace {

const QColor kGridGrey(128, 128, 128);     // grid lines and their labels
constexpr int kGridLabelAboveBottom = 15;  // column labels above the bottom edge
constexpr int kTickLength = 5;             // graduation ticks on the reference axes
constexpr int kColumnLabelLeft = 10;       // axis labels placed around their tick
constexpr int kColumnLabelBelow = 10;
constexpr int kRowLabelLeft = 25;
constexpr int kRowLabelAbove = 5;
constexpr int kCaptionX = 2;  // caption and time texts on the top line
constexpr int kCaptionY = 1;
constexpr int kTimeCharWidth = 6;  // the time ends about this far per character
constexpr int kZoomTextAboveBottom = 30;
constexpr int kDiscBefore = 3;  // a reference disc spans from 3 pixels before
constexpr int kDiscAfter = 6;   // its point to 6 pixels after it
// Ends and joins of the wide trace pens.
constexpr Qt::PenCapStyle kWideCap = Qt::SquareCap;
constexpr Qt::PenJoinStyle kWideJoin = Qt::BevelJoin;

QColor Entry(int index) {
  return platform::colorFromRef(Palette.Color(index));
}

void Square(platform::Canvas& canvas, const QColor& color, const QPoint& p) {
  canvas.fillRect(p.x(), p.y(), p.x() + 2, p.y() + 2, color);
}

}  // namespace

TStabilogramGeometry StabilogramGeometryOf(const TAcqui& acqui, uint16_t width, uint16_t height,
                                           double field, bool shifted) {
  // The mode comes from the library's global state, while pan and zoom come from the acquisition,
  // so both must be current when this is called.
  TStabilogramGeometry g(PostureMode, width, height, field, acqui.ViewOffsetX, acqui.ViewOffsetY,
                         acqui.ViewZoom);
  // Under any other centre base the shift keeps its initial 0, even if the caller asked for a
  // shifted geometry.
  if (shifted && acqui.CentreBase == kCentredOnPressurePlate)
    g.SetShift(acqui.ShiftX, acqui.ShiftY, acqui.Plate.Grid());
  return g;
}

void DrawPolyline(platform::Canvas& canvas, const QColor& color, int width,
                  const std::vector<QPoint>& points) {
  if (points.size() < 2) return;
  // A point that repeats the one before adds no line.
  std::vector<QPoint> path;
  path.reserve(points.size());
  path.push_back(points.front());
  // Comparing with the last point kept removes only consecutive repeats: A, A, B, A becomes A, B,
  // A, so a path may still return to an earlier point and close.
  for (std::size_t i = 1; i < points.size(); ++i)
    if (points[i] != path.back()) path.push_back(points[i]);
  if (width > 1) {
    // One stroke for the whole path: its joins are those of consecutive lines.
    QPainter& dc = canvas.painter();
    // The pen goes straight to the painter because the cap and join styles matter for wide lines;
    // drawing the segments one by one would lose the joins between them.
    dc.setPen(QPen(color, width, Qt::SolidLine, kWideCap, kWideJoin));
    dc.setBrush(Qt::NoBrush);
    // Points that all fall on one pixel leave a path of length 1, which draws nothing.
    if (path.size() > 1) dc.drawPolyline(path.data(), static_cast<int>(path.size()));
    return;
  }
  canvas.setPen(color, width);
  canvas.moveTo(path.front().x(), path.front().y());
  for (std::size_t i = 1; i < path.size(); ++i) canvas.lineTo(path[i].x(), path[i].y());
}

void DrawTrace(platform::Canvas& canvas, const QColor& color, int width,
               const std::vector<QPoint>& points, bool join) {
  if (points.empty()) return;
  // The square marks the start and keeps a trace of a single point visible, since DrawPolyline
  // draws nothing for fewer than two points.
  Square(canvas, color, points.front());
  if (join) {
    DrawPolyline(canvas, color, width, points);
  } else {
    for (std::size_t i = 1; i < points.size(); ++i) Square(canvas, color, points[i]);
  }
}

void DrawGrid(platform::Canvas& canvas, const TStabilogramGeometry& g, double lengthFactor) {
  canvas.setPen(kGridGrey, 1, Qt::DotLine);
  canvas.setTextColor(kGridGrey);
  const int w = static_cast<int>(g.Width()), h = static_cast<int>(g.Height());
  const int32_t step = g.StepMm();
  const TIndexRange columns = g.ColumnRange();
  for (int32_t k = columns.first; k <= columns.last; ++k) {
    const int x = Nearest(g.GridX(k));
    canvas.line(x, 0, x, h);
    // Labels count from the middle of the unpanned picture, where k = 0, and are converted to the
    // length unit while the step itself stays in millimetres.
    canvas.textOut(x, h - kGridLabelAboveBottom, std::to_string(GridLabel(k, step, lengthFactor)));
  }
  const TIndexRange rows = g.RowRange();
  for (int32_t k = rows.first; k <= rows.last; ++k) {
    const int y = Nearest(g.GridY(k));
    canvas.line(0, y, w, y);
    // Row numbers grow downwards but values grow upwards, hence the minus sign: one 50 mm step
    // below the middle reads -50 at a length factor of 1.
    canvas.textOut(1, y, std::to_string(-GridLabel(k, step, lengthFactor)));
  }
}

void DrawNormBox(platform::Canvas& canvas, const TStabilogramGeometry& g, double refOffsetMm,
                 const QColor& color, int width) {
  TNormBox box;
  // Without a current norm box the layer is left out altogether.
  if (!CurrentNormBox(box)) return;
  // The first corner is passed again at the end to close the outline. The reference offset raises
  // only the y limits, because the reference centre lies on the vertical middle line.
  const QPoint first = PixelOf(g.Posture(box.XMin, box.YMin + refOffsetMm));
  DrawPolyline(canvas, color, width,
               {first, PixelOf(g.Posture(box.XMax, box.YMin + refOffsetMm)),
                PixelOf(g.Posture(box.XMax, box.YMax + refOffsetMm)),
                PixelOf(g.Posture(box.XMin, box.YMax + refOffsetMm)), first});
}

void DrawCaptions(platform::Canvas& canvas, const TStabilogramGeometry& g, int16_t sampleIndex,
                  uint16_t sampleCount, int32_t frequence, bool withCount) {
  // An index of -1 becomes 65535 here, beyond the last sample, so the caption reads "G" and the
  // time is that of the whole recording.
  const auto index = static_cast<uint16_t>(sampleIndex);
  canvas.setTextColor(Entry(kEntryText));
  const std::string time = StabilogramTime(index, sampleCount, frequence);
  if (!time.empty()) {
    // Six pixels a character was the width of the original font; a wider one still ends
    // inside the picture.
    const int w = static_cast<int>(g.Width());
    // The smaller x wins: in 440 pixels, "500 ms" would start at 440 - 36 = 404, but a measured
    // width of 50 moves it left to 389.
    const int x = std::min(w - kTimeCharWidth * static_cast<int>(time.size()),
                           w - canvas.textWidth(time) - 1);
    canvas.textOut(x, kCaptionY, time);
  }
  canvas.textOut(kCaptionX, kCaptionY, StabilogramCaption(index, sampleCount, withCount));
}

void DrawZoomText(platform::Canvas& canvas, const TStabilogramGeometry& g, float zoom) {
  canvas.setTextColor(Entry(kEntryText));
  canvas.textOut(kCaptionX, static_cast<int>(g.Height()) - kZoomTextAboveBottom, ZoomText(zoom));
}

void DrawReferenceAxes(platform::Canvas& canvas, const TStabilogramGeometry& g, double refOffsetMm,
                       double lengthFactor) {
  const QColor color = Entry(kEntryText);
  canvas.setPen(color);
  canvas.setTextColor(color);
  const int w = static_cast<int>(g.Width()), h = static_cast<int>(g.Height());
  const int x = Nearest(g.AxisX()), y = Nearest(g.AxisY(refOffsetMm));
  canvas.line(x, 0, x, h);
  canvas.line(0, y, w, y);
  const int32_t step = g.StepMm();
  // Ticks share the grid's column range and positions, so they fall on the vertical grid lines.
  // Column 0 is kept and supplies the zero label of both axes.
  const TIndexRange columns = g.ColumnRange();
  for (int32_t k = columns.first; k <= columns.last; ++k) {
    const int32_t tx = g.AxisTickX(k);
    // Ticks near the edges are skipped together with their labels, which would otherwise be cut
    // off or run into the border.
    if (!g.InsideForTick(tx, w)) continue;
    canvas.line(tx, y, tx, y + kTickLength);
    canvas.textOut(tx - kColumnLabelLeft, y + kColumnLabelBelow,
                   std::to_string(GridLabel(k, step, lengthFactor)));
  }
  const TIndexRange rows = g.AxisRowRange(refOffsetMm);
  for (int32_t k = rows.first; k <= rows.last; ++k) {
    // Tick 0 would lie on the horizontal axis itself and repeat the zero that the column loop
    // writes there.
    if (k == 0) continue;
    const int32_t ty = g.AxisTickY(k, refOffsetMm);
    if (!g.InsideForTick(ty, h)) continue;
    canvas.line(x - kTickLength, ty, x, ty);
    // The sign is turned because k grows downwards from the axis. These labels count from the
    // reference centre, whereas the grid's row labels count from the picture's middle.
    canvas.textOut(x - kRowLabelLeft, ty - kRowLabelAbove,
                   std::to_string(-GridLabel(k, step, lengthFactor)));
  }
}

void DrawReferencePoints(platform::Canvas& canvas, const TStabilogramGeometry& g, bool postureMode,
                         float zoom) {
  std::vector<QPoint> discs;
  if (postureMode) {
    // The cells are mapped by FieldPoint, so they follow pan and zoom but not the centring shift.
    for (const TPointD& cell : LoadCellPoints())
      discs.push_back(PixelOf(g.FieldPoint(cell.x, cell.y)));
  } else if (zoom == 1.0f) {
    // The comparison with 1 is exact, so at any other zoom in pressure mode the list stays empty
    // and no disc is drawn.
    discs.push_back(PixelOf(g.PlateMark()));
  }
  canvas.setPen(Qt::red);
  canvas.setBrush(Qt::red);
  for (const QPoint& p : discs)
    canvas.ellipse(p.x() - kDiscBefore, p.y() - kDiscBefore, p.x() + kDiscAfter,
                   p.y() + kDiscAfter);
  // Clearing the brush keeps shapes drawn later on this canvas from being filled red; the red pen
  // stays set.
  canvas.setNoBrush();
}

}  // namespace vardbox
