// A reading thread: one system thread, started parked, resumed for a recording and
// parked again at its stop, ended and joined by its owner's destructor.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vardbox {

class TReadingThread {
 public:
  virtual ~TReadingThread();
  TReadingThread(const TReadingThread&) = delete;
  TReadingThread& operator=(const TReadingThread&) = delete;

 protected:
  TReadingThread() = default;

  // Starts the system thread, parked: no turn runs before Resume.
  void Launch();
  // Lets the turns run.
  void Resume();
  // Returns once the thread waits between two turns: what the turns wrote is then
  // the caller's to read, and nothing runs until the next Resume.
  void Park();
  // Ends the thread and joins it; derived classes call it first in their destructor,
  // so that no turn runs on a half-destroyed object.
  void Terminate();
  // Waits `ms` inside a turn; false when the thread is being parked or ended meanwhile.
  bool Pause(int32_t ms);

  // One turn of the thread's loop.
  virtual void Execute() = 0;

 private:
  void Body();

  std::mutex mutex_;
  std::condition_variable wake_;
  bool run_ = false;    // turns may run
  bool parked_ = true;  // the thread waits between two turns
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace vardbox
