// The coupled reading thread against a simulated posture plate: its limits and
// spacing, a recording of images and frames, the checks it makes during the
// recording, its live pairs in a test recording and its pacing.
#include "plates/coupling_thread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plates/connected_plate.h"
#include "settings/library_settings.h"
#include "plates/posture/tests/posture_peer_fixture.h"
#include "plates/tests/threads/thread_test_support.h"

namespace vardbox {
namespace {

using testing::BeginRecording;
using testing::WaitUntil;

// Runs TAcqCouplage against a simulated posture plate, with the pressure side left unopened and
// given only a sensor count, enough to size the images. Plate prepares the devices and the thread,
// Record starts it, and the tests then poll, because the work happens on the thread. A recording
// ends in one of two ways: the test sets Idle as the progress window would, or the thread sets
// Idle and Cancelled itself on a failure. Stop then returns the outcome. Idle, AcqProgress,
// ConnectedPlate and PosturePlate are globals shared by both sides.
constexpr uint16_t kSensors = 4;  // a small pressure plate that is not open

class CouplingThreadTest : public testing::PosturePeerTest {
 protected:
  // The thread is freed first, while the fixture's peer and home still exist and before the
  // globals it works with are put back.
  ~CouplingThreadTest() override {
    thread.reset();
    Idle = true;
    ConnectedPlate.Model = TPlateModel::None;
    ConnectedPlate.SensorCount = 0;
  }
  void Plate(int32_t kind = kPostureKindUsb, int32_t pace = 10) {
    OpenCalibratedPlate(kind, pace);
    ConnectedPlate.Model = TPlateModel::None;
    ConnectedPlate.SensorCount = kSensors;
    thread = std::make_unique<TAcqCouplage>();
  }
  // BeginRecording has to precede Start: it clears Idle and the counters, and a flag left from an
  // earlier recording would end this one.
  int32_t Record(int32_t frequency, int32_t durationMs, bool pressurePlate = false) {
    thread->Frequency = frequency;
    thread->DurationMs = durationMs;
    thread->UsePressurePlate = pressurePlate;
    BeginRecording();
    return thread->Start();
  }
  void Cancel() {
    // Cancelled is set before Idle, so that a thread woken by Idle already finds the cancel.
    AcqProgress.Cancelled = true;
    Idle = true;
  }

  std::unique_ptr<TAcqCouplage> thread;
};

// At 10 per second, 102400 ms makes 1024 images, the longest recording accepted here; one more
// millisecond is refused.
TEST_F(CouplingThreadTest, RefusesARateOrADurationBeyondItsLimits) {
  Plate();
  struct Case {
    int32_t frequency, durationMs, result;
  };
  const Case cases[] = {
      {10, 102400, 1},
      {10, 102401, kReadBadParams},
      {0, 1000, kReadBadParams},
      {25, 1000, kReadBadParams},  // the posture plate cannot stream at 25
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frequency) + " " + std::to_string(c.durationMs));
    EXPECT_EQ(Record(c.frequency, c.durationMs), c.result);
    // Refused cases are cancelled and stopped as well, so every case begins from the same state.
    Cancel();
    thread->Stop();
  }
}

// The spacing is the time left over after the estimated image times, divided among the images in
// whole milliseconds. 20 per second over 100 ms gives 2 images and (100 - 90) / 2 = 5 ms. It never
// drops below 1, even when no image fits. The USB plate's chunk is its posture period times 13
// bytes, so a period of 20 gives 260; the serial plate keeps 2048.
TEST_F(CouplingThreadTest, SpacesItsImagesToFillTheDuration) {
  struct Case {
    int32_t kind, frequency, durationMs;
    int32_t expected, interval, posturePeriod, chunk;
  };
  const Case cases[] = {
      // 20 s at 40 with a 25 ms image time leaves no room: the spacing becomes 1.
      {kPostureKindUsb, 40, 20000, 800, 1, 30, 30 * 13},
      {kPostureKindUsb, 10, 10000, 100, (10000 - 100 * 45) / 100, 20, 20 * 13},
      {kPostureKindUsb, 20, 100, 2, (100 - 2 * 45) / 2, 20, 20 * 13},
      {kPostureKindUsb, 5, 100, 0, 1, 20, 20 * 13},  // too short for one image
      {kPostureKindSerial, 10, 10000, 100, 55, 50, 2048},
      {kPostureKindSerial, 40, 1000, 40, 1, 75, 2048},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.frequency) + " " +
                 std::to_string(c.durationMs));
    Plate(c.kind);
    ASSERT_EQ(Record(c.frequency, c.durationMs), 1);
    EXPECT_EQ(thread->Expected, c.expected);
    EXPECT_EQ(thread->PosturePeriod, c.posturePeriod);
    EXPECT_EQ(PosturePlate.ChunkSize, c.chunk);
    EXPECT_EQ(thread->Interval, c.interval);
    Cancel();
    thread->Stop();
  }
}

// Without the pressure plate the images are still counted and stored, one value per sensor: 20 * 4
// = 80. Each posture frame gives a pair of 8 bytes.
TEST_F(CouplingThreadTest, RecordsOneImageAndOnePostureFramePerTurn) {
  Plate();
  ASSERT_EQ(Record(20, 1000), 1);
  EXPECT_EQ(thread->Starts, 1);
  EXPECT_EQ(thread->Images.size(), 20u * kSensors);
  // The progress window's rule for the end of a coupled recording.
  ASSERT_TRUE(WaitUntil(
      [&] { return AcqProgress.ImagesDone >= 20 && AcqProgress.SamplesDone >= thread->Expected; }));
  // The thread does not end a complete recording by itself; the test plays the progress window and
  // sets Idle once both counts are reached.
  Idle = true;
  EXPECT_EQ(thread->Stop(), 1);
  EXPECT_EQ(thread->ImageCount, 20);
  ASSERT_EQ(thread->Pairs.size(), 20u * 8);
  EXPECT_EQ(PosturePlate.RawChannels[2].size(), 20u);
  EXPECT_FALSE(peer->Streaming());
}

