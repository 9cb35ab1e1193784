// The foot result exports: surface and pressures of an image or half image, the
// two-part and medial splits, rectangular and extended zones, and the two zones of a
// dynamic foot, in the units of the unit table.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "exports/foot_image_number.h"
#include "exports/run_export.h"
#include "settings/library_state.h"
#include "settings/unit_table.h"
#include "acquisition/acquisition.h"
#include "acquisition/current_acquisition.h"
#include "acquisition/foot_results.h"
#include "vardbox.h"
#include "acquisition/acquisition_type.h"
#include "settings/current_measure.h"

namespace vardbox {

namespace {

constexpr int32_t kFailed = -1;
constexpr int32_t kNoResults = -2;
// The acquisition's type has no extended zones, whereas kZoneFailed means that its results are
// missing or the zone computation failed.
constexpr int32_t kNoZones = -3;
constexpr int32_t kZoneFailed = -4;
constexpr int32_t kBadImage = -5;
constexpr uint8_t kLeftHalf = 1;
constexpr uint8_t kRightHalf = 2;

// A pressure field of the results in the pressure unit: value / MaxLoadSum x factor.
double Pressure(const TAcqui& a, double value) {
  // An acquisition never measured counts its largest load as 1, as the results do.
  return value / std::max(a.MaxLoadSum, 1) * Units.PressureFactor;
}

// The nearest integer of a value, limited to what a line number can be.
int32_t RoundedLine(double value) {
  if (std::isnan(value)) return 0;
  // The clamp keeps the conversion inside the 32-bit range. Under the default rounding mode a half
  // goes to the even neighbour: 22.5 gives 22 and 23.5 gives 24.
  return static_cast<int32_t>(std::nearbyint(std::clamp(value, -1e9, 1e9)));
}

// The stored results of image number n (from 1); null when there are none.
const TResults* StoredResults(const TAcqui& a, int32_t n) {
  // A two-feet maximum image has number NbImages + 1 or NbImages + 2, so the list may be too short
  // for a number that passed the image check.
  if (n < 1 || n > static_cast<int32_t>(a.Results.size())) return nullptr;
  return &a.Results[n - 1];
}

// Loads the acquisition and checks image number `n` as `caller`: 1, or the failure.
int32_t LoadAndCheck(int32_t id, int32_t& n, const char* caller) {
  // The load comes first because the number is checked against the acquisition it leaves in
  // CurrentAcqui. Callers may use CurrentAcqui only after a result of 1.
  if (EnsureCurrentAcqui(id) < 0) return kFailed;
  return CurrentAcqui->CheckImageNumber(n, caller) ? 1 : kBadImage;
}

int32_t Result(int32_t id, uint16_t image, uint8_t kind, TDoraResult* out) {
  TDoraResult r;
  // The caller's record is overwritten with a default one before anything can fail, so figures of
  // an earlier call do not survive an error.
  if (out) *out = r;
  int32_t n = image;
  if (const int32_t loaded = LoadAndCheck(id, n, "VDResult"); loaded < 0) return loaded;
  const TAcqui& a = *CurrentAcqui;
  // The walkway keeps results of its own.
  if (a.TypeAcq == TAcqType::Walkway) return kNoResults;
  int32_t code = kNoResults;
  // Outside two-feet acquisitions, kinds 1 and 2 measure half of the image afresh, while other
  // kinds read the stored whole image. In a two-feet acquisition the kind selects the side's image
  // instead: with 40 images, image 5 of kind 2 is number 25, read from Results[24], and image 21
  // of kind 2 is number 42, the right maximum image.
  if (a.TypeAcq != TAcqType::TwoFeet && (kind == kLeftHalf || kind == kRightHalf)) {
    TResults half(*CurrentAcqui, CurrentMeasureSettings());
    if (kind == kLeftHalf)
      half.ComputeLeftHalf(n - 1);
    else
      half.ComputeRightHalf(n - 1);
    // The pressures are filled even when the half was not computed; the code then stays at
    // kNoResults and the surface at its default, so callers must look at the code first.
    r.PMax = static_cast<float>(Pressure(a, half.PeakValue * double{half.WeightPressure}));
    r.PMoy = static_cast<float>(Pressure(a, half.MeanAcc));
    if (half.Computed) {
      r.Surface = static_cast<float>(half.Surface * double{Units.SurfaceFactor});
      code = 1;
    }
  } else if (const TResults* s = StoredResults(a, FootImageNumber(a, n, kind)); s && s->Computed) {
    r.Surface = static_cast<float>(s->Surface * double{Units.SurfaceFactor});
    r.PMax = static_cast<float>(Pressure(a, s->PeakValue * double{s->WeightPressure}));
    r.PMoy = static_cast<float>(s->MeanAcc);  // already in the pressure unit
    code = 1;
  }
  if (out) *out = r;
  return code;
}

// The upper and lower parts of the image, split at `ratio` of the line count (half
// without a ratio).
int32_t Repart(const char* caller, int32_t id, uint16_t image, uint8_t foot,
               std::optional<float> ratio, TRepartResult* upper, TRepartResult* lower) {
  // As in Result, both outputs are reset before the load can fail.
  TRepartResult u, l;
  if (upper) *upper = u;
  if (lower) *lower = l;
  int32_t n = image;
  if (const int32_t loaded = LoadAndCheck(id, n, caller); loaded < 0) return loaded;
  TAcqui& a = *CurrentAcqui;
  n = FootImageNumber(a, n, foot);
  const int lines = a.Plate.NbCapY;
  // The ratio is not limited to 0..1 here. With 47 lines, no ratio gives 47 / 2 = 23 by integer
  // division, while a ratio of 0.5 gives 23.5, rounded to 24.
  const int split = ratio ? RoundedLine(lines * double{*ratio}) : lines / 2;
  TResults fresh(a, CurrentMeasureSettings());
  fresh.ComputeDetail(n - 1, foot, u, l, split, lines, a.Plate.NbCapX);
  if (upper) *upper = u;
  if (lower) *lower = l;
  return 1;
}

// Works on the acquisition already held, without loading one, and appends to the list without
// clearing it. The records come in image order with the side's maximum image last.
int32_t ResultZone(uint8_t foot, uint16_t firstLine, uint16_t firstColumn, uint16_t lineCount,
                   uint16_t columnCount, std::vector<TZoneResultRec>* list) {
  if (!CurrentAcqui || !list) return kFailed;
  TAcqui& a = *CurrentAcqui;
  const int half = a.NbImages / 2;
  // Any foot but 1 counts as the right one. With 40 images the left foot takes indexes 0 to 19 and
  // then 40, the right foot 20 to 39 and then 41, which makes 21 records either way.
  const bool left = foot == kLeftHalf;
  const int first = left ? 0 : half;
  const int end = left ? half : a.NbImages;
  const int maxImage = left ? a.NbImages : a.NbImages + 1;
  TResults scratch(a, CurrentMeasureSettings());
  auto measure = [&](int image) {
    scratch.ComputeRect(image, firstLine, firstColumn, lineCount, columnCount);
    TZoneResultRec record;
    record.Surface = static_cast<float>(scratch.Surface * double{Units.SurfaceFactor});
    record.PMax = static_cast<float>(Pressure(a, scratch.PeakAcc));
    // An unloaded zone keeps the record's default mean, which also avoids dividing by a zero
    // surface. A load sum of 500 with a coefficient of 0.02 over a surface of 10 gives 1000, times
    // the pressure factor.
    if (scratch.LoadSum != 0 && scratch.Surface != 0)
      record.PMoy = static_cast<float>(scratch.LoadSum * double{a.DynLoadCoef} / scratch.Surface *
                                       1000 * Units.PressureFactor);
    list->push_back(record);
  };
  for (int k = first; k < end; ++k) measure(k);
  measure(maxImage);
  return 1;
}

// Unlike Result and Repart, a failed load or image check leaves both parts as the caller passed
// them.
int32_t ResultMedial(int32_t id, uint16_t image, uint8_t foot, uint16_t firstLine,
                     uint16_t lineCount, TMedialResult* part1, TMedialResult* part2) {
  int32_t n = image;
  if (const int32_t loaded = LoadAndCheck(id, n, "VDResultMedial"); loaded < 0) return loaded;
  TAcqui& a = *CurrentAcqui;
  n = FootImageNumber(a, n, foot);
  TResults fresh(a, CurrentMeasureSettings());
  // One pass fills both parts: the plain fields hold the first and those ending in 2 the second,
  // so they are read only after this call.
  fresh.ComputeMedial(n - 1, foot, firstLine, lineCount);
  auto part = [&](int32_t surface, double peak, int32_t sum) {
    TMedialResult r;
    r.Surface = static_cast<float>(surface * double{Units.SurfaceFactor});
    r.PMax = static_cast<float>(Pressure(a, peak));
    // An empty part reports a mean of 1, not 0, which also avoids the division by zero.
    r.PMoy = surface == 0 ? 1.0f
                          : static_cast<float>(sum * double{a.DynLoadCoef} / surface * 1000 *
                                               Units.PressureFactor);
    r.Load = static_cast<float>(Pressure(a, sum * double{fresh.WeightPressure}));
    return r;
  };
  if (part1) *part1 = part(fresh.Surface, fresh.PeakAcc, fresh.LoadSum);
  if (part2) *part2 = part(fresh.Surface2, fresh.PeakAcc2, fresh.LoadSum2);
  return 1;
}

int32_t ResultZoneExt(const std::array<float, 8>& lines, const std::array<int32_t, 5>& bounds,
                      int32_t zone, std::vector<TZoneExtResultRec>* list) {
  if (!CurrentAcqui || !list) return kFailed;
  TAcqui& a = *CurrentAcqui;
  // The side is not a parameter: it is the foot last set on the acquisition, for instance by
  // VDDraw or VDRecupOneFoot, so those calls change what is measured here.
  const uint8_t side = a.Foot;
  // Zones are measured on the maximum image, except for a static acquisition, which uses index 0.
  // With 40 images, a two-feet acquisition uses index 40 for the left foot and 41 for any other
  // side, and a sequence uses 40.
  int image = 0;
  switch (a.TypeAcq) {
    case TAcqType::Static:
      break;
    case TAcqType::TwoFeet:
      image = side == kLeftHalf ? a.NbImages : a.NbImages + 1;
      break;
    case TAcqType::Sequence:
    case TAcqType::Coupled:
      image = a.NbImages;
      break;
    default:
      return kNoZones;
  }
  if (image >= static_cast<int>(a.Results.size())) return kZoneFailed;
  // This is a reference to the stored results, so the settings written below stay with the
  // acquisition after the call.
  TResults& r = a.Results[image];
  r.Measure = CurrentMeasureSettings();  // the export measures with the settings of now
  // Must come before ComputeZonesExt, which receives neither the image nor the lines and bounds
  // and so depends on what this call leaves in r.
  r.PrepareZonesExt(image, side, lines, bounds);
  return r.ComputeZonesExt(side, zone, *list) < 0 ? kZoneFailed : 1;
}

int32_t CalcResults2Zones(uint8_t foot, int32_t splitLine, std::vector<TZoneExtResultRec>* upper,
                          std::vector<TZoneExtResultRec>* lower) {
  if (!CurrentAcqui || !upper || !lower) return kFailed;
  // The code of the acquisition's own method is handed on unchanged, whereas ResultZoneExt reduces
  // its outcome to 1 or a failure code.
  return CurrentAcqui->CalcResults2Zones(foot, splitLine, *upper, *lower, CurrentMeasureSettings());
}

}  // namespace
}  // namespace vardbox

