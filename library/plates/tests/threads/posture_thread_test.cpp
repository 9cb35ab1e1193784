// The posture reading thread against a simulated plate: its limits, a recording ended
// by the counts or early, cancelled, failing, the live pairs and the sensor trace.
#include "plates/posture_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "settings/library_settings.h"
#include "platform/text.h"
#include "plates/posture/tests/posture_peer_fixture.h"
#include "plates/tests/threads/thread_test_support.h"

namespace vardbox {
namespace {

using Peer = simulators::PosturePlatePeer;
using testing::BeginRecording;
using testing::WaitUntil;

// Runs TAcqPosturo against a simulated plate and checks how a recording ends: by its counts,
// validated early, cancelled, or failed. Record starts the thread, which gathers frames and moves
// FramesDone on while the test polls. The test then sets Idle, as the progress window would, and
// Stop halts the plate, settles the counts and leaves the decoded pairs, or nothing if the
// recording is refused. On a damaged frame or a silent line the thread sets Idle and Cancelled
// itself. Pairs are kept as raw bytes, which this helper turns into floats for the checks.
std::vector<float> Singles(const std::vector<uint8_t>& bytes) {
  std::vector<float> values(bytes.size() / sizeof(float));
  // Copying avoids reading floats through a byte pointer, which the language's aliasing and
  // alignment rules do not allow. Bytes that do not fill a whole float are left out by the
  // division above.
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

class PostureThreadTest : public testing::PosturePeerTest {
 protected:
  // The thread is freed while the fixture's peer is still there, since freeing it halts the plate.
  ~PostureThreadTest() override {
    thread.reset();
    Idle = true;
  }
  // A kind of plate streaming `pace` times faster than asked, calibrated and open.
  void Plate(int32_t kind, int32_t pace = 10) {
    OpenCalibratedPlate(kind, pace);
    thread = std::make_unique<TAcqPosturo>();
  }
  // The rate and duration must be in place before Start, which checks them, and BeginRecording
  // must clear Idle first or the recording would end at once.
  int32_t Record(int32_t frequency, int32_t durationMs) {
    thread->Frequency = frequency;
    thread->DurationMs = durationMs;
    BeginRecording();
    return thread->Start();
  }

  std::unique_ptr<TAcqPosturo> thread;
};

// At 10 per second, 409600 ms makes 4096 frames, the longest recording accepted here. A refusal is
// both returned by Start and kept in Result.
TEST_F(PostureThreadTest, RefusesARateOrADurationBeyondItsLimits) {
  Plate(kPostureKindUsb);
  struct Case {
    int32_t frequency, durationMs, result;
  };
  const Case cases[] = {
      {10, 409600, 1},
      {10, 409601, kReadBadParams},
      {0, 1000, kReadBadParams},
      {15, 1000, kReadBadParams},  // the plate cannot stream at 15
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frequency) + " " + std::to_string(c.durationMs));
    EXPECT_EQ(Record(c.frequency, c.durationMs), c.result);
    if (c.result == kReadBadParams) {
      EXPECT_EQ(thread->Result, kReadBadParams);
    }
    // Cancelling and stopping after each case keeps an accepted recording from running into the
    // next one.
    AcqProgress.Cancelled = true;
    Idle = true;
    thread->Stop();
  }
}

TEST_F(PostureThreadTest, ARecordingEndedByItsCountsDecodesEveryFrame) {
  Plate(kPostureKindUsb);
  ASSERT_EQ(Record(20, 1000), 1);
  EXPECT_EQ(thread->Expected, 20);
  // Idle is set only after all 20 frames are counted, so this recording ends complete and keeps
  // its duration, unlike one validated early.
  ASSERT_TRUE(WaitUntil([&] { return thread->FramesDone == 20; }));
  EXPECT_EQ(peer->Commands().back(), "AC14");
  EXPECT_EQ(AcqProgress.SamplesDone, 20);
  Idle = true;  // the progress window saw the count
  EXPECT_EQ(thread->Stop(), 1);
  EXPECT_EQ(thread->DurationMs, 1000);
  // Each frame yields two floats, 8 bytes, so 20 frames make 160 bytes.
  ASSERT_EQ(thread->Pairs.size(), 20u * 8);
  for (const float v : Singles(thread->Pairs)) EXPECT_LT(std::abs(v), 20.0f);
  EXPECT_NEAR(thread->LastLoad, Peer::kPersonKg, 0.1);
  EXPECT_EQ(PosturePlate.RawChannels[0].size(), 20u);
  EXPECT_FALSE(peer->Streaming()) << "halted";
}

TEST_F(PostureThreadTest, ARecordingValidatedEarlyKeepsTheFramesThatArrived) {
  // 30 s at 10 per second, validated once 120 frames have come: whether or not the
  // thread saw the validation before the stop.
  for (const bool threadSawIt : {true, false}) {
    SCOPED_TRACE(threadSawIt ? "seen by the thread" : "stopped at once");
    Plate(kPostureKindUsb);
    // The peer falls silent after 120 frames, which makes the count exact whatever the timing of
    // the validation.
    peer->SetFrameLimit(120);
    ASSERT_EQ(Record(10, 30000), 1);
    EXPECT_EQ(thread->Expected, 300);
    ASSERT_TRUE(WaitUntil([&] { return thread->FramesDone == 120; }));
    Idle = true;  // VDValidate
    if (threadSawIt) {
      // Expected falling from 300 to 120 is the visible sign that the thread noticed Idle.
      ASSERT_TRUE(WaitUntil([&] { return thread->Expected == 120; }));
    }
    EXPECT_EQ(thread->Stop(), 1);
    EXPECT_EQ(thread->Expected, 120);
    // The duration is worked out again from the frames kept: 120 frames at 10 per second last
    // 12000 ms.
    EXPECT_EQ(thread->DurationMs, 12000);
    EXPECT_EQ(thread->Pairs.size(), 120u * 8);
    EXPECT_EQ(PosturePlate.RawChannels[1].size(), 120u) << "120 frames decoded";
  }
}

// At this rate the serial plate's frames are counted by halves: 41 received, halved to 20, give 19
// done, one less. The raw channels hold the same 19.
TEST_F(PostureThreadTest, TheOlderPlateAtFivePerSecondCountsHalfItsFrames) {
  Plate(kPostureKindSerial);
  peer->SetFrameLimit(40);  // and its "OK": 41 frames received
  ASSERT_EQ(Record(5, 30000), 1);
  ASSERT_TRUE(WaitUntil([&] { return PosturePlate.FramesReceived == 41; }));
  ASSERT_TRUE(WaitUntil([&] { return thread->FramesDone == 19; }));
  Idle = true;
  EXPECT_EQ(thread->Stop(), 1);
  EXPECT_EQ(PosturePlate.RawChannels[0].size(), 19u);
}

TEST_F(PostureThreadTest, ACancelledRecordingKeepsNothing) {
  Plate(kPostureKindUsb);
  ASSERT_EQ(Record(20, 10000), 1);
  // Waiting for a few frames makes sure that there is something to throw away when the cancel
  // comes.
  ASSERT_TRUE(WaitUntil([&] { return thread->FramesDone > 3; }));
  AcqProgress.Cancelled = true;
  Idle = true;
  EXPECT_EQ(thread->Stop(), kReadCancelled);
  EXPECT_TRUE(PosturePlate.Stream.empty()) << "the stream is freed";
  EXPECT_TRUE(thread->Pairs.empty());
}

TEST_F(PostureThreadTest, AStopWithoutFramesIsASuccessWithoutPairs) {
  Plate(kPostureKindUsb);
  peer->SetSilent(true);
  ASSERT_EQ(Record(20, 10000), 1);
  // The silence is kept short: a plate that stays silent longer makes the thread end the recording
  // as failed, while here the stop must come first.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Idle = true;
  peer->SetSilent(false);
  EXPECT_EQ(thread->Stop(), 1);
  EXPECT_TRUE(thread->Pairs.empty());
}

TEST_F(PostureThreadTest, APlateThatCannotBeHaltedGivesMinusFour) {
  Plate(kPostureKindUsb);
  ASSERT_EQ(Record(20, 10000), 1);
  // Frames may already have arrived, but Stop cannot halt a plate whose port is gone, so the whole
  // recording is reported as failed.
  PosturePlate.Close();  // the port is lost during the recording
  Idle = true;
  EXPECT_EQ(thread->Stop(), kReadFailed);
}

TEST_F(PostureThreadTest, TheLiveDisplayGetsThePairsAsTheyArrive) {
  Plate(kPostureKindUsb);
  // The live display flag is set before Start so that the recording decodes pairs from its first
  // frames.
  VisuRealTime = true;
  ASSERT_EQ(Record(20, 10000), 1);
  ASSERT_TRUE(WaitUntil([&] { return thread->FramesDone >= 10; }));
  std::vector<uint8_t> live;
  ASSERT_TRUE(WaitUntil([&] {
    thread->CopyLivePairs(thread->FramesDone, live);
    // Ten pairs are 20 floats, so index 19 is the last value of the tenth pair; it stays zero
    // until that pair is decoded. The size test comes first and keeps the index in range.
    return live.size() >= 10u * 8 && Singles(live)[19] != 0.0f;
  }));
  EXPECT_NEAR(thread->LastLoad, Peer::kPersonKg, 0.1);
  thread->AngleX = 1.5f;  // the live display writes the angles meanwhile
  Idle = true;
  EXPECT_EQ(thread->Stop(), 1);
  // Stop must leave the angles alone: they belong to the live display, and its last value has to
  // survive the final decoding.
  EXPECT_EQ(thread->AngleX, 1.5f);
}

// A damaged frame ends a ten-second recording as soon as it arrives, live display or
// not: the recording is refused (-6), nothing of it kept, and the log says where.
TEST_F(PostureThreadTest, ADamagedFrameEndsTheRecordingAtOnceWithMinusSix) {
  // Both kinds of damage must end the recording the same way. The live display is a case of its
  // own because it decodes while the frames arrive.
  const struct {
    const char* name;
    bool live;
    bool shortFrame;  // a byte lost on the line, else a field that is not hexadecimal
  } cases[] = {{"not hexadecimal", false, false},
               {"not hexadecimal, live display", true, false},
               {"a byte lost", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Left to the assignment in Plate, the old thread would be freed only after the new plate had
    // been opened, and freeing a thread closes the port.
    thread.reset();  // it halts and closes the plate of the case before
    Plate(kPostureKindUsb);
    home.write("_vardbox.log", "");
    VisuRealTime = c.live;
    if (c.shortFrame)
      peer->SetShortFrameAt(5);
    else
      peer->SetBadFrameAt(5);
    ASSERT_EQ(Record(20, 10000), 1);
    ASSERT_TRUE(WaitUntil([] { return Idle.load(); })) << "the thread ends the wait";
    EXPECT_TRUE(AcqProgress.Cancelled);
    EXPECT_LT(thread->FramesDone, 100) << "long before the recording's 200 frames";
    EXPECT_EQ(thread->Result, kReadUndecodable);
    EXPECT_EQ(thread->Stop(), kReadUndecodable);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the log begins with the message; what follows it is free.
    EXPECT_EQ(
        home.read("_vardbox.log").rfind("ReceiveThAcqPosturo error code -6: damaged frame", 0), 0u)
        << home.read("_vardbox.log");
    // The peer is told to send sound frames again, so that the damage of one case does not carry
    // into the next.
    peer->SetBadFrameAt(0);
    peer->SetShortFrameAt(0);
    VisuRealTime = false;
  }
}

// After 30 of the 200 frames the line goes quiet. The thread must give up by itself and log
// exactly one line; the frames already received do not make it a success.
TEST_F(PostureThreadTest, APlateThatStopsSendingEndsTheRecordingWithMinusFour) {
  Plate(kPostureKindUsb);
  home.write("_vardbox.log", "");
  peer->SetFrameLimit(30);
  ASSERT_EQ(Record(20, 10000), 1);
  ASSERT_TRUE(WaitUntil([] { return Idle.load(); })) << "the thread ends the wait";
  EXPECT_TRUE(AcqProgress.Cancelled);
  EXPECT_EQ(thread->Result, kReadFailed);
  EXPECT_EQ(thread->Stop(), kReadFailed);
  EXPECT_EQ(home.read("_vardbox.log"), "ReceiveThAcqPosturo error code -4\n");
}

TEST_F(PostureThreadTest, TheSensorTraceHasItsHeaderAndOneLinePerFrame) {
  Plate(kPostureKindUsb);
  SaveSensor = true;
  // A coefficient with a fraction makes the decimal separator appear in the trace, where whole
  // values are written without one.
  PosturePlate.Coefficients[1] = 20.5f;
  // The old content must be gone afterwards: a trace is started anew, not appended to.
  home.write("sensor.log", "an old trace\n");
  ASSERT_EQ(Record(20, 500), 1);
  ASSERT_TRUE(WaitUntil([&] { return thread->FramesDone == 10; }));
  Idle = true;
  ASSERT_EQ(thread->Stop(), 1);
  std::istringstream trace(home.read("sensor.log"));
  std::vector<std::string> lines;
  // The lines end in a carriage return and a line feed; getline removes only the line feed, which
  // is why the expected texts end in \r.
  for (std::string line; std::getline(trace, line);) lines.push_back(line);
  // Five header lines, then one line for each of the 10 frames that 500 ms at 20 per second gives.
  ASSERT_EQ(lines.size(), 5u + 10);
  EXPECT_EQ(lines[0], "Offset G-D-C\r");
  EXPECT_EQ(lines[1], "8000;8200;7900\r");
  EXPECT_EQ(lines[2], "CCalibration G-D-C\r");
  const char point = platform::systemDecimalSeparator();
  EXPECT_EQ(lines[3], std::string("20;20") + point + "5;20\r");
  EXPECT_EQ(lines[4], "Sensors G-D-C\r");
  // Two separators mean three sensor values on a frame's line.
  EXPECT_EQ(std::count(lines[5].begin(), lines[5].end(), ';'), 2);
}

TEST_F(PostureThreadTest, FreeingTheThreadHaltsThePlateAndClosesItsPort) {
  Plate(kPostureKindUsb);
  ASSERT_EQ(Record(20, 10000), 1);
  // The stream must be running before the thread is freed, or the halt checked below would prove
  // nothing.
  ASSERT_TRUE(WaitUntil([&] { return peer->Streaming(); }));
  thread.reset();
  EXPECT_FALSE(PosturePlate.IsOpen);
  EXPECT_TRUE(WaitUntil([&] { return !peer->Streaming(); }));
}

}  // namespace
}  // namespace vardbox
