#include "acquisition/current_acquisition.h"

#include "settings/data_module.h"
#include "settings/library_state.h"
#include "acquisition/posture_channels.h"
#include "acquisition/acquisition.h"

namespace vardbox {

std::unique_ptr<TAcqui> CurrentAcqui = std::make_unique<TAcqui>();

int32_t LoadCurrentAcqui(int32_t id) {
  if (!DataModule || !CurrentAcqui) return -1;
  // A coupled or posture record hands its timing to the reading thread of the mode.
  TModeThreadTiming thread;
  return CurrentAcqui->LoadFromDB(id, DataModule->Database, DataModule->TAcq, DataModule->TPla, DataModule->TPosturo,
                                  thread.Timing);
}

int32_t EnsureCurrentAcqui(int32_t id) {
  if (CurrentAcqui && CurrentAcqui->Loaded && CurrentAcqui->IdAcq == id) {
    return CurrentAcqui->NbImages;
  }
  return LoadCurrentAcqui(id);
}

}  // namespace vardbox
