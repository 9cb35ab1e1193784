// Stabilometry on the posture plate alone: the posture thread records while the main
// thread draws the stabilogram live and tells the host the body's two sway angles.
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "settings/acquisition_progress.h"
#include "settings/busy_cursor.h"
#include "settings/library_settings.h"
#include "drawing/palette.h"
#include "settings/library_state.h"
#include "settings/current_measure.h"
#include "settings/message_pump.h"
#include "numeric/single_bytes.h"
#include "plates/posture_thread.h"
#include "forms/progress_window.h"
#include "acquisition/acquisition.h"
#include "recording/acquisition_recording.h"
#include "settings/display_options.h"
#include "drawing/draw_surface.h"
#include "settings/drawing_state.h"
#include "acquisition/posture_input_from_acquisition.h"
#include "recording/recording_messages.h"
#include "recording/recording_support.h"
#include "results/result_posturo.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/paint_box.h"
#include "platform/prompt.h"

namespace vardbox {

namespace {

// The live stabilogram measures from the centre of the feet's polygon.
constexpr uint8_t kLiveCentreBase = 3;
constexpr uint32_t kLivePassMs = 10;

void TellFailure(TThreadStep step, int32_t code) {
  platform::showMessage(ReadingThreadMessage(TThreadRecording::kStabilometry, step, code), {},
                        platform::PromptIcon::None);
}

// The drawing area in the background colour, from the picture's corner.
void ClearLiveArea() {
  platform::PaintBox* box = PaintBoxOf(DrawWindow);
  if (box == nullptr || box->image().isNull()) return;
  QPainter painter(&box->image());
  painter.fillRect(QRect(0, 0, Drawing.DrawRect.Width(), Drawing.DrawRect.Height()),
                   platform::colorFromRef(Palette.Color(kEntryBackground)));
  painter.end();
  box->update();
}

void DrawLiveStabilogram(TAcqui& a) {
  platform::PaintBox* box = PaintBoxOf(DrawWindow);
  if (box == nullptr || box->image().isNull()) return;
  QPainter painter(&box->image());
  a.DrawStabilogram(&painter, static_cast<int16_t>(a.NbImages - 1), Drawing.DrawRect,
                    CurrentMeasureSettings());
  painter.end();
  box->update();
}

// The sway angles, in degrees, of a body whose centre of gravity stands `heightMm`
// above the last sample.
void SetSwayAngles(const TAcqui& a, TAcqPosturo& thread, double referenceY, double heightMm) {
  if (heightMm == 0 || a.Samples.size() < kPairBytes) return;
  float pair[2];
  std::memcpy(pair, a.Samples.data() + a.Samples.size() - kPairBytes, kPairBytes);
  constexpr double kDegrees = 180 / std::numbers::pi;
  thread.AngleX = static_cast<float>(std::atan((pair[1] - referenceY) / heightMm) * kDegrees);
  thread.AngleY = static_cast<float>(std::atan(pair[0] / heightMm) * kDegrees);
}

// Copies what the thread has received so far and draws it.
void ShowLivePass(TAcqui& a, TAcqPosturo& thread, double referenceY) {
  const int32_t frames = thread.FramesDone;
  thread.CopyLivePairs(frames * PairsPerFrame, a.Samples);
  a.NbImages = static_cast<uint16_t>(frames > 1 ? frames - 1 : frames);
  if (a.NbImages > 0) DrawLiveStabilogram(a);
  SetSwayAngles(a, thread, referenceY, a.Taille * 10.0 * CgHeightRatio);
  platform::sleepMs(kLivePassMs);
}

}  // namespace

void RecordStabilometry(TAcqui& a, int32_t frequency) {
  const int32_t samples = a.NbImages;
  if (samples == 0) return;
  ShowProgress();
  Idle = false;
  MoveProgressToTop();
  ResetProgress(samples);
  SetProgressCount(1, samples);
  AcqProgress.ImagesDone = samples;
  AcqProgress.SamplesDone = 1;
  AcqProgress.Cancelled = false;
  // One tick a sample (the thread refuses a frequency of 0 at its start).
  const int32_t tickMs = static_cast<int32_t>(std::nearbyint(1000.0 / std::max(frequency, 1)));
  StartProgressTimer(a.NbImages, frequency, tickMs);
  PumpMessages();

  TAcqPosturo* thread = PostureThread.get();
  const int32_t started = thread != nullptr ? thread->Start() : 0;
  if (started != 1) {
    HideProgress();
    StopProgressTimer();
    // Without the thread (the library is not in posture mode) there is nothing to tell.
    if (thread != nullptr) TellFailure(TThreadStep::kStart, started);
    Idle = true;
    return;
  }

  {
    const TPostureInput input = PostureInputFrom(a);
    TResultPosturo results(input);
    results.SetCentreBase(kLiveCentreBase);
    const double referenceY = results.BaseOffset;
    a.RefOffsetY = referenceY;
    a.ViewOffsetX = 0;
    a.ViewOffsetY = 0;
    a.ViewZoom = 1.0f;
    a.CentreBase = kLiveCentreBase;
    a.ShowEllipse = a.ShowGrid = a.ShowSlope = a.ShowFeet = a.ShowNorm = false;
    a.ShowRefAxes = a.ShowRefPoints = a.ShowFootSchema = true;
    DisplayOptions.OptStatoCG = 0;
    DisplayOptions.OptImageNumber = 0;
    DisplayOptions.OptAxes = 0;
    ClearLiveArea();

    while (!Idle) {
      if (VisuRealTime) ShowLivePass(a, *thread, referenceY);
      PumpMessages();
    }
  }

  StopProgressTimer();
  HideProgress();
  SetBusyCursor(true);
  const int32_t stopped = thread->Stop();
  SetBusyCursor(false);
  if (stopped == 1 || stopped == kReadCancelled) {
    a.Loaded = !AcqProgress.Cancelled;
  } else {
    TellFailure(TThreadStep::kStop, stopped);
    Idle = true;
  }
}

}  // namespace vardbox
