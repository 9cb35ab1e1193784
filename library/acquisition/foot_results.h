// The foot results of one image or one region of an image: loaded surface, peak and
// mean pressure, centres of pressure, the axis points and lines of the feet, the
// two-part and medial splits and the extended zones. The acquisition keeps one per
// stored image. Regions are given in lines and columns counted from 1; every point
// is in sensor coordinates counted from 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "numeric/measure_settings.h"
#include "results/foot_result_records.h"

namespace vardbox {

class TAcqui;

struct TResultPoint {
  bool Valid = false;
  float X = 0;  // column
  float Y = 0;  // line
};

// Sensors a zone list records at most; further sensors of the zone are left out.
constexpr int kZoneListCapacity = 200;
// Zone lists of the extended zones.
constexpr int kExtZoneCount = 12;

// The sensors of one zone, as indexes line x columns + column.
struct TZoneSensorList {
  int32_t Count = 0;
  std::array<int32_t, kZoneListCapacity> Index{};
  void Add(int32_t index) {
    if (Count < kZoneListCapacity) Index[Count++] = index;
  }
};

// A point of the axis geometry (sensor coordinates, fractions allowed).
struct TAxisPoint {
  double X = 0;
  double Y = 0;
};

// The perpendicular through a point to an axis line: Y = Slope x X + Intercept.
struct TPerpendicular {
  TAxisPoint Foot;  // where it meets the axis
  double Intercept = 0;
  double Slope = 0;     // kept as the caller set it when the axis is horizontal
  double Distance = 0;  // from the point to Foot, mm
};

// Where the perpendicular through a point meets the medial and the lateral lines.
struct TFootWidths {
  TAxisPoint Medial;
  TAxisPoint Lateral;
  double MedialDistance = 0;   // mm from the point
  double LateralDistance = 0;  // mm from the point
};

class TResults {
 public:
  // `measure`: the threshold and units every measure of this object uses.
  TResults(TAcqui& acqui, const TMeasureSettings& measure) : Measure(measure), Acqui(&acqui) {}

  // --- Region measures (image: index in the acquisition's image stream) ---

  // Count, sum, peak, centre, surface and pressures of the loaded sensors of a region.
  void ComputeRect(int image, int firstLine, int firstColumn, int lineCount, int columnCount);
  // LeftCentre and RightCentre of the plate's halves, then the whole image measured.
  void ComputeImage(int image);
  // The region measure over the left or right half (an odd last column is in neither).
  void ComputeLeftHalf(int image);
  void ComputeRightHalf(int image);
  // Centre of a region into Centre (which 0), LeftCentre (1) or RightCentre (2).
  void ComputePart(int image, int which, int firstLine, int firstColumn, int lineCount,
                   int columnCount);
  // Largest value of a region into PeakValue and PeakPoint.
  void ComputePeak(int image, int firstLine, int firstColumn, int lineCount, int columnCount);

  // --- Axis points and axis geometry ---

  // The quadrant centres and peaks and the medial and lateral points of one image.
  void ComputeAxisPoints(int image);
  // Medial (mode 1) or lateral (mode 2) fore and rear points of the left (side 1) or
  // right (side 2) foot.
  void ComputeEdgePoints(int image, int side, int mode, int firstLine, int firstColumn,
                         int lineCount, int columnCount);
  // Line of `kind` through two axis points: 1, or -1 when a point is missing.
  int32_t GetAxisLine(int kind, double& slope, double& intercept) const;
  // Perpendicular through (x, y) to the line of kind 0..7; perpendicular.Slope is the
  // caller's when the axis is horizontal. 1, or -1 when the line is missing.
  int32_t GetPerpendicular(int kind, double x, double y, TPerpendicular& perpendicular) const;
  // Foot widths through (x, y) across the axis of kind 0, 1, 4 or 5: 1, or -1.
  int32_t GetFootWidths(int kind, double x, double y, TFootWidths& widths) const;
  // Angle in degrees between the feet's lines (kind 0 centres, 1 peaks, 2 medial): 1, or -1.
  int32_t GetAxisAngle(int kind, double& angle) const;
  // The narrowest line near the top of the foot (from 1); sets FirstLoadedLine.
  int32_t ComputeAxisProfile(int image);

