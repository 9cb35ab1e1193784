/*
 * Creates and frees the one reading thread that PostureMode selects.
 */
#include "core/reading_threads.h"

#include <memory>

#include "core/coupling_thread.h"
#include "core/library_state.h"
#include "core/posture_thread.h"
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
  // The mode must still be the one CreateReadingThread saw; otherwise the other pointer is reset
  // and the created thread stays.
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
