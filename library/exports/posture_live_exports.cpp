// The live centre of pressure of the posture plate: start, read, stop.
#include "exports/run_export.h"
#include "settings/library_state.h"
#include "plates/posture/posture_plate.h"
#include "platform/clock.h"
#include "vardbox.h"

namespace vardbox {
namespace {

constexpr int32_t kLiveFrequency = 20;  // frames per second of the live display
constexpr int32_t kLiveDurationMs = 6000;
constexpr int32_t kLiveChunkSize = 130;         // ten frames
constexpr int32_t kBufferBesidePlate = 102400;  // ms of stream buffer, coupled set-up
constexpr int32_t kBufferPostureMode = 409600;  // ms of stream buffer, posture plate alone
constexpr uint32_t kReadPauseMs = 20;
constexpr int32_t kFailed = -1;

}  // namespace
}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDStartAcquiCG() {
  return RunExport(kPosturePortClosed, [&]() -> int32_t {
    TPlatePosturo& plate = PosturePlate;
    if (plate.Enabled && plate.IsOpen) plate.SetupPort(kPortModeWaiting);
    if (!plate.Enabled) return kPostureNotEnabled;
    if (!plate.IsOpen && (!plate.Open() || !plate.SetupPort(kPortModeWaiting))) {
      return kPosturePortClosed;
    }
    plate.Frequency = kLiveFrequency;
    plate.DurationMs = kLiveDurationMs;
    plate.ChunkSize = kLiveChunkSize;
    plate.StartStream(PosturePlatePresent ? kBufferBesidePlate : kBufferPostureMode);
    return 1;
  });
}

VD_EXPORT int32_t VDStopAcquiCG() {
  try {
    PosturePlate.Halt();
    PosturePlate.Purge();
  } catch (...) {
  }
  return 1;
}

VD_EXPORT int32_t VDReadCG(float* x, float* y, float* load) {
  return RunExport(kFailed, [&]() -> int32_t {
    float cx = 0;
    float cy = 0;
    float weight = 0;
    const int32_t result = PosturePlate.ReadCoP(cx, cy, weight);
    platform::sleepMs(kReadPauseMs);
    if (result == 1) {
      if (x) *x = cx;
      if (y) *y = cy;
      if (load) *load = weight;
    }
    return result;
  });
}
