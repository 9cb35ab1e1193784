// The three views of one step on its 64 x 64 window, turned so that the walk goes up:
// the pressure cells (or the two sides of the step's centre path), the iso-pressure
// zones and the contact-duration map; and the axis, caption and path drawn over them.
#include <QPainter>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "acquisition/walkway_acquisition.h"
#include "drawing/cell_drawing.h"
#include "drawing/iso_pressure.h"
#include "drawing/overlay_layer.h"
#include "drawing/pressure_level.h"
#include "drawing/walkway_drawing.h"
#include "numeric/image_interpolation.h"
#include "numeric/image_rotation.h"
#include "platform/canvas.h"
#include "settings/current_measure.h"
#include "settings/display_options.h"

namespace vardbox {

namespace {

// The DrawNormal mode that colours cells by their side of the centre path instead of by their
// pressure.
constexpr uint8_t kModeSides = 7;
constexpr int kHalfWindow = kStepWindow / 2;
// The two sides of a step's centre path.
const QColor kSideGrey(192, 192, 192);
const QColor kSideOrange(255, 149, 2);
// Contact classes 0 to 6, lightest first: side 1 in blues, side 2 in reds.
constexpr std::array<QRgb, 7> kContactBlues = {
    qRgb(160, 160, 255), qRgb(120, 120, 255), qRgb(80, 80, 255), qRgb(40, 40, 255),
    qRgb(0, 0, 255),     qRgb(0, 0, 185),     qRgb(0, 0, 115)};
constexpr std::array<QRgb, 7> kContactReds = {
    qRgb(255, 175, 175), qRgb(255, 125, 125), qRgb(255, 75, 75), qRgb(255, 25, 25),
    qRgb(220, 25, 25),   qRgb(185, 25, 25),   qRgb(150, 25, 25)};

// The window image doubled as often as the interpolation option asks: N cells a side.
std::vector<uint8_t> Interpolated(std::vector<uint8_t> image, uint8_t threshold, int& n) {
  // An option of 0 counts as 1, so the window stays at 64 cells a side.
  const int f = DisplayOptions.OptInterpolation == 0 ? 1 : DisplayOptions.OptInterpolation;
  // Factors between the powers of two go down to the lower one: 3 doubles once, 5 twice, and 8 or
  // more three times, which gives 512 cells a side.
  const int times = f >= 8 ? 3 : f >= 4 ? 2 : f >= 2 ? 1 : 0;
  n = kStepWindow;
  // Each pass makes four cells of one, and n must follow at once because the next pass reads the
  // image with that side.
  for (int t = 0; t < times; ++t) {
    std::vector<uint8_t> doubled(image.size() * 4, 0);
    Interpolate2x(image, doubled, static_cast<uint16_t>(n), static_cast<uint16_t>(n), threshold);
    image = std::move(doubled);
    n *= 2;
  }
  return image;
}

// The number of cells a sensor is split into along one side. Dividing a cell index by it gives
// back the window column.
int InterpolationFactor(int n) { return n / kStepWindow; }

std::vector<uint8_t> TurnedAnticlockwise(const std::vector<uint8_t>& window) {
  std::vector<uint8_t> turned(window.size(), 0);
  // The sizes are fixed at 64, so a window has to be turned before it is doubled.
  RotateImageAnticlockwise(window, turned, kStepWindow, kStepWindow);
  return turned;
}

// A shape from two corners in any order.
void Cell(TCellPainter& cells, int x1, int y1, int x2, int y2) {
  // DrawNormal needs the sorting, since its second corner lies above the first.
  cells.Shape(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

}  // namespace

// The image number counts from the start of the step, except that NbImages asks for the maximum
// image. The window itself is not turned here: the loops put lines across the picture and columns
// upwards when they place each cell.
void TAcquiDR::DrawNormal(QPainter* dc, uint16_t image, int32_t step, const TRect& rect,
                          uint8_t mode) {
  if (dc == nullptr) return;
  EnsureResults();
  const TDrResults& r = DrResults;
  const int s = ViewStep(r, step);
  // For a step that starts at image 50, image 10 is image 60 of the walk.
  const int index = image == NbImages ? NbImages : r.E[kWalkFirstImage + s] + image;
  // A step view past the maximum image draws nothing.
  if (index < 0 || index > NbImages) return;
  const int a = r.E[kWalkFirstColumn + s];
  const int o = StepWindowOffset(r.E, s);
  // One path position for each window column; -1 marks a column without one. Such a column gives a
  // path at pixel 0, so no cell counts as before it.
  std::array<float, kStepWindow> trace;
  trace.fill(-1);
  if (mode == kModeSides) {
    std::vector<float> stepTrace(std::max(r.E[kWalkLastColumn + s] - a + 1, 0), -1.0f);
    // Without a centre path the two sides cannot be told apart, so nothing is drawn.
    if (r.BuildCentreTrace(WalkInput(), s, stepTrace) != 1) return;
    for (std::size_t i = 0; i < stepTrace.size(); ++i) {
      // The trace starts at the step's first column, the window at its offset. For a step from
      // column 60 in a window from 38, trace entry 0 goes to column 22. Entries beyond the 64
      // columns are dropped.
      const int column = static_cast<int>(i) + (a - o);
      if (column >= 0 && column < kStepWindow) trace[column] = stepTrace[i];
    }
  }
  const uint8_t threshold = CurrentMeasureSettings().Threshold;
  const bool global = DisplayOptions.OptGlobalImage != 0;
  int n = kStepWindow;
  // Each call also sets n through the reference, so the cell factor and the scales may only be
  // worked out after the first call.
  const auto window = [&](int k) {
    return Interpolated(StepWindowImage(Image(k), Plate.NbCapX, Plate.NbCapY, r.E, s), threshold,
                        n);
  };
  const std::vector<uint8_t> cellsOf = window(index);
  // Stays empty when the option is off; the loop tests `global` before it reads from it.
  const std::vector<uint8_t> globalOf = global ? window(NbImages) : std::vector<uint8_t>{};
  const int f = InterpolationFactor(n);
  const int w = rect.Width(), h = rect.Height();
  const double sx = double(w) / n, sy = double(h) / n;

  const bool grid = DisplayOptions.OptCellGrid != 0;
  const auto levels = LevelStyles(grid);
  const TCellStyle globalStyle = EntryStyle(kEntryGlobalImage, grid);
  const TCellStyle grey{kSideGrey.rgb(), kSideGrey.rgb()};
  const TCellStyle orange{kSideOrange.rgb(), kSideOrange.rgb()};
  const bool side1 = r.StepSide(s) == 1;
  platform::Canvas canvas(*dc);
  TCellPainter cells(canvas, DisplayOptions.OptSquareCells != 0);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const uint8_t v = cellsOf[std::size_t(y) * n + x];
      // The test for 0 matters when the threshold is 0, where empty cells would pass otherwise.
      if (v >= threshold && v != 0) {
        if (mode == kModeSides) {
          const int pixel = Rnd((y + 1) * sy);
          const double path = (trace[x / f] + 1) * f * sy;
          // The comparison with side1 swaps the colours between the feet: the part before the path
          // is grey on a step of side 1 and orange on the other.
          cells.Select((pixel < path) == side1 ? grey : orange);
        } else {
          cells.Select(levels[PressureLevel(v)]);
        }
      } else if (global && globalOf[std::size_t(y) * n + x] >= threshold &&
                 globalOf[std::size_t(y) * n + x] != 0) {
        // The global image shows only where the current image has no cell of its own.
        cells.Select(globalStyle);
      } else {
        continue;
      }
      // With cells of 10 pixels in a picture 640 high, cell (0, 0) spans 10 to 21 across and 630
      // to 619 upwards. The extra pixel makes neighbours overlap, so rounding leaves no gaps.
      Cell(cells, Rnd((y + 1) * sy), h - Rnd((x + 1) * sx), Rnd((y + 2) * sy) + 1,
           h - Rnd((x + 2) * sx) - 1);
    }
  }
  // The overlay gets the index in the whole walk, not the number within the step.
  if (DisplayOptions.OptOverlays) DrawStepOverlay(dc, index, s, rect, o);
}

// Here the window is turned before the zones are built, so the loops below use rows and columns as
// they appear on screen.
void TAcquiDR::DrawIso(QPainter* dc, uint16_t image, int32_t step, const TRect& rect) {
  if (dc == nullptr) return;
  EnsureResults();
  const TDrResults& r = DrResults;
  const int s = ViewStep(r, step);
  const int index = image == NbImages ? NbImages : r.E[kWalkFirstImage + s] + image;
  if (index < 0 || index > NbImages) return;
  const uint8_t threshold = CurrentMeasureSettings().Threshold;
  const std::vector<uint8_t> turned =
      TurnedAnticlockwise(StepWindowImage(Image(index), Plate.NbCapX, Plate.NbCapY, r.E, s));
  // The zone image is separate from the pressures because the contour calls read the one and mark
  // the other.
  std::vector<uint8_t> iso(turned.size(), 0);
  BuildIsoImage(turned, iso, static_cast<uint16_t>(turned.size()), threshold);
  if (DisplayOptions.OptIsoContours) {
    // The contour is marked in two calls, one with the bounds 1 and 32 and one with 32 and 64.
    // Both need the zones that BuildIsoImage has just written.
    MarkIsoContour(turned, iso, 1, kStepWindow, kHalfWindow, kStepWindow, 1, threshold);
    MarkIsoContour(turned, iso, 1, kStepWindow, kStepWindow, kStepWindow, kHalfWindow, threshold);
  }
  const int w = rect.Width(), h = rect.Height();
  const double sx = double(w) / kStepWindow * DrawPercent * 0.01;
  const double sy = double(h) / kStepWindow * DrawPercent * 0.01;
  // Half a cell, the radius of a zone's disc.
  const int hx = Rnd(sx * 0.5), hy = Rnd(sy * 0.5);
  TOverlayPainter painter(*dc);
  painter.FillRect(0, 0, w, h, OverlayEntry(kEntryBackground));
  // Rows go from the bottom up, so where discs overlap the upper row covers the lower one.
  for (int j = kStepWindow - 1; j >= 0; --j) {
    for (int k = 0; k < kStepWindow; ++k) {
      const uint8_t c = iso[std::size_t(j) * kStepWindow + k];
      if (c == kIsoOutside) continue;
      const int x = Rnd(k * sx + (sx + 1) * 0.5 - DrawShiftX);
      const int y = Rnd(j * sy + (sy + 1) * 0.5 - DrawShiftY);
      // A value of the zone image is itself the palette entry to draw with.
      painter.SelectPen(OverlayEntry(c));
      painter.SelectBrush(OverlayEntry(c));
      // A contour point is a small dot and appears whether or not OptIsoDiscs is set, while the
      // zones need that option.
      if (c == kIsoContour) {
        painter.Ellipse(x - 1, y - 1, x + 1, y + 1);
      } else if (DisplayOptions.OptIsoDiscs) {
        painter.Ellipse(x - hx, y - hy, x + hx, y + hy);
      }
    }
  }
  painter.SetOpaque(true);
  if (DisplayOptions.OptOverlays) DrawStepOverlay(dc, index, s, rect, StepWindowOffset(r.E, s));
}

// The scale is the map value that counts as 100 %. The side only chooses between the two colour
// tables.
void TAcquiDR::DrawContactMap(QPainter* dc, int32_t step, const TRect& rect, uint8_t side,
                              int32_t scale) {
  if (dc == nullptr) return;
  EnsureResults();
  const int s = ViewStep(DrResults, step);
  // Interpolated replaces this value, so the scales below are taken after it.
  int n = kStepWindow;
  // The map counts images, so no value of it is noise: nothing is dropped when doubled.
  const std::vector<uint8_t> map = Interpolated(
      TurnedAnticlockwise(StepWindowImage(ContactMap, Plate.NbCapX, Plate.NbCapY, DrResults.E, s)),
      0, n);
  const int w = rect.Width(), h = rect.Height();
  const double sx = double(w) / n, sy = double(h) / n;
  TOverlayPainter painter(*dc);
  painter.FillRect(0, 0, w, h, OverlayEntry(kEntryBackground));
  // A scale of 0 would be a divisor. The background is already painted, so the view is left empty
  // and not stale.
  if (scale <= 0) return;
  const auto& colours = side == 1 ? kContactBlues : kContactReds;
  platform::Canvas canvas(*dc);
  TCellPainter cells(canvas, DisplayOptions.OptSquareCells != 0);
  for (int m = 0; m < n; ++m) {
    for (int j = 0; j < n; ++j) {
      // With a scale of 40, a cell pressed in 12 images is at 30 % and falls in class 1.
      const int k = ContactClass(Rnd(map[std::size_t(m) * n + j] * 100.0 / scale));
      if (k < 0) continue;
      cells.Select({colours[k], colours[k]});
      // Each cell is moved back by half its size, which centres it on a multiple of that size.
      // With 10 pixels a cell, cell 1 spans 5 to 16.
      Cell(cells, Rnd(j * sx - sx * 0.5), Rnd(m * sy - sy * 0.5), Rnd((j + 1) * sx - sx * 0.5 + 1),
           Rnd((m + 1) * sy - sy * 0.5 + 1));
    }
  }
}

void TAcquiDR::DrawStepOverlay(QPainter* qdc, int32_t imageIndex, int32_t step, const TRect& rect,
                               int32_t offset) {
  const TDrResults& r = DrResults;
  const int s = ViewStep(r, step);
  const int w = rect.Width(), h = rect.Height();
  if (Plate.NbCapY <= 0) return;
  // One scale serves both directions: 640 pixels over 64 lines give 10 pixels for a line and 10
  // for a column.
  const double t = double(h) / Plate.NbCapY;
  TOverlayPainter dc(*qdc);
  dc.SelectFont(OverlayFont(false));
  dc.SetBackgroundColor(OverlayEntry(kEntryBackground));
  if (DisplayOptions.OptAxes) {
    dc.SelectPen(OverlayEntry(kEntryAxes), 1, Qt::DotLine);
    dc.Line(w / 2, 0, w / 2, h);
  }
  if (DisplayOptions.OptImageNumber) {
    dc.SetTextColor(OverlayEntry(kEntryText));
    DrawWalkCaption(dc, imageIndex, NbImages, Frequence, w);
  }
  if (!DisplayOptions.OptCopTrace) return;
  dc.SelectPen(OverlayEntry(kEntryGaitLine));
  TWalkPath path(dc, OverlayEntry(kEntryGaitLine), DisplayOptions.OptJoinPoints != 0,
                 DisplayOptions.OptStepTicks ? TWalkPath::Tick::Horizontal : TWalkPath::Tick::None);
  // Image 0 is left out of the path even when the step starts there.
  const int first = std::max(r.E[kWalkFirstImage + s], 1);
  // The path stops at the end of the step, at the image shown or at the last result, whichever
  // comes first. For the maximum image the second limit does not shorten it.
  const int last = std::min({r.E[kWalkEndImage + s], imageIndex,
                             static_cast<int>(r.ImageResults.size()) - 1});
  for (int i = first; i <= last; ++i) {
    const TWalkPoint& c = r.ImageResults[i].StepCentre[s];
    if (!c.Valid) continue;
    path.Add({Rnd((c.Y + 1) * t), h - Rnd((c.X - offset) * t)});
  }
}

}  // namespace vardbox
