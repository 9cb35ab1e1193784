// Watches a posture plate's stream during a recording: a plate that stops sending ends
// the recording after a silence of a few frame periods instead of waiting for the host
// to cancel. At least a second, which covers the plate's own start.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vardbox {

class TStreamSilence {
 public:
  static constexpr int32_t kFramePeriods = 8;
  static constexpr uint32_t kFloorMs = 1000;

  void Start(int32_t frequency, uint32_t now) {
    frames_ = 0;
    since_ = now;
    limitMs_ = frequency > 0
                   ? std::max(kFloorMs, static_cast<uint32_t>(kFramePeriods * 1000 / frequency))
                   : kFloorMs;
  }
  // True once the frames received have not grown for longer than the limit.
  bool Over(int32_t framesReceived, uint32_t now) {
    if (framesReceived != frames_) {
      frames_ = framesReceived;
      since_ = now;
      return false;
    }
    return now - since_ > limitMs_;  // the tick count wraps: unsigned difference
  }

 private:
  int32_t frames_ = 0;
  uint32_t since_ = 0;
  uint32_t limitMs_ = kFloorMs;
};

}  // namespace vardbox