VD_EXPORT int32_t VDResult(int32_t id, uint16_t image, uint8_t kind, TDoraResult* result) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::Result(id, image, kind, result);
  });
}

VD_EXPORT int32_t VDResultDet(int32_t id, uint16_t image, uint8_t foot, TRepartResult* upper,
                              TRepartResult* lower) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    // The missing ratio selects the integer half of the line count, which can differ by a line
    // from passing 0.5 to VDResultRepart.
    return vardbox::Repart("VDResultDet", id, image, foot, std::nullopt, upper, lower);
  });
}

VD_EXPORT int32_t VDResultRepart(int32_t id, uint16_t image, uint8_t foot, float ratio,
                                 TRepartResult* upper, TRepartResult* lower) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::Repart("VDResultRepart", id, image, foot, ratio, upper, lower);
  });
}

// The acquisition id is accepted but ignored: the host must already have loaded the acquisition it
// wants measured.
VD_EXPORT int32_t VDResultZone(int32_t, uint8_t foot, uint16_t firstLine, uint16_t firstColumn,
                               uint16_t lineCount, uint16_t columnCount,
                               std::vector<TZoneResultRec>* list) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::ResultZone(foot, firstLine, firstColumn, lineCount, columnCount, list);
  });
}

VD_EXPORT int32_t VDResultMedial(int32_t id, uint16_t image, uint8_t foot, uint16_t firstLine,
                                 uint16_t lineCount, TMedialResult* part1, TMedialResult* part2) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::ResultMedial(id, image, foot, firstLine, lineCount, part1, part2);
  });
}

VD_EXPORT int32_t VDResultZoneExt(float a1, float a2, float a3, float a4, float a5, float a6,
                                  float a7, float a8, int32_t b1, int32_t b2, int32_t b3,
                                  int32_t b4, int32_t b5, int32_t zone,
                                  std::vector<TZoneExtResultRec>* list) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    // The eight floats and five integers are packed in parameter order, and PrepareZonesExt
    // receives them by position.
    return vardbox::ResultZoneExt({a1, a2, a3, a4, a5, a6, a7, a8}, {b1, b2, b3, b4, b5}, zone,
                                  list);
  });
}

VD_EXPORT int32_t VDCalcResults2Zones(uint8_t foot, int32_t splitLine,
                                      std::vector<TZoneExtResultRec>* upper,
                                      std::vector<TZoneExtResultRec>* lower) {
  return vardbox::RunExport(vardbox::kFailed, [&]() -> int32_t {
    return vardbox::CalcResults2Zones(foot, splitLine, upper, lower);
  });
}
