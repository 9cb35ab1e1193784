// TAcqCgDora: the one reading thread of the live balance display. It reads the plate's
// live centre of pressure and foot loads from the library at a fixed period while a
// display loop runs, and is parked otherwise. The thread never touches a window: the
// window copies what it published under one small lock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "posture/balance_reading.h"

namespace vard99 {

class TAcqCgDora {
 public:
  static constexpr int32_t kStartPeriodMs = 500;
  // Loads kept for a window that does not copy them: about 80 s at the window's period.
  static constexpr size_t kKeptReadings = 4096;

  // The thread, parked, with the period of 500 ms and values 0.
  explicit TAcqCgDora(BalanceLibraryCalls calls = LibraryBalanceCalls());
  // Finish.
  ~TAcqCgDora();
  TAcqCgDora(const TAcqCgDora&) = delete;
  TAcqCgDora& operator=(const TAcqCgDora&) = delete;

  // Continuous scanning started (its result is not read) and the thread reading: 1.
  int32_t Start();
  // The thread stops reading; once a read in flight has returned, continuous scanning
  // stops: 1.
  int32_t Stop();
  // 0 and the new period when 10 < ms < 500; else -2 and the period unchanged.
  int32_t SetPeriod(int32_t ms);
  int32_t Period() const;
  // Ends the thread and waits for it (at the program's end); a reading loop is stopped.
  void Finish();

  bool Created() const { return created_; }
  bool Reading() const;
  BalanceSnapshot Snapshot() const;
  // The snapshot and the loads read since the previous take.
  BalanceTake Take();

 private:
  void Execute();
  // Waits until the period has passed since `start` on the tick count, or the loop
  // is told to stop; true when it is time to read.
  bool WaitPeriod(std::unique_lock<std::mutex>& lock, uint32_t start);

  BalanceLibraryCalls calls_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  int32_t period_ = kStartPeriodMs;
  bool running_ = false;    // a display loop wants readings
  bool inRead_ = false;     // the library read is in flight
  bool finishing_ = false;  // the thread ends
  BalanceSnapshot snapshot_;
  std::deque<BalanceLoads> unread_;
  bool created_ = false;
  std::thread thread_;
};

}  // namespace vard99
