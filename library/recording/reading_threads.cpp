/*
 * Creates and frees the reading thread that the mode selects. Both functions test PostureMode, so
 * it has to hold the same value at both calls, or the thread created would not be the one freed.
 */
#include "recording/reading_threads.h"

#include <memory>

#include "plates/coupling_thread.h"
#include "settings/library_state.h"
#include "plates/posture_thread.h"
#include "vardbox.h"

namespace vardbox {

void CreateReadingThread() {
  if (PostureMode) {
    PostureThread = std::make_unique<TAcqPosturo>();
  } else {
    CouplingThread = std::make_unique<TAcqCouplage>();
  }
}

void FreeReadingThread() {
  if (PostureMode) {
    PostureThread.reset();
  } else {
    CouplingThread.reset();
  }
}

}  // namespace vardbox

// The coupled scan speed is not measured.
VD_EXPORT int32_t VDScanCouplageSpeed(int32_t) {
  return -1;
}
