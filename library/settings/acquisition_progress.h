// What the progress window of a recording and the reading threads share: the cancel
// flag and the two counters that the threads advance and the window shows.
#pragma once

#include <atomic>
#include <cstdint>

namespace vardbox {

struct TAcqProgress {
  std::atomic<bool> Cancelled{false};   // the recording ends and nothing is kept
  std::atomic<int32_t> ImagesDone{0};   // pressure images recorded so far
  std::atomic<int32_t> SamplesDone{0};  // posture frames received so far
};

// The one set the library's progress window and its reading thread use.
extern TAcqProgress AcqProgress;

}  // namespace vardbox
