// What the host calls around a recording: the presets of the parameter dialogs, the
// validate, cancel and pause buttons, and one live reading of the pressure plate's
// centre of pressure and left and right load shares.
#include <QCheckBox>

#include "exports/acquisition_export_support.h"
#include "exports/run_export.h"
#include "plates/connected_plate.h"
#include "plates/plate_family.h"
#include "settings/library_state.h"
#include "forms/param_dialog_shared.h"
#include "forms/param_dyn_form.h"
#include "forms/param_pos_form.h"
#include "acquisition/acquisition.h"
#include "results/foot_result_records.h"
#include "acquisition/foot_results.h"
#include "vardbox.h"
#include "acquisition/acquisition_type.h"
#include "settings/current_measure.h"

namespace vardbox {

namespace {

// VDSetParamAcq types.
// Scans averaged into one image of a preset timed sequence.
constexpr uint16_t kPresetScanFactor = 10;

// The weight the live reading spreads over the sensors, kg.
constexpr double kLiveWeight = 80;

// The live reading's own acquisition: the measurement the host has loaded stays as it is
// while the live display reads.
TAcqui& LiveAcqui() {
  static TAcqui live;
  return live;
}

// The walkway is not read here: the first image it gave last serves.
void TakeHeldImage(TAcqui& live, const TAcqui& held) {
  live.Loaded = held.Loaded && held.DimImage > 0 && held.Images.size() >= held.DimImage;
  if (!live.Loaded) return;
  live.Plate = held.Plate;
  live.DimImage = held.DimImage;
  live.NbImages = 1;
  live.Images.assign(held.Images.begin(), held.Images.begin() + held.DimImage);
}

int32_t ReadDoraCG(float* x, float* y, float* left, float* right) {
  if (!CurrentAcqui) return kAcqFailed;
  TAcqui& acqui = LiveAcqui();
  if (IsWalkway(ConnectedPlate.Model)) {
    TakeHeldImage(acqui, *CurrentAcqui);
  } else {
    acqui.ReadPlatForm(ConnectedPlate, TAcqType::SingleImage, 1, 0, 0);
  }
  acqui.Poids = kLiveWeight;
  if (!acqui.Loaded) return kAcqFailed;

  const int lines = acqui.Plate.NbCapY;
  const int columns = acqui.Plate.NbCapX;
  TResults results(acqui, CurrentMeasureSettings());
  results.ComputeRect(0, 1, 1, lines, columns);
  if (x != nullptr) *x = results.Centre.X;
  if (y != nullptr) *y = results.Centre.Y;
  for (const int side : {1, 2}) {
    TRepartResult upper{};
    TRepartResult lower{};
    results.ComputeDetail(0, side, upper, lower, lines / 2, lines, columns);
    float* share = side == 1 ? left : right;
    if (share != nullptr) *share = upper.LoadShare + lower.LoadShare;
  }
  return 1;
}

}  // namespace
}  // namespace vardbox

using namespace vardbox;

VD_EXPORT void VDSetParamAcq(uint8_t type, int32_t duration, int32_t frequency) {
  RunExport([&] {
    const uint16_t count = SaturatedCount(int64_t{duration} * frequency);
    const TAcqType kind = AcqTypeOf(type);
    if (kind == TAcqType::TwoFeet || kind == TAcqType::Walkway) {
      if (TfmParamDyn* form = ParamDynForm()) {
        form->Frequency = SaturatedCount(frequency);
        form->DurationSec = duration;
        form->ImagesPerFoot = count;
        form->chkVideo->setChecked(false);
      }
    } else if (kind == TAcqType::Sequence) {
      if (TfmParamPos* form = ParamPosForm()) {
        form->Frequency = SaturatedCount(frequency);
        form->DurationSec = duration;
        form->ImageCount = count;
        form->ScanFactor = kPresetScanFactor;
        form->chkVideo->setChecked(false);
      }
    }
  });
}

VD_EXPORT void VDValidate() {
  Validated = true;
}

VD_EXPORT void VDCancel() {
  Idle = true;
}

VD_EXPORT bool VDPause() {
  const bool paused = !Paused;
  Paused = paused;
  return paused;
}

VD_EXPORT int32_t VDReadDoraCG(float* x, float* y, float* left, float* right) {
  return RunExport(kAcqFailed, [&]() -> int32_t { return ReadDoraCG(x, y, left, right); });
}
