// The two-feet dynamic recording: one step of each foot, each captured from the
// foot's first contact with the plate, stretched or thinned to the images of a foot
// and, with the prompts, replayed for the user to accept or record again.
#include <stdexcept>

#include "recording/acquisition_messages.h"
#include "plates/plate_family.h"
#include "settings/busy_cursor.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "forms/message_box_window.h"
#include "settings/message_pump.h"
#include "plates/plate_unit_state.h"
#include "plates/simulated_recording.h"
#include "forms/progress_window.h"
#include "acquisition/acquisition.h"
#include "recording/acquisition_recording.h"
#include "drawing/draw_surface.h"
#include "numeric/frame_resampling.h"
#include "numeric/image_buffers.h"
#include "recording/recording_support.h"
#include "platform/clock.h"
#include "settings/current_measure.h"

namespace vardbox {

namespace {

constexpr const char* kAttentionCaption = "Attention...";
constexpr const char* kWaitLeftFoot = "Attente pied gauche";
constexpr const char* kWaitRightFoot = "Attente pied droit";
constexpr const char* kStepCorrect = "L'acquisition est-elle correcte ?";

constexpr uint8_t kLeftFoot = 1;
constexpr uint8_t kRightFoot = 2;
// Frames between two looks at the host's messages while a step records.
constexpr int32_t kPumpEvery = 50;
// The replay of a step for its confirmation: a pause after each image and at the end.
constexpr uint32_t kReplayImageMs = 2;
constexpr uint32_t kReplayEndMs = 500;
// The replay draws without axes.
constexpr uint8_t kReplayAxisStyle = 0;

// Records the foot's step until one is accepted or the recording is stopped; every
// attempt starts again at the same place of the image stream.
bool RecordFoot(TAcqui& a, TPlate& plate, uint8_t foot, const char* prompt, int32_t durationMs,
                std::size_t& position) {
  a.Foot = foot;
  const std::size_t start = position;
  bool accepted = false;
  while (!accepted && !Idle) {
    if (a.Prompts) ShowMsgBox(kAttentionCaption, prompt, false);
    position = start;
    ShowSimulatedFoot(plate, foot);
    plate.Stop();
    accepted = a.CaptureStep(plate, durationMs / 2, true, a.Prompts, a.Images, position);
  }
  return accepted;
}

// Draws the step's images one after the other into the drawing window.
void ReplayStep(TAcqui& a, int32_t n) {
  const bool window = PaintBoxOf(DrawWindow) != nullptr;
  const int32_t first = a.Foot == kRightFoot ? n + 1 : 1;
  const int32_t end = a.Foot == kRightFoot ? 2 * n : n;
  for (int32_t image = first; image < end && window; ++image) {
    a.Draw(DrawWindow, static_cast<uint16_t>(image), a.DrawMode, kReplayAxisStyle, Drawing.DrawRect,
           nullptr);
    platform::sleepMs(kReplayImageMs);
  }
  platform::sleepMs(kReplayEndMs);
  InvalidateDrawWindow();
}

}  // namespace

void RecordTwoFeetDynamic(TAcqui& a, TPlate& plate, int32_t durationMs) {
  if (a.NbImages == 0) return;
  a.Images.assign((std::size_t{a.NbImages} + 2) * a.DimImage, 0);
  Idle = false;
  a.StepPeriodLeft = 0;
  a.StepPeriodRight = 0;
  std::size_t position = 0;
  RecordFoot(a, plate, kLeftFoot, kWaitLeftFoot, durationMs, position);
  const bool right = RecordFoot(a, plate, kRightFoot, kWaitRightFoot, durationMs, position);
  if (a.VideoSync) {
    // The step periods travel in the stored record.
    a.I1 = a.StepPeriodLeft;
    a.I5 = a.StepPeriodRight;
  }
  Idle = true;
  if (!right) return;
  NormalizeRecording(a);
  a.TrimDynamic(CurrentMeasureSettings().Threshold);
  a.Loaded = true;
  a.BuildMaxImages();
  if (a.VideoSync) a.VP = 1;
}

bool TAcqui::CaptureStep(TPlate& plate, int32_t durationMs, bool showProgress, bool confirm,
                         TStream& destination, std::size_t& position) {
  const int32_t n = NbImages / 2;
  // A step of no image has no period; the recording ends on this error.
  if (n == 0) throw std::domain_error("a step of no image");
  InvalidateDrawWindow();
  SetBusyCursor(true);
  if (showProgress) {
    ResetProgress(n);
    SetProgressCount(1, n);
    ShowProgress();
  }
  const int32_t period = durationMs / n;
  TFrameBuffer frames;
  if (!frames.Allocate(FrameCapacity(plate.MaxRate, durationMs), plate.SensorCount)) {
    // Without room the step can never be recorded: the recording ends.
    EndRecordingDisplay();
    Idle = true;
    return false;
  }
  const int32_t capacity = frames.Capacity();
  const bool backToBack = IsNativeUsb(plate.Model);

  if (VideoSync) BroadcastStartAcquisition(Foot);
  try {
    // Contact: enough loaded sensors in one frame, which stays in slot 0.
    uint8_t* contactSlot = frames.Frame(0);
    const uint8_t threshold = IsInterfaceLibrary(plate.Model) ? 0 : SensorThreshold.load();
    if (backToBack) plate.ReadImage(contactSlot, 1);
    bool contact = false;
    do {
      if (HyperTh) platform::sleepMs(1);
      plate.ReadImage(contactSlot, 1);
      contact = HasLoadedSensors(frames.FrameBytes(0), threshold, DynNbStart);
      PumpMessages();
    } while (!contact && !Idle);

    if (VideoSync) BroadcastImpact(Foot);
    const uint32_t t0 = platform::tickCount();
    if (Idle) {
      EndRecordingDisplay();
      if (VideoSync) BroadcastStopAcquisition();
      return false;
    }

    if (!backToBack) HighResTimer.Wait(period);
    int32_t k = 1;
    int64_t elapsed = 0;
    while (elapsed < durationMs) {
      if (k < capacity) plate.ReadImage(frames.Frame(k++), 1);
      if (showProgress) {
        const int32_t bar = ProgressBar(n, elapsed, durationMs);
        SetProgressPosition(bar);
        SetProgressCount(bar, n);
      }
      if (k % kPumpEvery == 0) PumpMessages();
      if (Idle) break;
      elapsed = platform::tickCount() - t0;
      if (!backToBack) HighResTimer.Wait(period);
    }

    const int32_t stepPeriod = static_cast<int32_t>((platform::tickCount() - t0) / n);
    if (Foot == kLeftFoot) StepPeriodLeft = stepPeriod;
    if (Foot == kRightFoot) StepPeriodRight = stepPeriod;

    const float step = static_cast<float>(k) / static_cast<float>(n);
    frames.Write(ResampleIndices(k, n, step, frames.Room()), destination, position);

    if (VideoSync) BroadcastStopAcquisition();
    EndRecordingDisplay();
  } catch (...) {
    // The step is refused; the recording goes on with the next attempt.
    EndRecordingDisplay();
    if (VideoSync) BroadcastStopAcquisition();
    return false;
  }

  if (Idle) return false;
  if (!confirm) return true;
  CalcResults(CurrentMeasureSettings());
  ReplayStep(*this, n);
  return ShowMsgBox(kAttentionCaption, kStepCorrect, true) == kMsgBoxOk;
}

}  // namespace vardbox
