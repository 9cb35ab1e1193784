// VDCreate: a new acquisition of every type, from the live preview that the host
// validates or cancels to the stored record whose key goes back to the host.
#include <QCheckBox>
#include <cmath>
#include <filesystem>
#include <string>

#include "exports/acquisition_export_support.h"
#include "exports/run_export.h"
#include "exports/walkway_acquire.h"
#include "plates/plate_family.h"
#include "recording/acquisition_messages.h"
#include "plates/connected_plate.h"
#include "plates/coupling_thread.h"
#include "settings/data_module.h"
#include "exports/drawing_export_support.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "acquisition/measure_list.h"
#include "settings/message_pump.h"
#include "forms/param_dialog_shared.h"
#include "forms/param_dyn_form.h"
#include "forms/param_pos_form.h"
#include "acquisition/acquisition.h"
#include "acquisition/current_acquisition.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "recording/recording_support.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "vardbox.h"
#include "acquisition/acquisition_type.h"
#include "settings/current_measure.h"

namespace vardbox {

namespace {

// Acquisition types of VDCreate; any other type records as a single image.

// *idOut on entry that asks a timed sequence to be stored as its maximum image alone.
constexpr uint16_t kSequenceAsStatic = 200;
// How the live preview draws: the normal view with the middle cross.
constexpr uint8_t kPreviewMode = 1;
constexpr uint8_t kPreviewAxes = 1;
// Largest image value after the rescaling of a coupled recording.
constexpr uint8_t kNormalizeTarget = 255;
// Quarter turns of the dynamic images, [DYNAMIC] rotation.
constexpr uint8_t kTurnClockwise = 1;
constexpr uint8_t kTurnAnticlockwise = 2;
constexpr int32_t kMsPerSecond = 1000;

inline constexpr const char* kMsgPlateAbsent = "Plate-forme dora absente ou défectueuse !";
// Videos of the previous recording that the host's camera left beside it.
inline constexpr const char* kVideoFiles[] = {"_left.asf", "_right.asf"};

// Stops the multiplexer's continuous scan when it goes, once the scan was started.
class TContinuousScan {
 public:
  ~TContinuousScan() {
    if (!started_) return;
    try {
      ConnectedPlate.StopContinuous();
    } catch (...) {
    }
  }
  // 1 started, or the plate's code.
  int32_t Start() {
    const int32_t result = ConnectedPlate.StartContinuous();
    started_ = result == 1;
    return result;
  }