// The pressure plate is asked for but was never opened, so its buffer is empty. The thread must
// end the wait itself, or the progress window would wait for images that cannot come.
TEST_F(CouplingThreadTest, AnEmptyPressurePlateEndsTheRecordingWithMinusThree) {
  Plate();
  home.write("_vardbox.log", "");
  ASSERT_EQ(Record(20, 2000, true), 1);
  ASSERT_TRUE(WaitUntil([] { return Idle.load(); })) << "the thread ends the wait";
  EXPECT_TRUE(AcqProgress.Cancelled);
  EXPECT_EQ(thread->Stop(), kReadNotStarted);
  EXPECT_EQ(home.read("_vardbox.log"), "fsrusb acq : buffer dora vide\n");
}

TEST_F(CouplingThreadTest, ASilentPosturePlateIsLoggedWithTheStartCountAndEndsTheRecording) {
  Plate();
  home.write("_vardbox.log", "");
  peer->SetSilent(true);
  ASSERT_EQ(Record(20, 2000), 1);
  ASSERT_TRUE(WaitUntil([&] { return !home.read("_vardbox.log").empty(); }));
  const std::string log = home.read("_vardbox.log");
  // Only the first line is compared, as the thread may already have logged more. The leading 1 is
  // the start count.
  EXPECT_EQ(log.substr(0, log.find('\n') + 1), "1 - ReceiveThAcqPosturo error code 0\n");
  // A plate that stays silent ends the recording rather than waiting for a cancel.
  ASSERT_TRUE(WaitUntil([] { return Idle.load(); }));
  EXPECT_TRUE(AcqProgress.Cancelled);
  EXPECT_NE(home.read("_vardbox.log").find("1 - ReceiveThAcqPosturo error code -4\n"),
            std::string::npos);
  // The plate answers again before Stop, which has to halt it.
  peer->SetSilent(false);
  EXPECT_EQ(thread->Stop(), kReadFailed);
}

TEST_F(CouplingThreadTest, ADamagedPostureFrameEndsTheRecordingAtOnceWithMinusSix) {
  Plate();
  home.write("_vardbox.log", "");
  peer->SetBadFrameAt(5);
  ASSERT_EQ(Record(20, 10000), 1);
  ASSERT_TRUE(WaitUntil([] { return Idle.load(); })) << "the thread ends the wait";
  EXPECT_TRUE(AcqProgress.Cancelled);
  // At 20 per second for 10 s the recording would hold 200 images; ending below 100 shows that the
  // damage was acted on at once and not found at the end.
  EXPECT_LT(thread->ImageCount, 100) << "long before the recording's 200 images";
  EXPECT_EQ(thread->Result, kReadUndecodable);
  EXPECT_EQ(thread->Stop(), kReadUndecodable);
  EXPECT_NE(home.read("_vardbox.log").find("1 - ReceiveThAcqPosturo error code -6: damaged frame"),
            std::string::npos)
      << home.read("_vardbox.log");
  peer->SetBadFrameAt(0);
}

TEST_F(CouplingThreadTest, ATestRecordingDecodesEveryReadForTheLiveDisplay) {
  Plate();
  thread->TestMode = true;
  ASSERT_EQ(Record(20, 5000), 1);
  EXPECT_EQ(thread->PosturePeriod, 1);
  std::vector<uint8_t> live;
  ASSERT_TRUE(WaitUntil([&] {
    thread->CopyLivePairs(5, live);
    // The last byte of the fifth pair stays zero until that pair is decoded, so the size alone
    // would not prove that the display has data.
    return live.size() == 5u * 8 && live[5 * 8 - 1] != 0;
  }));
  Cancel();
  EXPECT_EQ(thread->Stop(), kReadCancelled);
}

TEST_F(CouplingThreadTest, CorrectsItsSpacingFromTheMeasuredImageTime) {
  Plate();
  // 30 images over 3 s, estimated at 45 ms each: the reads here take no time, so the
  // spacing grows once it is measured after the first posture read.
  ASSERT_EQ(Record(10, 3000), 1);
  EXPECT_EQ(thread->Interval, 55);
  // The USB plate's posture period at this rate is 20 turns, so 22 images lie just past the first
  // posture read. The starting value is (3000 - 30 * 45) / 30 = 55; with images that take almost
  // no time it moves towards 3000 / 30 = 100.
  ASSERT_TRUE(WaitUntil([&] { return thread->ImageCount >= 22; }));
  EXPECT_GT(thread->Interval, 80);
  Cancel();
  thread->Stop();
}

TEST_F(CouplingThreadTest, FreeingTheThreadHaltsThePlateAndClosesItsPort) {
  Plate();
  ASSERT_EQ(Record(20, 10000), 1);
  ASSERT_TRUE(WaitUntil([&] { return peer->Streaming(); }));
  thread.reset();
  EXPECT_FALSE(PosturePlate.IsOpen);
  // The port is closed by the time reset returns, but the peer learns of the halt on its own side,
  // hence the polling.
  EXPECT_TRUE(WaitUntil([&] { return !peer->Streaming(); }));
}

}  // namespace
}  // namespace vardbox
