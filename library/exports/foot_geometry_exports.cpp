// The foot geometry exports: the centre of pressure of an image in millimetres from
// the plate's centre, and the axis points of the reference image in sensors.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "exports/foot_image_number.h"
#include "exports/run_export.h"
#include "settings/library_state.h"
#include "settings/unit_table.h"
#include "acquisition/acquisition.h"
#include "acquisition/current_acquisition.h"
#include "acquisition/foot_results.h"
#include "numeric/plate_coordinates.h"
#include "vardbox.h"
#include "acquisition/acquisition_type.h"
#include "settings/current_measure.h"

namespace vardbox {

namespace {

constexpr int32_t kFailed = -1;
constexpr int32_t kNoCentre = -2;
constexpr int32_t kBadImage = -5;
constexpr uint8_t kLeftFoot = 1;
constexpr uint8_t kRightFoot = 2;

// Singles into each coupled sample frame of the pressure-plate centre of the left foot
// and of the right foot; the posture plate's centre comes first.
constexpr std::size_t kLeftCentreSingle = 2;
constexpr std::size_t kRightCentreSingle = 4;
// The centre base whose coupled centres follow the centring of the images.
constexpr uint8_t kCentreOnPressurePlate = 4;
// Millimetres added to the Y of a coupled centre to bring it to the posture plate's
// origin (before half the plate's height and the reference offset).
const double kCoupledFrontOffset = 11 - std::sqrt(400.0 * 400.0 - 200.0 * 200.0) / 3;

// Axis point kinds.
constexpr uint8_t kMedialPoints = 2;
constexpr uint8_t kLateralPoints = 6;
constexpr uint8_t kAxesMeeting = 8;
constexpr uint8_t kLastLoadedLine = 12;
constexpr uint8_t kProfileLine = 13;
constexpr uint8_t kFirstLoadedLine = 14;
// Line of kind 12 when no line is loaded (from 1).
constexpr int32_t kDefaultLastLine = 47;
// Columns kept clear at each side of the lines of kinds 12 to 14.
constexpr int32_t kLineInset = 5;
// Line of kind 14 when the profile found no loaded line above.
constexpr int32_t kDefaultFirstLine = 2;

// A centre in sensors; valid when it was computed.
struct TCentre {
  bool computed = false;
  double x = 0;
  double y = 0;
};

// The coupled centre of image number n from the posture sample stream; -5 past it.
int32_t CoupledCentre(const TAcqui& a, int32_t n, uint8_t foot, TCentre& centre) {
  const std::size_t pairs = std::max<uint8_t>(PairsPerFrame, 1);
  const std::size_t offset = foot == kLeftFoot    ? kLeftCentreSingle
                             : foot == kRightFoot ? kRightCentreSingle
                                                  : 0;
  const std::size_t index = std::size_t(n - 1) * 2 * pairs + offset;
  if (n < 1 || (index + 2) * sizeof(float) > a.Samples.size()) return kBadImage;
  float xy[2];
  std::memcpy(xy, a.Samples.data() + index * sizeof(float), sizeof xy);
  centre = {true, xy[0], xy[1]};
  if (a.CentreBase == kCentreOnPressurePlate) {
    centre.x += a.ShiftX;
    centre.y += a.ShiftY;
  }
  return 1;
}

int32_t CgCoord(int32_t id, uint16_t image, uint8_t foot, float* x, float* y) {
  if (!CurrentAcqui || CurrentAcqui->TypeAcq == TAcqType::Walkway) return kFailed;
  if (EnsureCurrentAcqui(id) < 0) return kFailed;
  TAcqui& a = *CurrentAcqui;
  int32_t n = image;
  // A coupled acquisition's centres come from its posture frames, more than its kept
  // images: the frame is checked against the sample stream, without a message.
  if (a.TypeAcq != TAcqType::Coupled && !a.CheckImageNumber(n, "VDGetCgCoord")) return kBadImage;
  TCentre centre;
  auto take = [&centre](const TResults& r) { centre = {r.Computed, r.Centre.X, r.Centre.Y}; };
  if (a.TypeAcq == TAcqType::TwoFeet) {
    const int32_t mapped = FootImageNumber(a, n, foot);
    if (mapped <= static_cast<int32_t>(a.Results.size())) take(a.Results[mapped - 1]);
  } else if (a.TypeAcq == TAcqType::Coupled) {
    if (const int32_t read = CoupledCentre(a, n, foot, centre); read < 0) return read;
  } else if (foot == kLeftFoot || foot == kRightFoot) {
    TResults half(a, CurrentMeasureSettings());
    if (foot == kLeftFoot)
      half.ComputeLeftHalf(n - 1);
    else
      half.ComputeRightHalf(n - 1);
    take(half);
  } else if (n <= static_cast<int32_t>(a.Results.size())) {
    take(a.Results[n - 1]);
  }
  if (!centre.computed) return kNoCentre;
  const TPlateGrid grid = a.Plate.Grid();
  const double length = Units.LengthFactor;
  double cx = ColToCm(grid, centre.x) * length * 10;
  double cy = LineToCm(grid, centre.y) * length * 10;
  if (a.TypeAcq == TAcqType::Coupled)
    cy += kCoupledFrontOffset + grid.lines * double{grid.pitchY} * 0.5 - a.RefOffsetY;
  if (x) *x = static_cast<float>(cx);
  if (y) *y = static_cast<float>(cy);
  return 1;
}

// The integer part of a value, limited to the 32-bit range.
int32_t Truncated(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(std::trunc(value), kLow, kHigh));
}

TPoint Rounded(const TResultPoint& p) {
  return {static_cast<int32_t>(std::nearbyint(p.X)), static_cast<int32_t>(std::nearbyint(p.Y))};
}

uint8_t AxisPoints(uint8_t kind, TPoint* first, TPoint* second) {
  if (!CurrentAcqui) return 0;
  TAcqui& a = *CurrentAcqui;
  int image = a.NbImages;  // the maximum image (the left foot's of a two-feet one)
  if (a.TypeAcq == TAcqType::TwoFeet && a.Foot == kRightFoot) image = a.NbImages + 1;
  if (a.TypeAcq == TAcqType::Static) image = 0;
  if (image >= static_cast<int>(a.Results.size())) return 0;
  TResults& r = a.Results[image];
  r.Measure = CurrentMeasureSettings();  // the export measures with the settings of now
  if (a.TypeAcq == TAcqType::Static) r.ComputeAxisPoints(image);
  if (!r.Computed) return 0;

  TPoint p1 = first ? *first : TPoint{}, p2 = second ? *second : TPoint{};
  const int32_t columns = a.Plate.NbCapX;
  auto across = [&](int32_t line) {
    p1 = {kLineInset, line};
    p2 = {columns - kLineInset, line};
  };
  switch (kind) {
    case kMedialPoints:
      p1 = Rounded(r.LeftMedialFore);
      p2 = Rounded(r.LeftMedialRear);
      break;
    case kLateralPoints:
      p1 = Rounded(r.LeftLateralFore);
      p2 = Rounded(r.LeftLateralRear);
      break;
    case kAxesMeeting: {
      double s2 = 0, b2 = 0, s6 = 0, b6 = 0;
      if (r.GetAxisLine(kMedialPoints, s2, b2) != 1 || r.GetAxisLine(kLateralPoints, s6, b6) != 1)
        return 0;
      p1.X = s6 == s2 ? 1 : Truncated((b2 - b6) / (s6 - s2));
      p1.Y = Truncated(p1.X * s6 + b6);
      break;
    }
    case kLastLoadedLine: {
      int32_t line = kDefaultLastLine;
      for (int l = a.Plate.NbCapY - 1; l >= 0; --l) {
        if (a.RowHasPressure(image, 0, l, r.Measure.Threshold)) {
          line = l + 1;
          break;
        }
      }
      across(line);
      break;
    }
    case kProfileLine:
      across(r.ComputeAxisProfile(image));
      break;
    case kFirstLoadedLine:
      r.ComputeAxisProfile(image);
      across(r.FirstLoadedLine < 0 ? kDefaultFirstLine : r.FirstLoadedLine);
      break;
    default:
      return 1;
  }
  if (first) *first = p1;
  if (second) *second = p2;
  return 1;
}

}  // namespace
}  // namespace vardbox

VD_EXPORT int32_t VDGetCgCoord(int32_t id, uint16_t image, uint8_t foot, float* x, float* y) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::CgCoord(id, image, foot, x, y);
  });
}

VD_EXPORT uint8_t VDGetAxisPoints(uint8_t kind, TPoint* first, TPoint* second) {
  return vardbox::RunExport(0, [&]() -> uint8_t {
    return vardbox::AxisPoints(kind, first, second);
  });
}
