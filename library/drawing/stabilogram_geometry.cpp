/*
 * Turns millimetres and sensor units into pixels of the stabilogram picture, and supplies the
 * ticks, labels, foot outlines and ellipse points placed on it. A geometry object fixes the scale
 * and origin line when built. SetShift, if wanted, must come before mapping, because Posture and
 * Sensor add the stored shift while the grid, the axes and the fixed plate marks leave it out.
 * Positions are first worked out in unzoomed pixels, then panned, then zoomed, and rounded last.
 */
#include "drawing/stabilogram_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "numeric/shoe_size_table.h"

namespace vardbox {

namespace {

// Grid steps in millimetres at the rounded zooms 1, 2 and 3; any other zoom takes the last.
constexpr int32_t kStepAtZoom1 = 50;
constexpr int32_t kStepAtZoom2 = 25;
constexpr int32_t kStepAtZoom3 = 15;
constexpr int32_t kStepOtherwise = 10;

constexpr int32_t kTickMargin = 20;  // pixels a graduation keeps from the picture's edges

// The foot schema: heel points and the length of the toe and heel lines, millimetres.
constexpr double kHeelX = 7.489;
constexpr double kHeelY = -80.470055;
constexpr double kFootLineMm = 107;
constexpr double kHeelLineX = 114.489;
constexpr double kFootTurn = 15 * std::numbers::pi / 180;  // each foot turned outwards

// Foot pictures: width over length, gap from the middle and height above the origin line.
constexpr double kPictureAspect = 5.0 / 9.0;
constexpr double kPictureGapMm = 10;
constexpr double kPictureTopBelowToesMm = 70.5;

// Load cells of the posture plate: the front one on the middle, the two rear ones
// either side, in millimetres from the field's middle and bottom edge.
constexpr double kFrontCellMm = 366.4101615138;
constexpr double kRearCellSideMm = 200;
constexpr double kRearCellMm = 20;
// The pressure plate's reference mark below the top edge.
constexpr double kPlateMarkMm = 49;

}  // namespace

// Rounding follows the current floating-point mode, by default 2.5 to 2 and 3.5 to 4. The result
// must fit in 32 bits, so callers keep divisors such as the grid step above zero.
int32_t Nearest(double x) {
  return static_cast<int32_t>(std::nearbyint(x));
}

double StabilogramField(bool postureMode, const TPlateGrid& plate) {
  if (postureMode) return kPostureFieldMm;
  return plate.columns * static_cast<double>(plate.pitchX);
}

uint16_t StabilogramSamples(bool postureMode, uint16_t nbImages, int32_t frequence) {
  if (postureMode) return nbImages;
  // The product is formed in double, so it cannot overflow an integer: 100 images at a frequency
  // of 40 give 800 samples.
  return static_cast<uint16_t>(Nearest(nbImages * static_cast<double>(frequence) * 0.2));
}

int32_t LastShownSample(int16_t sampleIndex, uint16_t sampleCount) {
  if (sampleCount == 0) return -1;
  // Read as unsigned, -1 becomes 65535, which the minimum cuts to the last sample: with 10
  // samples, -1 gives 9 and 4 stays 4.
  return std::min<int32_t>(static_cast<uint16_t>(sampleIndex), sampleCount - 1);
}

int32_t GridStepMm(float zoom) {
  // The zoom is rounded before the choice, so 1.4 still uses 50 mm and 1.6 uses 25 mm, while 0.4
  // rounds to 0 and falls to the default.
  switch (Nearest(zoom)) {
    case 1:
      return kStepAtZoom1;
    case 2:
      return kStepAtZoom2;
    case 3:
      return kStepAtZoom3;
    default:
      return kStepOtherwise;
  }
}

TStabilogramGeometry::TStabilogramGeometry(bool postureMode, uint16_t width, uint16_t height,
                                           double field, double offsetX, double offsetY,
                                           double zoom)
    : w_(width), h_(height), f_(field), offsetX_(offsetX), offsetY_(offsetY), zoom_(zoom) {
  // Pixel rows count downwards, so the origin's height is taken from the bottom edge. For 440
  // pixels over 440 mm the posture origin lies at about row 304.5 and the pressure origin at
  // 335.5.
  y0_ = h_ - (postureMode ? kPostureOriginMm : kPressureOriginMm) * h_ / f_;
}

void TStabilogramGeometry::SetShift(double shiftX, double shiftY, const TPlateGrid& plate) {
  // Sensor units become unzoomed pixels: a shift of 2 on 48 columns across 480 pixels is 20
  // pixels. An empty grid gives no shift instead of a division by zero.
  shiftPxX_ = plate.columns ? shiftX * w_ / plate.columns : 0;
  shiftPxY_ = plate.lines ? shiftY * h_ / plate.lines : 0;
}

TPointD TStabilogramGeometry::PanZoom(double x, double y) const {
  // Subtracting the pan before zooming puts the unzoomed point (offsetX, offsetY) in the top left
  // corner at any zoom.
  return {(x - offsetX_) * zoom_, (y - offsetY_) * zoom_};
}

TPointD TStabilogramGeometry::Posture(double xMm, double yMm) const {
  return PanZoom(X0() + xMm * ScaleX() + shiftPxX_, y0_ - yMm * ScaleY() + shiftPxY_);
}

TPointD TStabilogramGeometry::FieldPoint(double xMm, double aboveBottomMm) const {
  // Heights here start at the bottom edge, not at the origin line, and the centring shift is left
  // out because these points belong to the plate.
  return PanZoom(X0() + xMm * ScaleX(), h_ - aboveBottomMm * ScaleY());
}

TPointD TStabilogramGeometry::PlateMark() const {
  return PanZoom(X0(), kPlateMarkMm * ScaleX());
}

bool TStabilogramGeometry::Sensor(const TPlateGrid& plate, double column, double line,
                                  TPointD& point) const {
  if (plate.columns == 0 || plate.lines == 0) return false;
  // Half a unit leads to the middle of a sensor cell: column 0 of 48 across 480 pixels lands at 5,
  // not 0, before the shift and the pan.
  point = PanZoom((column + 0.5) * w_ / plate.columns + shiftPxX_,
                  (line + 0.5) * h_ / plate.lines + shiftPxY_);
  return true;
}

TIndexRange TStabilogramGeometry::ColumnRange() const {
  const double d = StepPixels();
  return {Nearest((-w_ / 2 - offsetX_) / d), Nearest((w_ / 2 + offsetX_) / d)};
}

TIndexRange TStabilogramGeometry::RowRange() const {
  const double d = StepPixels();
  return {Nearest((-h_ / 2 - offsetY_) / d), Nearest((h_ / 2 + offsetY_) / d)};
}

double TStabilogramGeometry::GridX(int32_t k) const {
  return (k * StepPixels() + w_ / 2 - offsetX_) * zoom_;
}

double TStabilogramGeometry::GridY(int32_t k) const {
  // Rows use the same pixel step as columns, so the grid cells stay square even when the two
  // scales differ.
  return (k * StepPixels() + h_ / 2 - offsetY_) * zoom_;
}

double TStabilogramGeometry::AxisX() const {
  return (w_ / 2 - offsetX_) * zoom_;
}

double TStabilogramGeometry::AxisY(double refOffsetMm) const {
  return (y0_ - refOffsetMm * ScaleY() - offsetY_) * zoom_;
}

TIndexRange TStabilogramGeometry::AxisRowRange(double refOffsetMm) const {
  const double d = StepPixels();
  const double y = AxisY(refOffsetMm);
  // This range is generous: with the axis at row 304.5 of 440, a 50-pixel step and no pan, it runs
  // from -10 to 10. The caller must drop the ticks outside the picture with InsideForTick.
  return {Nearest((-y - h_ / 2 - offsetY_) / d), Nearest((h_ / 2 + y + offsetY_) / d)};
}

int32_t TStabilogramGeometry::AxisTickX(int32_t k) const {
  return Nearest(GridX(k));
}

int32_t TStabilogramGeometry::AxisTickY(int32_t k, double refOffsetMm) const {
  // For k = 0 this is the rounded AxisY, and positive k lies below the axis, so its label needs a
  // minus sign.
  return Nearest((y0_ - refOffsetMm * ScaleY() + k * StepPixels() - offsetY_) * zoom_);
}

bool TStabilogramGeometry::InsideForTick(int32_t position, double extent) const {
  return position > kTickMargin && position < extent - kTickMargin;
}

int32_t GridLabel(int32_t k, int32_t stepMm, double lengthFactor) {
  // Rounding comes after the unit conversion: k = 2 at 25 mm with a factor of 0.1 reads 5.
  return Nearest(k * lengthFactor * stepMm);
}

std::string StabilogramCaption(uint16_t sampleIndex, uint16_t sampleCount, bool withCount) {
  std::string text = sampleIndex < sampleCount ? std::to_string(sampleIndex + 1) : "G";
  if (withCount) text += "/" + std::to_string(sampleCount);
  return text;
}

std::string StabilogramTime(uint16_t sampleIndex, uint16_t sampleCount, int32_t frequence) {
  if (frequence == 0) return {};
  // The index counts from 0 but the time includes the shown sample: index 49 at a frequency of 100
  // gives 500 ms. An index past the end gives the whole duration.
  const int32_t shown = sampleIndex < sampleCount ? sampleIndex + 1 : sampleCount;
  char text[64];
  std::snprintf(text, sizeof text, "%.0f ms", shown * 1000.0 / frequence);
  return text;
}

std::string ZoomText(float zoom) {
  char text[64];
  std::snprintf(text, sizeof text, "Zoom x %3.2f", static_cast<double>(zoom));
  return text;
}

double FootLengthMm(uint16_t shoeSize) {
  return 10.0 * ShoeSizeRow(shoeSize).a;
}

std::vector<TSegment> FootSchemaLines(uint16_t shoeSize) {
  const double l = FootLengthMm(shoeSize);
  // The foot's length runs along (-sin, cos) and its cross lines along (-cos, -sin), which turns
  // the left foot outwards while keeping its corners square.
  const double s = std::sin(kFootTurn), c = std::cos(kFootTurn);
  const TPointD heel{-kHeelX, kHeelY};
  const TPointD heelEnd{-kHeelLineX * c, kHeelY - kFootLineMm * s};
  const TPointD toe{-kHeelX - l * s, kHeelY + l * c};
  const TPointD toeEnd{toe.x - kFootLineMm * c, toe.y - kFootLineMm * s};
  const TPointD outerEnd{-kHeelX - kFootLineMm * c, kHeelY - kFootLineMm * s};
  std::vector<TSegment> lines = {{heel, heelEnd}, {heel, toe}, {toe, toeEnd}, {toeEnd, outerEnd}};
  // The right foot mirrors the left in x. The bound stays at 4 because the vector grows in the
  // loop. The new segment is built from the old one before push_back can move the storage, so the
  // reference must not be used after that call.
  for (int i = 0; i < 4; ++i) {
    const TSegment& left = lines[i];
    lines.push_back({{-left.from.x, left.from.y}, {-left.to.x, left.to.y}});
  }
  return lines;
}

std::vector<TPointD> LoadCellPoints() {
  // The mean height of these cells, (366.41 + 20 + 20) / 3 = 135.47 mm, is the posture origin, so
  // changing one means changing the other.
  return {{0, kFrontCellMm}, {-kRearCellSideMm, kRearCellMm}, {kRearCellSideMm, kRearCellMm}};
}

TPixelRect FootPictureRect(const TStabilogramGeometry& g, uint16_t shoeSize, bool right) {
  const double l = FootLengthMm(shoeSize);
  const double zoom = g.Zoom();
  // A foot of 270 mm gets a picture 150 mm wide: the right one covers 10 to 160 mm from the
  // middle, the left one -160 to -10.
  const double left = right ? g.Width() / 2 + kPictureGapMm * g.ScaleX()
                            : (-l * kPictureAspect - kPictureGapMm) * g.ScaleX() + g.Width() / 2;
  TPixelRect r;
  r.left = Nearest((left - g.OffsetX()) * zoom);
  // The top lies l - 70.5 mm above the origin line, so the bottom stays 70.5 mm below it for every
  // shoe size.
  r.top = Nearest((g.Y0() - (l - kPictureTopBelowToesMm) * g.ScaleY() - g.OffsetY()) * zoom);
  r.width = Nearest(l * kPictureAspect * g.ScaleX() * zoom);
  r.height = Nearest(l * g.ScaleY() * zoom);
  return r;
}

TPointD EllipsePoint(double cx, double cy, double a, double b, double t, int32_t k, int32_t n,
                     double lengthFactor) {
  // Both k = 0 and k = n give the same point up to rounding, which closes the outline. The test on
  // n avoids a division by zero.
  const double u = n > 0 ? 2 * std::numbers::pi * k / n : 0;
  const double ct = std::cos(t), st = std::sin(t), cu = std::cos(u), su = std::sin(u);
  // The point (a cos u, b sin u) is turned by t, moved to the centre and only then divided by
  // lengthFactor, which must not be zero.
  return {(a * ct * cu - b * st * su + cx) / lengthFactor,
          (a * st * cu + b * ct * su + cy) / lengthFactor};
}

TSegment SlopeLine(double cx, double cy, double a, double t, double lengthFactor) {
  // Fifteen half-axes each way carry the line well past the ellipse: a = 10 reaches 150 units on
  // either side of the centre.
  const double dx = 15 * a * std::cos(t), dy = 15 * a * std::sin(t);
  return {{(cx + dx) / lengthFactor, (cy + dy) / lengthFactor},
          {(cx - dx) / lengthFactor, (cy - dy) / lengthFactor}};
}

}  // namespace vardbox
