// The posture plate's streaming: the start command and its buffer, the reads into it,
// the decoding of frames and the centre of pressure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "plates/posture/tests/posture_peer_fixture.h"

namespace vardbox {
namespace {

using Peer = simulators::PosturePlatePeer;
using testing::PosturePeerTest;

// Raw units per kilogram: ComputeCoP divides a raw value, less its offset, by this.
constexpr float kCoefficient = 20.0f;
constexpr int32_t kPersonRaw = 70 * 20;  // 70 kg on one cell

std::string Frame(int32_t r0, int32_t r1, int32_t r2) {
  return Peer::Frame(r0, r1, r2);
}

// Turns the bytes filled by DecodeSamples back into floats, x and y in turn. They are copied
// because a byte buffer must not be read through a float pointer.
std::vector<float> Singles(const std::vector<uint8_t>& bytes) {
  std::vector<float> values(bytes.size() / sizeof(float));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

// The plate is fed in three ways: Calibrate and SetStream decode a prepared buffer without a port,
// OpenLine and Send put exact bytes on a line, and the base fixture's simulated plate streams by
// itself.
class PostureStreamTest : public PosturePeerTest {
 protected:
  // The plate calibrated like the simulated one, without a port.
  void Calibrate() {
    PosturePlate.Coefficients = {kCoefficient, kCoefficient, kCoefficient};
    PosturePlate.Offsets = Peer::kOffsets;
  }
  // The stream holding `bytes`, the rest of the buffer zeros.
  void SetStream(const std::string& bytes, std::size_t size = 0) {
    // At least one frame of zeros follows the bytes. Zeros hold no carriage return, so the
    // decoding stops there, as it does in a recording buffer that was not filled.
    PosturePlate.Stream.assign(std::max(size, bytes.size() + 13), 0);
    std::memcpy(PosturePlate.Stream.data(), bytes.data(), bytes.size());
    PosturePlate.StreamPosition = bytes.size();
  }
  // A pseudo-terminal on which the test writes what the plate would send.
  void OpenLine() {
    // O_NOCTTY keeps the terminal from becoming the controlling one of the test process.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master_, 0);
    // The other end can be opened only after it has been granted and unlocked.
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    char name[128];
    ASSERT_EQ(ptsname_r(master_, name, sizeof name), 0);
    // TypePlate is left out, so the reset below falls back to the USB kind.
    home.write("Vardbox.ini", std::string("[PlatePosturo]\nPortDevice=") + name + "\n");
    ResetPosturePlate(HostFolder);
    ASSERT_TRUE(PosturePlate.Open());
    // Has to come after Open, which sets the line up with time-outs of its own.
    PosturePlate.Port.setTimeouts({false, 150, 1000});
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // Lets the bytes cross the terminal before the test reads them.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ~PostureStreamTest() override {
    // The plate lets go of its end before the master side is closed. The base destructor then
    // resets a plate whose port is already shut.
    PosturePlate.Close();
    if (master_ >= 0) ::close(master_);
  }

 private:
  int master_ = -1;
};

TEST_F(PostureStreamTest, CentreOfPressureFromTheThreeLoadCells) {
  struct Case {
    const char* name;
    std::array<int32_t, 3> added;  // raw units above each cell's offset
    int32_t result;
    float x, y, load;
  };
  // 1400 raw units over 20 are 70 kg. The triangle is 346.41 mm high and its centre lies a third
  // of that, 115.47, above the base, so cell 2 alone gives y = 346.41 - 115.47 = 230.94. In the
  // last case 10 units are 0.5 kg: too little for a centre, yet the load is still reported.
  const Case cases[] = {
      {"all cells at their offsets", {0, 0, 0}, 2, 0.0f, 0.0f, 0.0f},
      {"cell 2 alone", {0, 0, kPersonRaw}, 1, 0.0f, 230.94f, 70.0f},
      {"cell 1 alone", {0, kPersonRaw, 0}, 1, 200.0f, -115.47f, 70.0f},
      {"cell 0 alone", {kPersonRaw, 0, 0}, 1, -200.0f, -115.47f, 70.0f},
      {"even load", {kPersonRaw, kPersonRaw, kPersonRaw}, 1, 0.0f, 0.0f, 210.0f},
      {"cells below their offsets count as unloaded", {-500, -20, 0}, 2, 0.0f, 0.0f, 0.0f},
      {"less than a kilogram", {10, 0, 0}, 2, 0.0f, 0.0f, 0.5f},
  };
  Calibrate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from -1 shows that the zeros expected for an unloaded plate were written by the
    // call.
    float x = -1, y = -1, load = -1;
    const auto& o = Peer::kOffsets;
    EXPECT_EQ(PosturePlate.ComputeCoP(o[0] + c.added[0], o[1] + c.added[1], o[2] + c.added[2], x, y,
                                      load),
              c.result);
    EXPECT_NEAR(x, c.x, 0.01);
    EXPECT_NEAR(y, c.y, 0.01);
    EXPECT_NEAR(load, c.load, 0.001);
  }
}

TEST_F(PostureStreamTest, ACellWithoutCoefficientCarriesNoForce) {
  Calibrate();
  PosturePlate.Coefficients[1] = 0.0f;
  const auto& o = Peer::kOffsets;
  float x, y, load;
  // All the weight is on the cell without a coefficient, so the total is 0 and the plate counts as
  // unloaded.
  EXPECT_EQ(PosturePlate.ComputeCoP(o[0], o[1] + kPersonRaw, o[2], x, y, load), 2);
  EXPECT_EQ(load, 0.0f);
  EXPECT_EQ(PosturePlate.ComputeCoP(o[0], o[1] + kPersonRaw, o[2] + kPersonRaw, x, y, load), 1);
  // An infinite force on cell 1 would be divided by an infinite total, which gives NaN.
  EXPECT_FALSE(std::isnan(x));
  EXPECT_NEAR(y, 230.94f, 0.01);
}

TEST_F(PostureStreamTest, TheSimulatedPersonsRawValuesGiveBackTheirCentre) {
  Calibrate();
  for (const double t : {0.0, 1.3, 2.7, 9.1}) {
    const auto sway = Peer::SwayAt(t);
    const auto raw = Peer::RawFor(sway[0], sway[1], Peer::kPersonKg);
    float x, y, load;
    ASSERT_EQ(PosturePlate.ComputeCoP(raw[0], raw[1], raw[2], x, y, load), 1);
    // ComputeCoP gets whole raw units of 0.05 kg each, so a little of the position is lost to
    // rounding.
    EXPECT_NEAR(x, sway[0], 0.3);
    EXPECT_NEAR(y, sway[1], 0.3);
    EXPECT_NEAR(load, Peer::kPersonKg, 0.1);
  }
}

TEST_F(PostureStreamTest, StartingAStreamSendsTheFrequencyCodeAndSizesTheBuffer) {
  struct Case {
    int32_t kind;
    int32_t frequency;
    const char* command;
    std::size_t size;  // for 1000 ms
  };
  // The buffer holds the duration and a spare second: 13 bytes x 2000 ms x 5 / 1000 = 130. The
  // serial kind asked for 5 per second is told to stream at 10 (0A) and gets twice that, 260
  // bytes. The codes are the rates in hexadecimal, 28 being 40.
  const Case cases[] = {
      {kPostureKindUsb, 5, "AC05", 13 * 2000 * 5 / 1000},
      {kPostureKindSerial, 5, "AC0A", 2 * 13 * 2000 * 5 / 1000},
      {kPostureKindUsb, 10, "AC0A", 13 * 2000 * 10 / 1000},
      {kPostureKindSerial, 20, "AC14", 13 * 2000 * 20 / 1000},
      {kPostureKindUsb, 40, "AC28", 13 * 2000 * 40 / 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    StartPeer(c.kind);
    OpenPort();
    PosturePlate.Frequency = c.frequency;
    EXPECT_EQ(PosturePlate.StartStream(1000), 5);
    EXPECT_EQ(PosturePlate.Stream.size(), c.size);
    EXPECT_EQ(PosturePlate.StreamPosition, 0u);
    EXPECT_EQ(PosturePlate.FramesReceived, 0);
    // The halt empties the line both ways: the start command must have gone first.
    for (int i = 0; i < 100 && !peer->Streaming(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    PosturePlate.Halt();
    // The first command is compared because Halt has added its own behind it.
    EXPECT_EQ(peer->Commands().front(), c.command);
  }
}

TEST_F(PostureStreamTest, AnUnsupportedFrequencyOrAClosedPortSendsNothing) {
  StartPeer(kPostureKindUsb);
  // A rate the plate can stream, so the refusal is due to the closed port.
  PosturePlate.Frequency = 20;
  EXPECT_EQ(PosturePlate.StartStream(1000), kPosturePortClosed);
  OpenPort();
  PosturePlate.Frequency = 25;
  EXPECT_EQ(PosturePlate.StartStream(1000), kPostureBadFrequency);
  // A command sent by mistake would need time to arrive; without the wait an empty list would
  // prove little.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(peer->Commands().empty());
}

TEST_F(PostureStreamTest, ChunksAreAppendedAndCountedInFrames) {
  OpenLine();
  PosturePlate.Stream.assign(100, 0);
  PosturePlate.ChunkSize = 26;
  Send(Frame(1, 2, 3) + Frame(4, 5, 6));
  EXPECT_EQ(PosturePlate.ReadChunk(), 26);
  EXPECT_EQ(PosturePlate.FramesReceived, 2);
  EXPECT_EQ(PosturePlate.StreamPosition, 26u);
  EXPECT_FALSE(PosturePlate.Reading);

  // A piece of a frame is kept, so that the frames after it stay in step.
  Send(Frame(7, 8, 9).substr(0, 8));
  // The result is 0 for less than a frame, yet the 8 bytes are stored and the position moves on to
  // 34.
  EXPECT_EQ(PosturePlate.ReadChunk(), 0);
  EXPECT_EQ(PosturePlate.FramesReceived, 3) << "8 bytes round to one frame";
  Send(Frame(7, 8, 9).substr(8) + Frame(1, 1, 1));
  // The 5 bytes still owed and a whole frame make 18, which count as one frame. The position
  // becomes 34 + 18 = 52, four frames exactly.
  EXPECT_EQ(PosturePlate.ReadChunk(), 18);
  EXPECT_EQ(PosturePlate.StreamPosition, 52u);
  EXPECT_EQ(std::string(PosturePlate.Stream.begin() + 26, PosturePlate.Stream.begin() + 39),
            Frame(7, 8, 9));

  EXPECT_EQ(PosturePlate.ReadChunk(), 0) << "nothing came";
}

TEST_F(PostureStreamTest, AFullBufferDropsTheChunkButCountsIt) {
  OpenLine();
  // Room for one chunk of 26 bytes but not for a second, which would need 52.
  PosturePlate.Stream.assign(30, 0);
  PosturePlate.ChunkSize = 26;
  Send(Frame(1, 2, 3) + Frame(4, 5, 6));
  EXPECT_EQ(PosturePlate.ReadChunk(), 26);
  Send(Frame(1, 2, 3) + Frame(4, 5, 6));
  EXPECT_EQ(PosturePlate.ReadChunk(), -2);
  EXPECT_EQ(PosturePlate.StreamPosition, 26u);
  // The two dropped frames are counted although the position did not move.
  EXPECT_EQ(PosturePlate.FramesReceived, 4);
}

TEST_F(PostureStreamTest, DecodingDropsTheFirstFrameAndPassesShortRepliesOver) {
  Calibrate();
  const auto& o = Peer::kOffsets;
  PosturePlate.Frequency = 10;
  PosturePlate.DurationMs = 1000;
  // The first OK stands where the possibly cut first frame would be and is dropped unread. The
  // second follows a decoded frame and is passed over by the check for short replies.
  SetStream("OK          \r" + Frame(o[0], o[1], o[2] + kPersonRaw) + "OK          \r" +
            Frame(o[0], o[1] + kPersonRaw, o[2]) + Frame(o[0], o[1], o[2]));
  // Room for five pairs, filled with a marker byte, while only three will be decoded.
  std::vector<uint8_t> pairs(5 * 8, 0xFF);
  float load = -1;
  // The result is one more than the number of decoded frames.
  EXPECT_EQ(PosturePlate.DecodeSamples(pairs, false, load), 3 + 1);
  const auto v = Singles(pairs);
  EXPECT_NEAR(v[0], 0.0f, 0.01);
  EXPECT_NEAR(v[1], 230.94f, 0.01);
  EXPECT_NEAR(v[2], 200.0f, 0.01);
  EXPECT_NEAR(v[3], -115.47f, 0.01);
  EXPECT_EQ(v[4], 0.0f);
  EXPECT_EQ(v[5], 0.0f);
  EXPECT_EQ(load, 0.0f) << "the last frame's load";
  // The channels keep the raw values as received, without the offsets taken off.
  EXPECT_EQ(PosturePlate.RawChannels[2],
            (std::vector<uint16_t>{static_cast<uint16_t>(o[2] + kPersonRaw),
                                   static_cast<uint16_t>(o[2]), static_cast<uint16_t>(o[2])}));
  EXPECT_EQ(pairs[3 * 8], 0xFF) << "pairs beyond the decoded ones are left alone";
}

TEST_F(PostureStreamTest, DecodingStopsAtTheRecordedCountOrAtAFrameThatIsNotComplete) {
  Calibrate();
  std::string frames;
  for (int i = 0; i < 12; ++i) frames += Frame(100 + i, 200, 300);
  PosturePlate.Frequency = 5;
  PosturePlate.DurationMs = 1000;  // five frames
  SetStream(frames);
  std::vector<uint8_t> pairs;
  float load;
  EXPECT_EQ(PosturePlate.DecodeSamples(pairs, false, load), 5 + 1);
  EXPECT_EQ(pairs.size(), 5u * 8);
  // The frame holding 100 came first and was dropped.
  EXPECT_EQ(PosturePlate.RawChannels[0].front(), 101);

  PosturePlate.DurationMs = 10000;
  // Four whole frames and 6 bytes of a fifth: one is dropped and three are decoded. No carriage
  // return follows the 6 bytes, so the loop ends before anything is counted as skipped.
  SetStream(frames.substr(0, 13 * 4 + 6));
  pairs.clear();
  EXPECT_EQ(PosturePlate.DecodeSamples(pairs, false, load), 3 + 1)
      << "a frame that has not fully arrived ends the decoding";
  EXPECT_EQ(PosturePlate.FramesSkipped, 0);

  PosturePlate.TypePlate = kPostureKindSerial;
  PosturePlate.DurationMs = 1000;
  SetStream(frames);
  pairs.clear();
  EXPECT_EQ(PosturePlate.DecodeSamples(pairs, false, load), 5 + 1);
  // Decoding starts at byte 13 and moves on by 26 each time, so the even values are stepped over.
  EXPECT_EQ(PosturePlate.RawChannels[0], (std::vector<uint16_t>{101, 103, 105, 107, 109}))
      << "the older plate at 5 per second streams at 10: every second frame is skipped";
}

TEST_F(PostureStreamTest, AFrameOutOfStepIsPassedOverAndTheFramesBehindItAreFoundAgain) {
  Calibrate();
  std::string frames;
  for (int i = 0; i < 8; ++i) frames += Frame(100 + i, 200, 300);
  PosturePlate.Frequency = 10;
  PosturePlate.DurationMs = 10000;
  struct Case {
    const char* what;
    std::string stream;
  };
  // Both cases damage the frame holding 104, which starts at byte 52. With four bytes lost its
  // carriage return is at 60 and decoding resumes at 61; with one added it is at 65 and decoding
  // resumes at 66. Either way the frame holding 105 starts there.
  const Case cases[] = {
      {"four bytes lost", frames.substr(0, 13 * 4) + frames.substr(13 * 4 + 4)},
      {"a byte added", frames.substr(0, 13 * 4) + "7" + frames.substr(13 * 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetStream(c.stream);
    std::vector<uint8_t> pairs;
    float load;
    const int32_t decoded = PosturePlate.DecodeSamples(pairs, false, load);
    EXPECT_EQ(PosturePlate.FramesSkipped, 1);
    const std::vector<uint16_t> expected = {101, 102, 103, 105, 106, 107};
    EXPECT_EQ(PosturePlate.RawChannels[0], expected) << "the damaged frame alone is left out";
    EXPECT_EQ(decoded, static_cast<int32_t>(expected.size()) + 1);
    for (uint16_t v : PosturePlate.RawChannels[2]) EXPECT_EQ(v, 300) << "no field read out of step";
  }
}

TEST_F(PostureStreamTest, AFieldThatIsNotHexadecimalIsAnError) {
  Calibrate();
  PosturePlate.Frequency = 10;
  PosturePlate.DurationMs = 1000;
  // The last frame ends in its carriage return at the right place, so it is in step and its bad
  // digit is an error rather than a reason to skip it.
  SetStream(Frame(1, 2, 3) + Frame(4, 5, 6) + "00G100020003\r");
  std::vector<uint8_t> pairs;
  float load;
  EXPECT_EQ(PosturePlate.DecodeSamples(pairs, false, load), -1);
}

TEST_F(PostureStreamTest, TheSensorTraceGetsOneLinePerFrameOnlyWhenItExists) {
  Calibrate();
  PosturePlate.Frequency = 10;
  PosturePlate.DurationMs = 1000;
  SetStream(Frame(1, 2, 3) + Frame(8000, 8200, 7900) + Frame(10, 11, 12));
  std::vector<uint8_t> pairs;
  float load;
  // Asking for the trace does not create the file; the result is two decoded frames plus one.
  EXPECT_EQ(PosturePlate.DecodeSamples(pairs, true, load), 3);
  EXPECT_FALSE(home.exists("sensor.log"));
  home.write("sensor.log", "Sensors G-D-C\r\n");
  EXPECT_EQ(PosturePlate.DecodeSamples(pairs, true, load), 3);
  // The dropped first frame, 1;2;3, leaves no line in the trace.
  EXPECT_EQ(home.read("sensor.log"), "Sensors G-D-C\r\n8000;8200;7900\r\n10;11;12\r\n");
  // The file exists now, but without the trace flag it must stay as it is.
  EXPECT_EQ(PosturePlate.DecodeSamples(pairs, false, load), 3);
  EXPECT_EQ(home.read("sensor.log"), "Sensors G-D-C\r\n8000;8200;7900\r\n10;11;12\r\n");
}

TEST_F(PostureStreamTest, AFreshFrameFromTheLineGivesTheCentre) {
  OpenLine();
  Calibrate();
  const auto& o = Peer::kOffsets;
  float x = -1, y = -1, load = -1;
  // Two frames wait on the line. ReadCoP takes the first and then empties the input, so the second
  // is lost to the next call.
  Send(Frame(o[0], o[1] + kPersonRaw, o[2]) + Frame(1, 1, 1));
  EXPECT_EQ(PosturePlate.ReadCoP(x, y, load), 1);
  EXPECT_NEAR(x, 200.0f, 0.01);
  EXPECT_NEAR(load, 70.0f, 0.01);
  EXPECT_EQ(PosturePlate.ReadCoP(x, y, load), -1) << "the frame that waited was dropped";

  // The first two are text replies, the third has a field that is not hexadecimal and the last is
  // only 4 bytes of 13.
  for (const std::string reply : {"OK          \r", "KOF         \r", "0000XXXX0000\r", "0001"}) {
    SCOPED_TRACE(reply);
    x = -1;
    Send(reply);
    EXPECT_EQ(PosturePlate.ReadCoP(x, y, load), -1);
    EXPECT_EQ(x, -1.0f);
    // ReadCoP returns before its own purge after a short read or a text reply, so the line is
    // emptied here for the next round.
    PosturePlate.Purge();
  }
}

TEST_F(PostureStreamTest, TheSimulatedPlateStreamsAPersonSwaying) {
  StartPeer(kPostureKindUsb);
  OpenPort();
  // Has to follow StartPeer, whose reset clears the coefficients and the offsets.
  Calibrate();
  PosturePlate.Frequency = 40;
  PosturePlate.DurationMs = 500;
  PosturePlate.ChunkSize = 104;
  ASSERT_EQ(PosturePlate.StartStream(500), 5);
  // Reads for 200 ms longer than the recording, which leaves time for the plate to start.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
  while (std::chrono::steady_clock::now() < end) PosturePlate.ReadChunk();
  PosturePlate.Halt();
  // 500 ms at 40 per second are 20 frames; the lower bound allows for a slow start.
  EXPECT_GE(PosturePlate.FramesReceived, 15);
  std::vector<uint8_t> pairs;
  float load = 0;
  const int32_t result = PosturePlate.DecodeSamples(pairs, false, load);
  EXPECT_GE(result, 15);
  EXPECT_NEAR(load, Peer::kPersonKg, 0.1);
  // Holds for x and y alike: the simulated sway stays within 20 mm of the centre.
  for (const float v : Singles(pairs)) EXPECT_LT(std::abs(v), 20.0f);
}

}  // namespace
}  // namespace vardbox