 private:
  bool started_ = false;
};

// A native plate that lost its configuration or went through a suspend is opened
// again: true when it is usable.
bool ReopenNativePlate() {
  TPlate& plate = ConnectedPlate;
  if (!IsNativeUsb(plate.Model) || (plate.ReadConfigByte(1) >= 0 && !SuspendSeen)) return true;
  plate.Close();
  if (OpenConnectedPlate(PlateModelName) != 1) {
    platform::showMessage(kMsgPlateAbsent);
    return false;
  }
  SuspendSeen = false;
  return true;
}

void DeleteVideoFiles() {
  for (const char* name : kVideoFiles) {
    if (const auto file = platform::findFileNoCase(HostFolder, name)) {
      std::error_code ignored;
      std::filesystem::remove(*file, ignored);
    }
  }
}

// The coupled recording without the pressure plate shows an empty plate.
void BlankImage(TAcqui& acqui) {
  acqui.DimImage = ConnectedPlate.SensorCount;
  acqui.Images.assign(acqui.DimImage, 0);
  acqui.NbImages = 1;
  acqui.TypeAcq = TAcqType::SingleImage;
}

// Single images drawn until the host validates or cancels.
void LivePreview(TAcqui& acqui, TAcqType type, float weight) {
  acqui.ReadPlatForm(ConnectedPlate, TAcqType::SingleImage, 1, 0, 0);
  acqui.VP = 0;
  acqui.Poids = weight;
  const bool blank = type == TAcqType::Coupled && !CouplingThread->UsePressurePlate;
  while (!Idle && !Validated) {
    if (blank) {
      BlankImage(acqui);
    } else {
      acqui.ReadPlatForm(ConnectedPlate, TAcqType::SingleImage, 1, 0, 0);
    }
    acqui.CalcResults(CurrentMeasureSettings());
    acqui.Draw(DrawWindow, 0, kPreviewMode, kPreviewAxes, Drawing.DrawRect, &Mesures);
    PumpWhilePaused();
    PumpMessages();
  }
}

void CentreWhole(TAcqui& acqui) {
  acqui.CenterVertically(0);
  acqui.CenterHorizontally(0);
}

// False when the dialog is missing or was not accepted.
bool RecordDynamic(TAcqui& acqui, bool noDialog, bool videoAllowed) {
  DisplayOptions.OptCopTrace = 1;
  TfmParamDyn* form = ParamDynForm();
  if (form == nullptr) return false;
  form->chkVideo->setVisible(true);
  form->chkVideo->setEnabled(videoAllowed);
  if (!noDialog && form->ShowModal() != kModalOk) return false;
  acqui.VideoSync = form->chkVideo->isChecked();
  InvalidateDrawWindow();
  acqui.ReadPlatForm(ConnectedPlate, TAcqType::TwoFeet, SaturatedCount(2 * int64_t{form->ImagesPerFoot}),
                     form->Frequency, 2 * form->DurationSec * kMsPerSecond);
  if (!acqui.Loaded || !(CentresAlways(ConnectedPlate.Model) || CenterDyn)) return true;
  if (DynRotation == kTurnAnticlockwise) acqui.RotateImages(0, false);
  if (DynRotation == kTurnClockwise) acqui.RotateImages(0, true);
  for (const uint8_t foot : {1, 2}) {
    acqui.CenterVertically(foot);
    acqui.CenterHorizontally(foot);
  }
  return true;
}

// False when the dialog is missing or was not accepted.
bool RecordSequence(TAcqui& acqui, bool noDialog, bool videoAllowed) {
  TfmParamPos* form = ParamPosForm();
  if (form == nullptr) return false;
  form->chkVideo->setVisible(true);
  form->chkVideo->setEnabled(videoAllowed);
  if (!noDialog && form->exec() != kModalOk) return false;
  acqui.VideoSync = form->chkVideo->isChecked();
  if (acqui.VideoSync) {
    BroadcastStartAcquisition(1);
    BroadcastImpact(1);
  }
  InvalidateDrawWindow();
  acqui.ScanFactor = form->ScanFactor;
  acqui.ReadPlatForm(ConnectedPlate, TAcqType::Sequence, form->ImageCount, form->Frequency,
                     form->DurationSec * kMsPerSecond);
  if (acqui.VideoSync) BroadcastStopAcquisition();
  if (acqui.Loaded && IsInterfaceLibrary(ConnectedPlate.Model)) CentreWhole(acqui);
  return true;
}

// The coupled recording, stored unless it is a trial: the Data key, or kAcqFailed.
int32_t RecordCoupled(TAcqui& acqui) {
  TAcqCouplage& thread = *CouplingThread;
  const int32_t duration = thread.DurationMs;
  const int32_t frequency = thread.Frequency;
  acqui.ReadPlatForm(ConnectedPlate, TAcqType::Coupled,
                     SaturatedCount(std::llround(duration * 0.001 * frequency)),
                     static_cast<uint16_t>(frequency), duration);
  if (!acqui.Loaded || acqui.Situation == kTestSituation) return kAcqFailed;
  const TThreadTiming timing{thread.Frequency, thread.DurationMs};
  acqui.TakeCoupledData(
      {timing.Frequency, timing.DurationMs, thread.Images, thread.ImageCount, thread.Pairs});
  acqui.Normalize(kNormalizeTarget);
  // Both rows or neither: a Posturo row that no Data row names is never shown, and a
  // Data row without its posture part could never be loaded again.
  platform::db::Transaction transaction(DataModule->Database);
  if (!transaction.status().ok()) return kAcqFailed;
  acqui.VP = acqui.AppendPosturoRecord(DataModule->TPosturo, timing);
  if (acqui.VP < 1) return kAcqFailed;
  const int32_t key = acqui.AppendToDB(DataModule->TAcq);
  if (key < 1 || !transaction.commit().ok()) {
    acqui.IdAcq = -1;
    acqui.VP = 0;
    return kAcqFailed;
  }
  acqui.CheckSensorAgeing(true);
  return key;
}

// The sequence's maximum image becomes a static acquisition of that one image.
void KeepMaximumImage(TAcqui& acqui) {
  const auto maximum = acqui.Image(acqui.NbImages);
  if (maximum.size() != acqui.DimImage) return;
  acqui.Images.assign(maximum.begin(), maximum.end());
  acqui.TypeAcq = TAcqType::Static;
  acqui.NbImages = 1;
  acqui.Frequence = 0;
}

// Stores a recording of any type but the coupled one: the new key, or kAcqFailed.
int32_t StoreRecording(TAcqui& acqui, TAcqType type, uint16_t idOnEntry, uint16_t* idOut) {
  Beep();
  if (type == TAcqType::Sequence && idOnEntry == kSequenceAsStatic) KeepMaximumImage(acqui);
  if (idOut != nullptr) *idOut = static_cast<uint16_t>(acqui.VP);
  const int32_t key = acqui.AppendToDB(DataModule->TAcq);
  acqui.CalcResults(CurrentMeasureSettings());
  if (type == TAcqType::TwoFeet) {
    for (int32_t* mark :
         {&acqui.I1, &acqui.I2, &acqui.I3, &acqui.I4, &acqui.I5, &acqui.I6, &acqui.I7, &acqui.I8}) {
      *mark = 0;
    }
  }
  if (key >= 1 && PosturePlatePresent) acqui.WriteKelmoLog(0, 0, 0, 0);
  return key;
}

// The walkway records through its own routine; CurrentAcqui then holds the new
// record, or again the one it held before.
int32_t RecordOnWalkway(TAcqui& acqui, TAcqType type, float weight, uint16_t* idOut,
                        bool noDialog) {
  const int32_t previous = acqui.IdAcq;
  const int32_t result = AcquireWithWalkway(type, idOut, noDialog, weight);
  if (result >= 1) {
    LoadCurrentAcqui(result);
  } else {
    LoadCurrentAcqui(previous);
    acqui.CurImage = acqui.NbImages > 0 ? acqui.NbImages - 1 : 0;
  }
  return result;
}

int32_t Create(TAcqType type, float weight, uint16_t* idOut, bool noDialog, bool videoAllowed) {
  if (!Idle) return kAcqBusyOrCancelled;
  // A library that was not started, or a coupled recording in posture mode, has
  // nothing to record with.
  if (!DataModule || !CurrentAcqui || (type == TAcqType::Coupled && !CouplingThread)) return kAcqFailed;
  const uint16_t idOnEntry = idOut != nullptr ? *idOut : 0;
  TAcqui& acqui = *CurrentAcqui;
  if (!ReopenNativePlate()) return kAcqPlateFailed;
  if (NoDrawWindow()) return kAcqNoWindow;

  const TIdleOnExit idle;
  acqui.ClearDrawArea(DrawWindow, Drawing.DrawRect);
  Idle = false;
  Validated = false;
  Paused = false;
  acqui.VideoSync = false;
  acqui.Prompts = !noDialog;
  // The compensation of the acquisition held before does not pass to the new one.
  acqui.AgeingComp = false;
  TContinuousScan scan;
  const bool continuous = CanScanContinuously(ConnectedPlate.Model);
  if (continuous && scan.Start() != 1) return kAcqPlateFailed;
  SensorThreshold = continuous ? FilterUsb : FilterZpd;
  if (type == TAcqType::TwoFeet) Validated = true;  // no live preview
  DeleteVideoFiles();

  const TSavedRecordingOptions saved;
  if (type == TAcqType::TwoFeet) {
    DisplayOptions.OptGaitLine = 0;
    DisplayOptions.OptMaxLine = 0;
    DisplayOptions.OptDistribution = 0;
    Positioner = 0;
  }
  DisplayOptions.OptCopTrace = 0;
  DisplayOptions.OptMaxTrace = 0;
  if (IsWalkway(ConnectedPlate.Model)) {
    return RecordOnWalkway(acqui, type, weight, idOut, noDialog);
  }

  LivePreview(acqui, type, weight);
  Idle = true;
  if (!Validated) return kAcqBusyOrCancelled;

  Beep();
  acqui.ClearDrawArea(DrawWindow, Drawing.DrawRect);
  acqui.VideoSync = false;
  int32_t result = kAcqFailed;
  switch (type) {
    case TAcqType::Static:
      acqui.ReadPlatForm(ConnectedPlate, TAcqType::Static, 1, 0, 0);
      if (acqui.Loaded && (CentresAlways(ConnectedPlate.Model) || CenterSta)) CentreWhole(acqui);
      break;
    case TAcqType::TwoFeet:
      if (!RecordDynamic(acqui, noDialog, videoAllowed)) return kAcqFailed;
      break;
    case TAcqType::Sequence:
      if (!RecordSequence(acqui, noDialog, videoAllowed)) return kAcqFailed;
      break;
    case TAcqType::Coupled:
      result = RecordCoupled(acqui);
      break;
    default:  // the last preview image is the acquisition
      break;
  }
  if (!acqui.Loaded) return kAcqNothingRecorded;
  if (type != TAcqType::Coupled) result = StoreRecording(acqui, type, idOnEntry, idOut);
  return result;
}

}  // namespace
}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDCreate(uint8_t type, float weight, uint16_t* idOut, bool noDialog,
                           bool videoAllowed) {
  return RunExport(kAcqFailed, [&]() -> int32_t {
    return Create(AcqTypeOf(type), weight, idOut, noDialog, videoAllowed);
  });
}
