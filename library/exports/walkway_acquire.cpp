/*
 * Takes a recording on the walkway from the dialog values to the stored record. The plate is
 * configured first, then static and sequence recordings show a live picture until the host sets
 * Idle to stop or Validated to accept, while a walk goes straight to its wait. The images are then
 * read, reduced and cropped according to type, and appended to the Data table. The host's signals
 * arrive through the message pump, so the loop must keep pumping. The recording stays in the
 * global CurrentWalk afterwards.
 */
#include "exports/walkway_acquire.h"

#include <QCheckBox>
#include <cmath>
#include <memory>

#include "acquisition/measure_list.h"
#include "acquisition/walkway_acquisition.h"
#include "exports/acquisition_export_support.h"
#include "forms/param_dialog_shared.h"
#include "forms/param_dyn_form.h"
#include "forms/param_pos_form.h"
#include "forms/wait_window.h"
#include "plates/connected_plate.h"
#include "plates/plate_family.h"
#include "recording/acquisition_messages.h"
#include "settings/current_measure.h"
#include "settings/data_module.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/message_pump.h"
#include "platform/clock.h"

namespace vardbox {

namespace {

constexpr int32_t kRefused = -1;
constexpr int32_t kStopped = -3;
constexpr int32_t kNothingRead = -5;
// The live picture is drawn smoothed, in the normal view.
constexpr uint8_t kLiveInterpolation = 4;
constexpr uint8_t kLiveMode = 1;
constexpr uint8_t kLiveAxes = 1;
constexpr uint32_t kLivePollMs = 50;
// The patient has this long to start walking, on top of the recording's own length.
constexpr int32_t kWalkStartMs = 20000;
// Widths of the shorter plate models a recording is cropped to.
constexpr int32_t kNarrowWidth = 64;
constexpr int32_t kWideWidth = 128;

// The dialog's values into the walkway object: false when it was not accepted.
bool AskDynamic(TAcquiDR& walk, bool noDialog, int32_t& images) {
  // With noDialog the form is not shown and its present values are used. A missing form refuses
  // the recording either way.
  TfmParamDyn* form = ParamDynForm();
  if (form == nullptr || (!noDialog && form->ShowModal() != kModalOk)) return false;
  walk.TypeAcq = TAcqType::Walkway;
  walk.Frequence = form->Frequency;
  // The full product is handed back as well as the saturated count: 100 images per second for 5
  // seconds gives 500.
  images = form->Frequency * form->DurationSec;
  walk.NbImages = SaturatedCount(images);
  walk.VideoSync = form->chkVideo->isChecked();
  return true;
}

bool AskSequence(TAcquiDR& walk, bool noDialog, int32_t& images) {
  TfmParamPos* form = ParamPosForm();
  if (form == nullptr || (!noDialog && form->exec() != kModalOk)) return false;
  walk.TypeAcq = TAcqType::Sequence;
  walk.Frequence = form->Frequency;
  images = form->Frequency * form->DurationSec;
  // One image is enough for the live picture. The real count travels back in images and is set
  // just before the scan starts.
  walk.NbImages = 1;
  walk.VideoSync = form->chkVideo->isChecked();
  return true;
}

// Reads the picture of a static recording: true when it is there.
bool TakeStatic(TAcquiDR& walk) {
  ConnectedPlate.StopScan();
  if (walk.ReadImages() != 1) return false;
  // Centring depends on a successful crop, but a failed crop does not reject the picture, unlike
  // in a sequence.
  if (IsWalkway(ConnectedPlate.Model) && walk.CropToWidth(kNarrowWidth, DataModule->TPla) == 1 &&
      CenterSta) {
    walk.CenterHorizontally(0);
  }
  walk.Frequence = 0;
  return true;
}

bool TakeSequence(TAcquiDR& walk) {
  TfmWait wait;
  if (wait.LoadPicture()) wait.show();
  PumpMessages();
  if (walk.ReadImages() != 1) return false;
  // The maxima are built before cropping, while the full width is still there.
  walk.BuildMaxImages();
  if (IsWalkway(ConnectedPlate.Model) &&
      walk.CropToWidth(walk.PressedWidth() < kNarrowWidth ? kNarrowWidth : kWideWidth,
                       DataModule->TPla) != 1) {
    return false;
  }
  walk.CenterVertically(0);
  walk.CenterHorizontally(0);
  return true;
}

bool TakeWalk(TAcquiDR& walk) {
  if (walk.ReadImages() != 1) return false;
  walk.BuildMaxImages();
  if (WalkwayAliasMode) walk.CropToWidth(kWideWidth, DataModule->TPla);
  return true;
}

}  // namespace

int32_t AcquireWithWalkway(TAcqType type, uint16_t* idOut, bool noDialog, float weight) {
  Idle = false;
  Validated = false;
  CurrentWalk.reset();
  auto walk = std::make_unique<TAcquiDR>();
  walk->Poids = weight;
  walk->TypeAcq = type;
  int32_t images = 1;  // of a timed sequence, once the plate is configured
  if (type == TAcqType::TwoFeet) {
    if (!AskDynamic(*walk, noDialog, images)) return kRefused;
    // Being validated already, a walk skips the loop below.
    Validated = true;  // no live picture
  } else if (type == TAcqType::Sequence) {
    if (!AskSequence(*walk, noDialog, images)) return kRefused;
  } else {
    walk->NbImages = 1;
  }
  if (walk->SendParams() != 1) return kRefused;
  // The object becomes global only after the plate accepted its parameters, so a refusal leaves
  // CurrentWalk empty. The reference w is good until CurrentWalk is reset.
  CurrentWalk = std::move(walk);
  TAcquiDR& w = *CurrentWalk;

  if (w.VideoSync) BroadcastStartAcquisition(1);
  DisplayOptions.OptOverlays = 1;
  // The user's interpolation is kept here and must be put back on each way out after this point,
  // including the refused scan.
  const uint8_t interpolation = DisplayOptions.OptInterpolation;
  DisplayOptions.OptInterpolation = kLiveInterpolation;
  // Neither flag changes in the loop body itself; they are set from outside, for instance by code
  // run while messages are pumped.
  while (!Idle && !Validated) {
    if (w.ReadImages() == 1 && w.NbImages != 0) {
      w.CalcResults(CurrentMeasureSettings());
      w.Draw(DrawWindow, 0, kLiveMode, kLiveAxes, Drawing.DrawRect, nullptr);
    }
    PumpWhilePaused();
    PumpMessages();
    platform::sleepMs(kLivePollMs);
  }
  if (w.TypeAcq == TAcqType::Sequence) {
    // Replaces the preview's single image by the count asked for, which StartScan needs to find in
    // place.
    w.NbImages = SaturatedCount(images);
    if (w.StartScan() != 1) {
      CurrentWalk.reset();
      DisplayOptions.OptInterpolation = interpolation;
      return kRefused;
    }
  }
  if (Idle) {
    ConnectedPlate.StopScan();
    if (w.VideoSync) BroadcastStopAcquisition();
  }
  PumpMessages();
  if (w.TypeAcq == TAcqType::Sequence || w.TypeAcq == TAcqType::Walkway) {
    const int32_t seconds =
        w.Frequence > 0 ? static_cast<int32_t>(std::nearbyint(static_cast<double>(w.NbImages) / w.Frequence))
                        : 0;
    Validated = w.WaitForImages(seconds + kWalkStartMs) == 1;
  }
  DisplayOptions.OptInterpolation = interpolation;
  if (w.VideoSync) BroadcastStopAcquisition();

  int32_t result = kStopped;
  if (Validated) {
    Idle = true;
    Beep();
    // The live picture is wiped before the stored recording takes over.
    w.ClearDrawArea(DrawWindow, Drawing.DrawRect);
    // A read that brought nothing stores nothing.
    switch (w.TypeAcq) {
      case TAcqType::Static:
        w.Loaded = TakeStatic(w);
        break;
      case TAcqType::Sequence:
        w.Loaded = TakeSequence(w);
        break;
      case TAcqType::Walkway:
        w.Loaded = TakeWalk(w);
        break;
      default:
        break;
    }
    result = kNothingRead;
    if (w.Loaded) {
      Beep();
      // From here the answer is that of the database, normally the new key.
      result = w.AppendToDB(DataModule->TAcq);
      if (w.TypeAcq == TAcqType::Sequence || w.TypeAcq == TAcqType::Walkway) {
        for (int32_t* mark : {&w.I1, &w.I2, &w.I3, &w.I4, &w.I5, &w.I6, &w.I7, &w.I8}) *mark = 0;
        // Of the caller's variable only this is written, and only for a stored, video-synchronised
        // recording.
        if (w.VideoSync && idOut != nullptr) *idOut = 1;
      }
    }
  } else {
    ConnectedPlate.StopScan();
  }
  DisplayOptions.OptOverlays = 1;
  return result;
}

}  // namespace vardbox
