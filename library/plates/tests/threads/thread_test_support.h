// Waiting on a reading thread from a test, and the flags a recording starts with.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "settings/acquisition_progress.h"
#include "settings/library_state.h"

namespace vardbox::testing {

// Polls until `done` holds or `seconds` pass; true when it held.
inline bool WaitUntil(const std::function<bool()>& done, double seconds = 10.0) {
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// What the recording routine sets before it starts a reading thread.
inline void BeginRecording() {
  Idle = false;
  AcqProgress.Cancelled = false;
  AcqProgress.ImagesDone = 0;
  AcqProgress.SamplesDone = 0;
}

}  // namespace vardbox::testing
