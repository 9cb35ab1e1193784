/*
 * Runs a derived class's turns on one system thread, steered by run_, quit_ and parked_ under
 * mutex_. One condition variable serves both ways: it wakes the loop in Body for a request and
 * tells Park that the loop waits. Execute runs with the mutex free, so requests can arrive during
 * a turn.
 */
#include "plates/reading_thread.h"

#include <chrono>

namespace vardbox {

TReadingThread::~TReadingThread() {
  Terminate();
}

void TReadingThread::Launch() {
  if (!thread_.joinable()) thread_ = std::thread([this] { Body(); });
}

void TReadingThread::Resume() {
  std::lock_guard lock(mutex_);
  run_ = true;
  wake_.notify_all();
}

void TReadingThread::Park() {
  std::unique_lock lock(mutex_);
  run_ = false;
  wake_.notify_all();
  if (!thread_.joinable()) return;
  // A turn asleep in Pause is woken by the notify above; any other turn runs to its end first.
  wake_.wait(lock, [this] { return parked_; });
}

void TReadingThread::Terminate() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    run_ = false;
    wake_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

bool TReadingThread::Pause(int32_t ms) {
  std::unique_lock lock(mutex_);
  const bool stopped = wake_.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0),
                                      [this] { return !run_ || quit_; });
  return !stopped;
}

void TReadingThread::Body() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      if (!run_ && !quit_) {
        parked_ = true;
        wake_.notify_all();
        wake_.wait(lock, [this] { return run_ || quit_; });
      }
      if (quit_) {
        parked_ = true;
        wake_.notify_all();
        return;
      }
      parked_ = false;
    }
    Execute();
  }
}

}  // namespace vardbox
