// The timed sequence: images read evenly over a duration, the per-sensor maximum of
// the sequence following them.
#include <algorithm>
#include <cmath>

#include "recording/acquisition_messages.h"
#include "plates/plate_family.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/message_pump.h"
#include "plates/plate_unit_state.h"
#include "forms/progress_window.h"
#include "acquisition/acquisition.h"
#include "recording/acquisition_recording.h"
#include "numeric/frame_resampling.h"
#include "recording/recording_support.h"
#include "platform/clock.h"

namespace vardbox {

namespace {
// Frames between two looks at the host's messages.
constexpr int32_t kPumpEvery = 50;
}  // namespace

void RecordTimedSequence(TAcqui& a, TPlate& plate, int32_t durationMs) {
  const int32_t images = a.NbImages;
  if (images == 0) return;
  a.Images.assign((std::size_t{a.NbImages} + 1) * a.DimImage, 0);
  const int32_t scans = a.ScanFactor;
  // Averaging several scans takes about a millisecond of the period.
  int32_t period = static_cast<int32_t>(std::nearbyint(static_cast<double>(durationMs) / images));
  if (period > 0 && scans > 1) --period;
  period = std::max(period, 0);

  Idle = false;
  TFrameBuffer frames;
  if (!frames.Allocate(FrameCapacity(plate.MaxRate, durationMs), plate.SensorCount)) {
    Idle = true;  // nothing can be recorded
    return;
  }
  const int32_t capacity = frames.Capacity();
  const bool backToBack = IsNativeUsb(plate.Model);

  for (int32_t i = 0; i < PostNbInit; ++i) plate.Stop();
  const uint32_t t0 = platform::tickCount();
  ResetProgress(images);
  SetProgressCount(1, images);
  ShowProgress();

  int32_t k = 0;
  int64_t elapsed = 0;
  while (elapsed < durationMs) {
    if (k < capacity) plate.ReadImage(frames.Frame(k++), backToBack ? 1 : scans);
    const int32_t bar = ProgressBar(images, elapsed, durationMs);
    SetProgressPosition(bar);
    SetProgressCount(bar, images);
    if (k % kPumpEvery == 0) PumpMessages();
    if (Idle) break;
    elapsed = platform::tickCount() - t0;
    if (!backToBack) HighResTimer.Wait(period);
  }
  if (a.VideoSync) BroadcastStopAcquisition();

  // The native plates deliver more frames than images; the others one a period.
  const float step = backToBack ? static_cast<float>(k) / static_cast<float>(images) : 1.0f;
  std::size_t position = 0;
  frames.Write(ResampleIndices(k, images, step, frames.Room()), a.Images, position);
  frames = TFrameBuffer();
  HideProgress();

  if (Idle) return;  // cancelled
  Idle = true;
  NormalizeRecording(a);
  a.Loaded = true;
  a.BuildMaxImages();
  if (a.VideoSync) a.VP = 1;
}

}  // namespace vardbox
