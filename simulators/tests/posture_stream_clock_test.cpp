// The simulated posture plate streaming by a recording's clock: its frames follow that
// clock, and the clock moves on only as the library reads the line.
#include "simulators/posture_stream_clock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "simulators/posture_plate_peer.h"

namespace simulators {
namespace {

constexpr const char* kOkReply = "OK          \r";
constexpr std::size_t kFrame = 13;  // bytes of a frame, and of a short reply

// The library's end of the line.
class Line {
 public:
  explicit Line(const std::filesystem::path& device)
      : fd_(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}
  ~Line() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool IsOpen() const { return fd_ >= 0; }
  void Write(const std::string& text) {
    ASSERT_EQ(::write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  int fd() const { return fd_; }
  // At most `bytes` of what waits on the line, without waiting for more.
  std::string Take(std::size_t bytes) {
    std::string got(bytes, '\0');
    const ssize_t n = ::read(fd_, got.data(), bytes);
    got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return got;
  }

 private:
  int fd_;
};

// The frame the swaying person gives at `seconds` of the stream.
std::string FrameAt(double seconds) {
  const auto sway = PosturePlatePeer::SwayAt(seconds);
  const auto raw = PosturePlatePeer::RawFor(sway[0], sway[1], PosturePlatePeer::kPersonKg);
  return PosturePlatePeer::Frame(raw[0], raw[1], raw[2]);
}

class PostureStreamClockTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(line_.IsOpen()); }

  // The next `bytes` bytes the plate sends, however long they take to come.
  std::string Await(std::size_t bytes) {
    std::string got;
    while (got.size() < bytes) {
      pollfd p{line_.fd(), POLLIN, 0};
      ::poll(&p, 1, 100);
      got += line_.Take(bytes - got.size());
    }
    return got;
  }

  PosturePlatePeer plate_;
  Line line_{plate_.devicePath()};
};

// The plate streams by the clock, and the clock moves by the frames the library reads:
// never more than one frame ahead of them, whatever the wall time does.
TEST_F(PostureStreamClockTest, TheFramesAndTheTimeFollowTheReads) {
  const PostureStreamClock clock(plate_, 5000);
  line_.Write("AC0A\r");  // ten frames a second
  // The start is answered when the library sleeps, at the time it asked: frame 0 at once.
  platform::sleepMs(300);
  EXPECT_EQ(clock.now(), 5000u) << "nothing was read: the time waits";
  EXPECT_EQ(plate_.FramesSent(), 1) << "the wall time that passed sends nothing";
  EXPECT_EQ(Await(2 * kFrame), kOkReply + FrameAt(0));

  for (int k = 1; k <= 8; ++k) {
    // Each frame has the sway of its own time, a tenth of a second after the one before.
    EXPECT_EQ(Await(kFrame), FrameAt(0.1 * k)) << k;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the library is slow
    EXPECT_LE(plate_.FramesSent(), k + 2) << k;
    EXPECT_LE(clock.now(), 5000u + 100u * (k + 1)) << k;
  }
  // Nobody reads any more: at most the next frame goes out, and the time stops at it.
  platform::sleepMs(200);
  EXPECT_LE(plate_.FramesSent(), 10);
  EXPECT_LE(clock.now(), 5900u);
}

// Reading alone moves the time, with nobody sleeping: the library's reading thread
// finds the frames it waits for.
TEST_F(PostureStreamClockTest, ReadingAloneMovesTheTime) {
  const PostureStreamClock clock(plate_);
  line_.Write("AC28\r");  // forty frames a second
  platform::sleepMs(0);
  std::thread library([&] { Await((2 + 20) * kFrame); });  // the reply and frames 0 to 20
  library.join();
  EXPECT_GE(clock.now(), 500u);
  EXPECT_LE(clock.now(), 525u) << "one frame beyond those read at most";
}

TEST_F(PostureStreamClockTest, EachRateSpacesItsFramesOnTheClock) {
  const struct {
    const char* code;
    uint32_t periodMs;
  } cases[] = {{"05", 200}, {"0A", 100}, {"14", 50}, {"28", 25}};
  const PostureStreamClock clock(plate_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    line_.Write(std::string("AC") + c.code + "\r");
    platform::sleepMs(0);
    const uint32_t start = clock.now();
    EXPECT_EQ(Await(2 * kFrame), kOkReply + FrameAt(0));
    // Each frame holds the sway of its own time on the stream, a period after the one before.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(Await(kFrame), FrameAt(k * c.periodMs / 1000.0)) << k;
    // Four frames read: the clock stands at the fourth or, once the line is empty, the fifth;
    // when the start was read the clock may already have stood one frame ahead of the reads.
    const uint32_t elapsed = clock.now() - start;
    EXPECT_GE(elapsed, 3 * c.periodMs);
    EXPECT_LE(elapsed, 5 * c.periodMs);
    line_.Write("HA\r");
    platform::sleepMs(0);
    // The frames still on their way, then the stop's reply: nothing of this rate is left
    // for the next one to read.
    std::string rest;
    while (rest.size() < kFrame || rest.compare(rest.size() - kFrame, kFrame, kOkReply) != 0)
      rest += Await(1);
  }
}

TEST_F(PostureStreamClockTest, WithoutAStreamASleepMovesTheTimeAtOnce) {
  const PostureStreamClock clock(plate_, 100);
  platform::sleepMs(250);
  EXPECT_EQ(clock.now(), 350u);
  line_.Write("AC0A\r");
  platform::sleepMs(0);
  line_.Write("HA\r");  // the frame and the replies stay on the line unread
  platform::sleepMs(200);
  EXPECT_EQ(clock.now(), 550u);
  EXPECT_FALSE(plate_.Streaming());
  EXPECT_EQ(Await(3 * kFrame), kOkReply + FrameAt(0) + kOkReply);
}

}  // namespace
}  // namespace simulators
