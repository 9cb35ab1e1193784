// Gait results of a walkway recording: the steps found in its maximum image, the
// images each step is loaded in, per image and per step the surface, pressures and
// centre of pressure, and the spatio-temporal values of the walk. Everything is
// computed from the images and settings given in TWalkInput.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "numeric/plate_grid.h"
#include "vardbox.h"

namespace vardbox {

// What the walkway results read of a recording and of the settings.
struct TWalkInput {
  std::span<const uint8_t> Images;  // NbImages images, then the maximum image
  uint16_t NbImages = 0;
  TPlateGrid Plate;
  bool Static = false;       // a static recording has no walk
  int32_t Key = -1;          // the recording the results belong to
  bool StepStore = false;    // Key is a step-store key, not a Data key
  double ImagePeriodMs = 0;  // milliseconds between two images
  int32_t Frequence = 0;     // images per second
  double Poids = 0;          // kg
  uint8_t Threshold = 0;     // a sensor above it is loaded
  float PressureFactor = 1;  // g/cm² to the pressure unit
  float ForceUnit = 1;       // 1 in kPa, else the g/cm² to kPa factor 0.09807

  std::span<const uint8_t> Image(int k) const;
  std::span<const uint8_t> MaxImage() const { return Image(NbImages); }
};

// The force unit of a pressure unit code (1 kPa).
float WalkForceUnit(int32_t pressureUnit);

// A point of a trace; Valid false when it has no value.
struct TWalkPoint {
  bool Valid = false;
  float X = 0;
  float Y = 0;
};

// One record appended to a host list: its meaning depends on the request.
using TDrResultRec = ::TDrResultRec;

// Entries of the step table.
constexpr int kWalkSteps = 4;
constexpr int kWalkTableSize = 54;
using TWalkTable = std::array<int32_t, kWalkTableSize>;
// Where each part of the table starts; entry start + k belongs to step k.
constexpr int kWalkFirstColumn = 0, kWalkLastColumn = 4, kWalkFirstLine = 8, kWalkLastLine = 12,
              kWalkFirstImage = 16, kWalkEndImage = 20, kWalkSpeed = 24, kWalkCadence = 25,
              kWalkAngle = 50;

// A step table of one rectangle of sensors (from 0, the last ones included) and no
// other step: the image results of that rectangle alone.
TWalkTable RegionTable(int firstColumn, int firstLine, int lastColumn, int lastLine);

// Results of one image (or of the maximum image) inside the step rectangles.
class TImgRes {
 public:
  void Clear();
  // The step rectangles are those of `e` whose first line is not negative.
  void Compute(std::span<const uint8_t> image, const TPlateGrid& plate, const TWalkTable& e,
               double poids);

  bool Computed = false;
  float CentreX = 0, CentreY = 0;  // sensors + 0.5
  TWalkPoint PeakPoint;
  uint8_t PeakValue = 0;
  int32_t LoadSum = 0;
  double MeanAcc = 0;
  double PeakAcc = 0;
  int32_t Surface = 0;  // a count of sensors, then cm² rounded
  std::array<float, kWalkSteps> StepSurface{};
  std::array<float, kWalkSteps> StepMean{};
  std::array<float, kWalkSteps> StepPeak{};
  std::array<TWalkPoint, kWalkSteps> StepCentre{};
  std::array<int32_t, kWalkSteps> StepSum{};
};

// One sensor list of a step split: indices line x columns + column.
struct TSideList {
  int32_t Count = 0;
  std::vector<int32_t> Sensors;
};

class TDrResults {
 public:
  // 1 computed, or already computed for in.Key; -1 static; minus the image being
  // built when its results could not be built.
  int32_t Calculate(const TWalkInput& in);

  // The steps, their columns and lines (E[0..15] and StepCount), told apart with the
  // median line or with column bands.
  void DetectSteps(const TWalkInput& in);
  // 1; -1 no empty line near the middle; -2 a step longer than 43 columns.
  int32_t FindMedianLine(const TWalkInput& in);
  // First and end images of every step (E[16..23]): 1, or -1 over four steps.
  int32_t TimeSteps(const TWalkInput& in);
  // 1 left or 2 right.
  uint8_t StepSide(int step) const;

  bool ColumnLoaded(const TWalkInput& in, int image, int column, int firstLine,
                    int lastLine) const;
  bool LineLoaded(const TWalkInput& in, int line, int firstColumn, int lastColumn) const;

  // The line of the step's centre of pressure along its columns: 1, or -1.
  int32_t BuildCentreTrace(const TWalkInput& in, int step, std::vector<float>& trace) const;
  // SideLists := the sensors of the step on either side of its trace, and on it: 1 or -1.
  int32_t SplitStepSides(const TWalkInput& in, int step);
  // One record per image first..last of side list 0 or 1 (the maximum image skipped);
  // `withTrace` adds the shares of the sensors on the trace.
  void SideRecords(const TWalkInput& in, int list, int firstImage, int lastImage, bool withTrace,
                   std::vector<TDrResultRec>& out) const;
  // The rounded share of list 0 or 1 in the trace sensors of `image`; `count` of them.
  int32_t TraceShare(const TWalkInput& in, int list, int image, int32_t& count) const;
  // The angle of the step's foot to the walk line, degrees: 1, or -1.
  int32_t FootAngle(const TWalkInput& in, int step, double& slope, double& intercept,
                    double& angle) const;

  // Entries stored as singles: speed 24, cadence 25, foot angles 50..53.
  float Single(int index) const;
  void SetSingle(int index, float value);

  int32_t ComputedFor = -1;
  bool ComputedInStepStore = false;  // ComputedFor is a step-store key
  // The results belong to the recording `in` describes.
  bool ComputedForInput(const TWalkInput& in) const {
    return ComputedFor == in.Key && ComputedInStepStore == in.StepStore;
  }
  float MaxForce = 1.0f;
  int32_t WalkLoadSum = 0;
  float WeightPressure = 0;
  std::vector<TImgRes> ImageResults;
  uint8_t FirstFoot = 0;
  int32_t StepCount = 0;
  TWalkTable E{};
  std::vector<TSideList> SideLists;
  int32_t MedianLine = -1;

 private:
  void BandSteps(const TWalkInput& in);
  void LineRanges(const TWalkInput& in);
  void Pairs(const TWalkInput& in);
};

}  // namespace vardbox