  // --- Splits and zones ---

  // Upper (lines 1..splitLine) and lower parts of the whole width (part 0) or of the
  // left (1) or right (2) half, in the records. -1: the records carry the results.
  int32_t ComputeDetail(int image, int part, TRepartResult& upper, TRepartResult& lower,
                        int splitLine, int lineCount, int columnCount);
  // Medial and lateral parts of lines firstLine.. (from 1): part 1 into the first
  // fields, part 2 into the fields ending in 2.
  void ComputeMedial(int image, int side, int firstLine, int lineCount);
  // The part (1 or 2) of the sensor at (column, line), from 0, of the foot `side`; the
  // medial view asks at fractions of a sensor.
  int MedialSide(int side, double column, double line) const;
  // The twelve zone lists of the loaded sensors of an image, from two oblique lines
  // (lines[4..5] slope and intercept of A, lines[6..7] of B; lines[0..3] unused) and
  // five line bounds.
  void PrepareZonesExt(int image, int side, const std::array<float, 8>& lines,
                       const std::array<int32_t, 5>& bounds);
  // One record per image of the side for zone 1..: 1, or -1 without such a zone list.
  int32_t ComputeZonesExt(int side, int zone, std::vector<TZoneExtResultRec>& list);

  // --- Fields ---
  bool Computed = false;  // the region measure found a value sum of at least 2
  TResultPoint Centre;
  TResultPoint LeftCentre;
  TResultPoint RightCentre;
  TResultPoint PeakPoint;
  uint8_t PeakValue = 0;
  double PeakAcc = 0;  // peak pressure; in the pressure unit once CalcResults normalised it
  double PeakAcc2 = 0;
  int32_t LoadSum = 0;  // loaded-value sum
  int32_t LoadSum2 = 0;
  double MeanAcc = 0;  // mean pressure; in the pressure unit once normalised
  double MeanAcc2 = 0;
  int32_t Surface = 0;  // the loaded count, then (from 4 sensors) the rounded cm²
  int32_t Surface2 = 0;
  float WeightPressure = 0;  // g/cm² of the whole weight on one sensor
  TResultPoint LeftUpperCentre;
  TResultPoint RightUpperCentre;
  TResultPoint LeftLowerCentre;
  TResultPoint RightLowerCentre;
  TResultPoint LeftUpperPeak;
  TResultPoint RightUpperPeak;
  TResultPoint LeftLowerPeak;
  TResultPoint RightLowerPeak;
  TResultPoint LeftMedialFore;
  TResultPoint RightMedialFore;
  TResultPoint LeftMedialRear;
  TResultPoint RightMedialRear;
  TResultPoint LeftLateralFore;
  TResultPoint RightLateralFore;
  TResultPoint LeftLateralRear;
  TResultPoint RightLateralRear;
  int32_t FirstLoadedLine = 0;
  std::array<uint8_t, 4> QuadrantPeaks{};  // upper left, upper right, lower left, lower right
  TMeasureSettings Measure;
  std::vector<TZoneSensorList> ZoneLists;  // empty until PrepareZonesExt
  TAcqui* Acqui;                           // the owning acquisition

 private:
  std::span<const uint8_t> ImageBytes(int image) const;
  // The two points of the axis line of `kind`; nullptr for a kind without a line.
  std::array<const TResultPoint*, 2> LinePoints(int kind) const;
  // What the region measure clears before its visit.
  void ClearMeasure();
  // PeakValue and PeakPoint from the line where a scan met its largest value first,
  // at the first column of [begin, end) holding it; nothing when it met none above 0.
  void PlacePeak(std::span<const uint8_t> pixels, int columns, int begin, int end, uint8_t value,
                 int line);
  // Steps after the visit: centre, surface and pressures from the loaded moments.
  void FinishMeasure(int64_t count, int64_t sum, int64_t columnMoment, int64_t lineMoment);
};

}  // namespace vardbox
