// The coupled recording: the coupling thread reads the pressure plate and the posture
// plate while the main thread waits, and the progress window ends the wait once the
// counts are reached. The images and samples stay in the thread's buffers for the
// caller.
#include <string>

#include "settings/acquisition_progress.h"
#include "settings/busy_cursor.h"
#include "plates/coupling_thread.h"
#include "settings/library_state.h"
#include "settings/message_pump.h"
#include "forms/progress_window.h"
#include "acquisition/acquisition.h"
#include "recording/acquisition_recording.h"
#include "recording/recording_messages.h"
#include "recording/recording_support.h"
#include "platform/clock.h"
#include "platform/prompt.h"

namespace vardbox {

namespace {

constexpr const char* kTestSituation = "TEST";  // recorded and shown, never kept
constexpr int32_t kProgressTickMs = 500;
constexpr uint32_t kWaitTurnMs = 400;

void TellFailure(TThreadStep step, int32_t code) {
  platform::showMessage(ReadingThreadMessage(TThreadRecording::kCoupled, step, code), {},
                        platform::PromptIcon::None);
}

}  // namespace

void RecordCoupled(TAcqui& a, int32_t frequency) {
  const int32_t images = a.NbImages;
  if (images == 0) return;
  Idle = false;
  MoveProgressToTop();
  ResetProgress(images);
  SetProgressCount(1, images);
  ShowProgress();
  AcqProgress.ImagesDone = 1;
  AcqProgress.SamplesDone = 1;
  AcqProgress.Cancelled = false;
  StartProgressTimer(a.NbImages, frequency, kProgressTickMs);

  TAcqCouplage* thread = CouplingThread.get();
  int32_t result = 0;
  if (thread != nullptr) {
    thread->TestMode = a.Situation == kTestSituation;
    result = thread->Start();
  }
  if (result != 1 && result != kReadCancelled) {
    HideProgress();
    StopProgressTimer();
    // Without the thread (the library runs in posture mode) there is nothing to tell.
    if (thread != nullptr) TellFailure(TThreadStep::kStart, result);
    Idle = true;
    return;
  }

  while (!Idle) {
    platform::sleepMs(kWaitTurnMs);
    PumpMessages();
  }

  StopProgressTimer();
  HideProgress();
  SetBusyCursor(true);
  result = thread->Stop();
  SetBusyCursor(false);
  if (result == 1 || result == kReadCancelled) {
    a.Loaded = !AcqProgress.Cancelled;
  } else {
    TellFailure(TThreadStep::kStop, result);
    Idle = true;
  }
}

}  // namespace vardbox
