#include "plates/stream_stop.h"

#include "numeric/single_bytes.h"
#include "plates/posture/posture_plate.h"
#include "plates/posture_thread.h"
#include "platform/clock.h"

namespace vardbox {

namespace {
constexpr uint32_t kLastFramesWaitMs = 8;  // frames in flight when the plate halts
}  // namespace

bool HaltStream(TPlatePosturo& plate, uint32_t extraWaitMs) {
  // The halt empties the line: frames that have arrived are taken first.
  while (plate.ReadChunk(false) > 0) {
  }
  if (plate.Halt() != kPostureOk) {
    plate.Purge();
    return false;
  }
  if (extraWaitMs > 0) platform::sleepMs(extraWaitMs);
  platform::sleepMs(kLastFramesWaitMs);
  plate.ReadChunk();
  plate.Purge();
  return true;
}

int32_t CancelledStop(TPlatePosturo& plate, int32_t result) {
  plate.FreeStream();
  return result != 0 ? result : kReadCancelled;
}

int32_t DecodeRecording(TPlatePosturo& plate, int32_t expected, bool trace,
                        std::vector<uint8_t>& pairs, float& load) {
  pairs.assign(static_cast<std::size_t>(expected) * kPairBytes, 0);
  load = 0;
  if (plate.DecodeSamples(pairs, trace, load) < 0 || plate.FramesSkipped > 0)
    return kReadUndecodable;
  return 1;
}

}  // namespace vardbox
