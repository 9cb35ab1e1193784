// The program's clock for a test recording with the simulated posture plate beside the
// pressure plate. The plate streams by it, and while the plate streams the clock moves
// on by the plate's frames: to the next frame's time once the library has read all that
// was sent, and no further. Whatever the machine's load, the library then never finds
// the plate silent, and the plate never sends more than the library takes. While the
// plate does not stream, a sleep moves the clock on at once, as a fake clock does.
// Installed while the object lives; the plate must outlive it.
#pragma once

#include <cstdint>
#include <memory>
#include <thread>

namespace simulators {

class PosturePlatePeer;

class PostureStreamClock {
 public:
  explicit PostureStreamClock(PosturePlatePeer& plate, uint32_t start = 0);
  ~PostureStreamClock();
  PostureStreamClock(const PostureStreamClock&) = delete;
  PostureStreamClock& operator=(const PostureStreamClock&) = delete;

  uint32_t now() const;

 private:
  struct State;
  // Shared with the installed functions, which a thread may still hold after we go.
  std::shared_ptr<State> state_;
  std::thread pacer_;  // moves the clock as the library reads the frames
};

}  // namespace simulators
