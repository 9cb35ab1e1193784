// The multi-step recording: one foot step per pass over a small plate, scaled by the
// series' gain, turned upright and kept in the step store; and the operations on the
// stored steps that the host's thumbnails call.
#include <QCheckBox>
#include <algorithm>
#include <cmath>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/acquisition_type.h"
#include "exports/acquisition_export_support.h"
#include "exports/run_export.h"
#include "exports/step_gain.h"
#include "forms/param_dialog_shared.h"
#include "forms/param_dyn_form.h"
#include "plates/connected_plate.h"
#include "plates/plate_family.h"
#include "plates/simulated_recording.h"
#include "settings/current_measure.h"
#include "settings/data_module.h"
#include "settings/display_options.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/unit_table.h"
#include "vardbox.h"

namespace vardbox {

float StepGain = 0;

namespace {

constexpr int32_t kNoStep = -9;  // the host ended the wait before a step came
// The first step's largest value is brought to this share of the full scale, which
// leaves room for the stronger steps that follow.
constexpr float kGainHeadroom = 0.85f;
constexpr uint8_t kFullScale = 255;
constexpr int32_t kMsPerSecond = 1000;

// What the step recording asks of the plate, in one place.
// The multiplexer plate while it scans, and the small native plates (not the walkway).
bool RecordsSteps(const TPlate& plate) {
  if (CanScanContinuously(plate.Model)) return plate.Scanning();
  return IsNativeUsb(plate.Model);
}
uint8_t StepThreshold(const TPlate& plate) {
  return CanScanContinuously(plate.Model) ? FilterUsb : FilterZpd;
}

// The options a step changes: the five display options and the positioner come back
// on every way out, and the thumbnails are drawn with full cells afterwards.
class TStepOptions {
 public:
  TStepOptions() {
    DisplayOptions.OptGaitLine = 0;
    DisplayOptions.OptMaxLine = 0;
    DisplayOptions.OptDistribution = 0;
    Positioner = 0;
  }
  ~TStepOptions() { DisplayOptions.OptFullCells = 1; }
  TStepOptions(const TStepOptions&) = delete;
  TStepOptions& operator=(const TStepOptions&) = delete;

 private:
  TSavedRecordingOptions saved_;
};

// Every recorded byte scaled by the series' gain, the full scale at most.
void ApplyStepGain(TAcqui& a) {
  const std::size_t size = std::min(a.Images.size(), std::size_t{a.NbImages} * a.DimImage);
  for (std::size_t i = 0; i < size; ++i) {
    const float v = a.Images[i] * StepGain;
    a.Images[i] = v > kFullScale ? kFullScale : static_cast<uint8_t>(std::nearbyint(v));
  }
}

// One record per image of the step: its surface, peak and mean pressure.
void AppendStepResults(const TAcqui& a, std::vector<TZoneResultRec>& list) {
  const std::size_t n = std::min<std::size_t>(a.NbImages / 2, a.Results.size());
  for (std::size_t i = 0; i < n; ++i) {
    const TResults& r = a.Results[i];
    TZoneResultRec record;
    record.Surface = static_cast<float>(r.Surface);
    record.PMax = static_cast<float>(r.PeakAcc);
    if (r.Surface != 0)
      record.PMoy = static_cast<float>(r.LoadSum * double{a.DynLoadCoef} / r.Surface * 1000 *
                                       Units.PressureFactor);
    list.push_back(record);
  }
}

int32_t CreateStepDyn(bool firstStep, float weight, uint8_t* footOut,
                      std::vector<TZoneResultRec>* list, bool noDialog) {
  if (!DataModule || !CurrentAcqui) return kAcqFailed;
  TPlate& plate = ConnectedPlate;
  if (!RecordsSteps(plate)) return kAcqPlateFailed;
  // The step's counts and duration are the dynamic dialog's, shown or not.
  TfmParamDyn* form = ParamDynForm();
  if (form == nullptr) return kAcqFailed;
  // Idle stays false between the steps of a series: the host's VDCancel ends it.
  Idle = false;
  Paused = false;
  Validated = true;
  SensorThreshold = StepThreshold(plate);
  if (firstStep && !noDialog) {
    form->chkVideo->setVisible(false);
    if (form->ShowModal() != kModalOk) {
      if (CanScanContinuously(plate.Model)) plate.StopContinuous();
      return kAcqFailed;
    }
  }

  const TStepOptions options;
  TAcqui& a = *CurrentAcqui;
  a.Loaded = false;
  a.TypeAcq = TAcqType::TwoFeet;
  a.NbImages = SaturatedCount(2 * int64_t{form->ImagesPerFoot});
  a.Plate = plate;
  a.DimImage = a.Plate.SensorCount;
  a.Frequence = form->Frequency;
  a.Poids = weight;
  // The sensor-ageing compensation of the acquisition held before does not pass to the
  // steps (a merge would otherwise compensate its images in memory).
  a.AgeingComp = false;
  // The step fills the first half of the images; the rest stays empty.
  TStream work((std::size_t{a.NbImages} + 2) * a.DimImage, 0);
  ShowSimulatedRecording(plate, SimulatedRecording::kStepAlone);
  plate.Stop();
  plate.Flush();
  std::size_t position = 0;
  if (!a.CaptureStep(plate, form->DurationSec * kMsPerSecond, false, false, work, position)) {
    return kNoStep;
  }

  if (firstStep) {
    a.Images = work;
    StepGain = kGainHeadroom * a.Normalize(kFullScale);
  }
  a.Images = std::move(work);
  try {
    ApplyStepGain(a);
  } catch (...) {
    Beep();  // the step is kept as far as it was scaled
  }
  a.BuildMaxImages();
  a.CalcResults(CurrentMeasureSettings());
  const uint8_t side = a.OrderFeet();
  a.Foot = side;
  if (footOut != nullptr) *footOut = side;
  if (list != nullptr) AppendStepResults(a, *list);
  a.IdAcq = a.SaveTmpStep(DataModule->tTmpStep);
  a.Loaded = true;
  return a.IdAcq;
}

int32_t ModifyStepDyn(uint8_t operation, int32_t key, const int32_t* secondKey) {
  if (!DataModule || !CurrentAcqui) return kAcqFailed;
  TAcqui& a = *CurrentAcqui;
  // Without a second key there is no second step to find.
  const int32_t result = a.TmpStepOp(operation, key, secondKey != nullptr ? *secondKey : 0,
                                     DataModule->tTmpStep, DataModule->TAcq);
  a.CalcResults(CurrentMeasureSettings());
  return result;
}

}  // namespace
}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDCreateStepDyn(bool firstStep, float weight, uint8_t* footOut,
                                  std::vector<TZoneResultRec>* list, bool noDialog) {
  return RunExport(kAcqFailed, [&]() -> int32_t {
    return CreateStepDyn(firstStep, weight, footOut, list, noDialog);
  });
}

VD_EXPORT int32_t VDModifyStepDyn(uint8_t operation, int32_t key, const int32_t* secondKey) {
  return RunExport(kAcqFailed, [&]() -> int32_t {
    return ModifyStepDyn(operation, key, secondKey);
  });
}
