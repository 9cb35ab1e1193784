// One monotonic millisecond clock for the library and the programs; tests
// install a fake one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Milliseconds from an arbitrary origin, never going back (the "tick count").
// It wraps around at 2^32 like the system tick count.
uint32_t tickCount();

// Sleep in milliseconds; a fake clock advances instead of sleeping.
void sleepMs(uint32_t ms);

// Tests: replace the clock. Passing empty functions restores the real clock; an
// empty one of the two keeps the real one for it. Safe while other threads read it.
void setClockForTests(std::function<uint32_t()> now, std::function<void(uint32_t)> sleep);

// Tests: a clock that stands still until advanced; sleeping advances it. It is
// installed while the object lives and the real clock is back after it.
class FakeClock {
 public:
  explicit FakeClock(uint32_t start = 0);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  uint32_t now() const { return now_->load(); }
  void advance(uint32_t ms) { now_->fetch_add(ms); }

 private:
  // Shared with the installed functions, which a thread may still hold after we go.
  std::shared_ptr<std::atomic<uint32_t>> now_;
};

}  // namespace platform
