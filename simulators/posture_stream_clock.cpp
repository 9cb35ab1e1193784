#include "simulators/posture_stream_clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/clock.h"
#include "simulators/posture_plate_peer.h"

namespace simulators {

namespace {

constexpr std::chrono::microseconds kLineWatch{200};  // between two looks at the line

// Whether tick count a comes after b; the tick count wraps.
bool After(uint32_t a, uint32_t b) {
  return static_cast<int32_t>(a - b) > 0;
}

}  // namespace

struct PostureStreamClock::State {
  State(PosturePlatePeer& p, uint32_t start) : plate(p), now(start) {}

  // One frame further once the library has read the line; false when there is nothing to do.
  bool Pace() {
    std::lock_guard lock(mutex);
    plate.Serve();
    const auto due = plate.NextFrameDueMs();
    if (!due || !plate.LineTaken()) return false;
    if (After(*due, now)) now = *due;
    plate.Serve();  // the frame due goes out
    return true;
  }

  void Sleep(uint32_t ms) {
    uint32_t target;
    {
      std::lock_guard lock(mutex);
      // What the library asked before it slept is answered at the time it asked.
      plate.Serve();
      target = now + ms;
      if (!plate.Streaming()) {
        now = target;
        plate.Serve();
        return;
      }
    }
    // The frames move the time as the library reads them; the sleep waits for that at
    // most as long as it was asked to last, and moves the time itself once the plate stops.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (After(target, now) && std::chrono::steady_clock::now() < end) {
      {
        std::lock_guard lock(mutex);
        plate.Serve();
        if (!plate.Streaming()) {
          if (After(target, now)) now = target;
          return;
        }
      }
      std::this_thread::sleep_for(kLineWatch);
    }
  }

  PosturePlatePeer& plate;
  std::atomic<uint32_t> now;
  std::mutex mutex;  // one thread moves the clock at a time
  std::atomic<bool> quit{false};
};

PostureStreamClock::PostureStreamClock(PosturePlatePeer& plate, uint32_t start)
    : state_(std::make_shared<State>(plate, start)) {
  platform::setClockForTests([state = state_] { return state->now.load(); },
                             [state = state_](uint32_t ms) { state->Sleep(ms); });
  plate.SetPacedByProgramClock(true);
  pacer_ = std::thread([state = state_] {
    while (!state->quit) {
      if (!state->Pace()) std::this_thread::sleep_for(kLineWatch);
    }
  });
}

PostureStreamClock::~PostureStreamClock() {
  state_->quit = true;
  pacer_.join();
  state_->plate.SetPacedByProgramClock(false);
  platform::setClockForTests({}, {});
}

uint32_t PostureStreamClock::now() const {
  return state_->now.load();
}

}  // namespace simulators
