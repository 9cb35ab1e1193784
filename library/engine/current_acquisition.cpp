#include "engine/current_acquisition.h"

#include "core/data_module.h"
#include "core/library_state.h"
#include "core/posture_channels.h"
#include "engine/acquisition.h"

namespace vardbox {

int32_t LoadCurrentAcqui(int32_t id) {
  if (!DataModule || !CurrentAcqui) return -1;
  // A coupled or posture record hands its timing to the reading thread of the mode.
  TModeThreadTiming thread;
  return CurrentAcqui->LoadFromDB(id, DataModule->TAcq, DataModule->TPla, DataModule->TPosturo,
                                  thread.Timing);
}

int32_t EnsureCurrentAcqui(int32_t id) {
  if (CurrentAcqui && CurrentAcqui->Loaded && CurrentAcqui->IdAcq == id) {
    return CurrentAcqui->NbImages;
  }
  return LoadCurrentAcqui(id);
}

}  // namespace vardbox
