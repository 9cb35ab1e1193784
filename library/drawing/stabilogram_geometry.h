// Where the stabilogram puts things: its field, its origin, the mapping of posture
// points (millimetres) and pressure-plate centres (sensor units) to pixels with pan and
// zoom, the grid step, the caption texts and the foot schema. Pure numbers, no drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "numeric/plate_grid.h"

namespace vardbox {

constexpr double kPostureFieldMm = 440;  // width of the posture plate's field
// Height of the origin above the bottom edge: the centroid of the three load cells.
constexpr double kPostureOriginMm = 135.4700538379;
// The pressure plate's origin lies this much lower than the posture plate's.
constexpr double kPressureOriginMm = 104.4700538379;

// The integer nearest to x, halves to the even neighbour.
int32_t Nearest(double x);

struct TPointD {
  double x = 0;
  double y = 0;
};

// Field width in millimetres: the posture plate's field, else the pressure plate's width.
double StabilogramField(bool postureMode, const TPlateGrid& plate);
// Samples of the stabilogram: NbImages in posture mode, else images x frequency / 5.
uint16_t StabilogramSamples(bool postureMode, uint16_t nbImages, int32_t frequence);
// The sample shown last for a sample index taken unsigned (-1 shows the whole path);
// -1 when there is no sample.
int32_t LastShownSample(int16_t sampleIndex, uint16_t sampleCount);

// Grid and graduation step in millimetres by the rounded zoom.
int32_t GridStepMm(float zoom);

// First and last k of the grid lines or ticks along one axis.
struct TIndexRange {
  int32_t first = 0;
  int32_t last = -1;
};

// The pixels of one stabilogram picture.
class TStabilogramGeometry {
 public:
  // width x height pixels for a field of `field` mm; the pan is in unzoomed pixels. The
  // origin line lies higher with the posture plate's geometry than with the pressure
  // plate's.
  TStabilogramGeometry(bool postureMode, uint16_t width, uint16_t height, double field,
                       double offsetX, double offsetY, double zoom);

  // Centring shift of the pressure images (sensor units) added to every trace point.
  void SetShift(double shiftX, double shiftY, const TPlateGrid& plate);

  double Width() const { return w_; }
  double Height() const { return h_; }
  double Field() const { return f_; }
  double X0() const { return w_ / 2; }
  double Y0() const { return y0_; }
  double Zoom() const { return zoom_; }
  double OffsetX() const { return offsetX_; }
  double OffsetY() const { return offsetY_; }
  double ScaleX() const { return w_ / f_; }  // pixels per millimetre across
  double ScaleY() const { return h_ / f_; }  // pixels per millimetre down

  // A pixel of the unzoomed picture as drawn.
  TPointD PanZoom(double x, double y) const;
  // A posture point in millimetres (x to the right, y upwards), shifted, panned, zoomed.
  TPointD Posture(double xMm, double yMm) const;
  // A point of the field in millimetres from its middle and its bottom edge.
  TPointD FieldPoint(double xMm, double aboveBottomMm) const;
  // The pressure plate's reference mark: on the middle, 49 mm (on the horizontal scale)
  // below the top edge.
  TPointD PlateMark() const;
  // A pressure-plate centre in sensor units (column, line); false without a plate grid.
  bool Sensor(const TPlateGrid& plate, double column, double line, TPointD& point) const;

  // Grid step in millimetres and in pixels (along the horizontal scale).
  int32_t StepMm() const { return GridStepMm(static_cast<float>(zoom_)); }
  double StepPixels() const { return StepMm() * ScaleX(); }
  // k of the vertical grid lines and of the horizontal axis ticks.
  TIndexRange ColumnRange() const;
  // k of the horizontal grid lines.
  TIndexRange RowRange() const;
  // Position of vertical grid line k, and of horizontal grid line k.
  double GridX(int32_t k) const;
  double GridY(int32_t k) const;
  // The reference axes: the vertical one at AxisX, the horizontal one at AxisY, for
  // a reference centre refOffsetMm above the origin.
  double AxisX() const;
  double AxisY(double refOffsetMm) const;
  // k of the ticks on the vertical axis (0 excluded by the caller) and their positions.
  TIndexRange AxisRowRange(double refOffsetMm) const;
  int32_t AxisTickX(int32_t k) const;
  int32_t AxisTickY(int32_t k, double refOffsetMm) const;
  // A graduation is drawn only more than this many pixels inside the picture.
  bool InsideForTick(int32_t position, double extent) const;

 private:
  double w_, h_, f_, y0_;
  double offsetX_, offsetY_, zoom_;
  double shiftPxX_ = 0, shiftPxY_ = 0;
};

// Grid and graduation label: the step k in the length unit.
int32_t GridLabel(int32_t k, int32_t stepMm, double lengthFactor);

// Caption of the sample shown: its number (or "G" from the last sample on), with
// "/N" when the count is asked for; and its time, empty when the frequency is 0.
std::string StabilogramCaption(uint16_t sampleIndex, uint16_t sampleCount, bool withCount);
std::string StabilogramTime(uint16_t sampleIndex, uint16_t sampleCount, int32_t frequence);
// "Zoom x 1.50".
std::string ZoomText(float zoom);

// The foot length in millimetres for a shoe size, sizes clamped to the table.
double FootLengthMm(uint16_t shoeSize);

// One line of the foot schema in millimetres from the origin (x right, y up).
struct TSegment {
  TPointD from;
  TPointD to;
};
// The two feet in their standard position: four lines each, the left foot's first.
std::vector<TSegment> FootSchemaLines(uint16_t shoeSize);

// The load-cell positions of the posture plate in millimetres from the field's middle
// and bottom edge.
std::vector<TPointD> LoadCellPoints();

// The rectangle of a foot picture in pixels (right and bottom exclusive).
struct TPixelRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};
// Where the left and right foot pictures go for a shoe size.
TPixelRect FootPictureRect(const TStabilogramGeometry& g, uint16_t shoeSize, bool right);

// Point k (0..n) of the confidence ellipse in millimetres: centre (cx, cy), half-axes a
// and b and orientation t in the length unit, converted back by lengthFactor.
TPointD EllipsePoint(double cx, double cy, double a, double b, double t, int32_t k, int32_t n,
                     double lengthFactor);
// The two ends of the slope line.
TSegment SlopeLine(double cx, double cy, double a, double t, double lengthFactor);

}  // namespace vardbox
