#include "engine/current_acquisition.h"

#include <atomic>

#include "core/coupling_thread.h"
#include "core/data_module.h"
#include "core/library_state.h"
#include "core/posture_thread.h"
#include "engine/acquisition.h"

namespace vardbox {

int32_t LoadCurrentAcqui(int32_t id) {
  if (!DataModule || !CurrentAcqui) return -1;
  // A coupled or posture record hands its timing to the thread of the mode.
  std::atomic<int32_t>* frequency = nullptr;
  std::atomic<int32_t>* duration = nullptr;
  if (PostureMode && PostureThread) {
    frequency = &PostureThread->Frequency;
    duration = &PostureThread->DurationMs;
  } else if (!PostureMode && CouplingThread) {
    frequency = &CouplingThread->Frequency;
    duration = &CouplingThread->DurationMs;
  }
  TThreadTiming timing;
  if (frequency) timing = {frequency->load(), duration->load()};
  const int32_t result = CurrentAcqui->LoadFromDB(id, DataModule->TAcq, DataModule->TPla,
                                                  DataModule->TPosturo, timing);
  if (frequency) {
    *frequency = timing.Frequency;
    *duration = timing.DurationMs;
  }
  return result;
}

int32_t EnsureCurrentAcqui(int32_t id) {
  if (CurrentAcqui && CurrentAcqui->Loaded && CurrentAcqui->IdAcq == id) {
    return CurrentAcqui->NbImages;
  }
  return LoadCurrentAcqui(id);
}

}  // namespace vardbox
