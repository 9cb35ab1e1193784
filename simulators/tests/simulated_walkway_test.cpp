// The simulated walkway: recordings that fill as the clock runs and come out as
// information and data blocks, the real-time image, its switches.
#include "simulators/simulated_walkway.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"

namespace simulators {
namespace {

using vardbox::EncodeRequestBlock;

class SimulatedWalkwayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(walkway_.OpenPipe(PlatePipe::kData, 0));
    ASSERT_TRUE(walkway_.OpenPipe(PlatePipe::kInfo, 0));
  }

  // Mode 1 starts a recording of count images and mode 2 prepares the walkway with a real-time
  // image. In mode 0 the count decides: 1 stops and keeps the images, 0 resets and drops them.
  bool Control(uint32_t count, uint32_t mode) {
    return walkway_.RequestOut(
        PlatePipe::kData, EncodeRequestBlock({vardbox::kRequestAcquisitionControl, count, mode}));
  }
  // Configuration with the deferred rate in byte 4.
  bool Configure(uint8_t rate) {
    return walkway_.RequestOut(
        PlatePipe::kData, EncodeRequestBlock({vardbox::kRequestConfiguration,
                                              4 * 1024 + 2 * 256 + 5, uint32_t{rate} * 256 + 40}));
  }
  // Returns the state (0 idle, 1 recording, 2 prepared) and the number of images held, both low
  // byte first: 300 images arrive as 44 and 1, since 44 + 1 * 256 = 300. The check is an EXPECT
  // because ASSERT macros can't be used in a function that returns a value.
  std::pair<int, int> Status() {
    std::array<uint8_t, 4> reply{};
    EXPECT_TRUE(walkway_.RequestIn(
        PlatePipe::kData, EncodeRequestBlock({vardbox::kRequestWalkwayStatus, 0, 0}), reply));
    return {reply[0] | reply[1] << 8, reply[2] | reply[3] << 8};
  }
  // Returns the byte sizes of the information and data blocks, each from three bytes, low byte
  // first. These are the sizes before padding, so 300 records give 3600 although more bytes can be
  // read from the pipe.
  std::pair<int32_t, int32_t> Sizes() {
    std::array<uint8_t, 8> reply{};
    EXPECT_TRUE(walkway_.RequestIn(
        PlatePipe::kData, EncodeRequestBlock({vardbox::kRequestWalkwayInfo, 0, 0}), reply));
    return {reply[0] | reply[1] << 8 | reply[2] << 16, reply[4] | reply[5] << 8 | reply[6] << 16};
  }
  // Reads a pipe in chunks until it gives nothing more.
  std::vector<uint8_t> Drain(PlatePipe pipe, std::size_t chunk) {
    std::vector<uint8_t> all, buffer(chunk);
    // A failed read (-1) ends the loop just as an empty pipe (0) does, so a failure shows up only
    // as missing bytes. The last chunk may be short, hence only n bytes are kept.
    for (int n; (n = walkway_.Read(pipe, buffer, 100)) > 0;)
      all.insert(all.end(), buffer.begin(), buffer.begin() + n);
    return all;
  }
  // Decodes the blocks into whole images as the recording was made.
  std::vector<std::vector<uint8_t>> Images(const std::vector<uint8_t>& info,
                                           const std::vector<uint8_t>& data, int count,
                                           std::size_t* used = nullptr) {
    const int columns = walkway_.Columns();
    std::vector<std::vector<uint8_t>> images;
    // Runs on across all images, because their rectangles follow one another in the data without
    // gaps.
    std::size_t at = 0;
    for (int k = 0; k < count; ++k) {
      const uint8_t* r = &info[static_cast<std::size_t>(k) * 12];
      std::vector<uint8_t> image(static_cast<std::size_t>(columns) * 64);
      const int bytes = r[6] | r[7] << 8;
      EXPECT_EQ(bytes, (r[5] - r[4] + 1) * (r[3] - r[2] + 1));
      for (int line = r[4]; line <= r[5]; ++line) {
        for (int column = r[2]; column <= r[3]; ++column)
          image[line * columns + column] = data[at++];
      }
      images.push_back(image);
    }
    if (used != nullptr) *used = at;
    return images;
  }

  // Declared before the walkway so that it is constructed first and destroyed last; the tests move
  // the walkway's time through it.
  platform::FakeClock clock_;
  SimulatedWalkway walkway_;
};

TEST_F(SimulatedWalkwayTest, TellsItsConfigurationAndLevels) {
  EXPECT_EQ(walkway_.Columns(), 192);
  EXPECT_EQ(walkway_.Memory(1, 3), (std::vector<uint8_t>{3, 2, 5}));
  EXPECT_EQ(walkway_.Memory(16, 16).size(), 16u);
  std::array<uint8_t, 8> version{};
  ASSERT_TRUE(walkway_.RequestIn(PlatePipe::kInfo,
                                 EncodeRequestBlock({vardbox::kRequestVersion, 0, 0}), version));
  // Byte 5 counts hundreds, so 1 and 50 would make version 150.
  EXPECT_LT(version[5] * 100 + version[4], 200);  // its recording rate follows the deferred rate
}

TEST_F(SimulatedWalkwayTest, ARecordingFillsAsTheClockRunsAndEndsInTwoBlocks) {
  ASSERT_TRUE(Configure(100));
  ASSERT_TRUE(Control(300, 1));
  EXPECT_EQ(Status(), std::make_pair(1, 0));
  clock_.advance(1000);
  // At rate 100, advancing the clock by 1000 yields 100 images.
  EXPECT_EQ(Status(), std::make_pair(1, 100));
  EXPECT_EQ(Sizes(), std::make_pair(0, 0));  // nothing to read while recording
  // In total 6000 have passed, enough for 600 images, but the recording ends by itself at the 300
  // asked for.
  clock_.advance(5000);
  EXPECT_EQ(Status(), std::make_pair(0, 300));
  EXPECT_EQ(Status(), std::make_pair(0, 300));  // the images stay until read or reset

  const auto [infoSize, dataSize] = Sizes();
  EXPECT_EQ(infoSize, 300 * 12);
  const std::vector<uint8_t> info = Drain(PlatePipe::kInfo, 16384);
  const std::vector<uint8_t> data = Drain(PlatePipe::kData, 8192);
  // Both blocks come in whole units of 256 bytes.
  EXPECT_EQ(info.size(), (static_cast<std::size_t>(infoSize) + 255) / 256 * 256);
  // Rounds up to the next full unit: the 3600 information bytes become 15 * 256 = 3840.
  EXPECT_EQ(data.size(), (static_cast<std::size_t>(dataSize) + 255) / 256 * 256);

  std::size_t used = 0;
  const auto images = Images(info, data, 300, &used);
  // Decoding must use exactly the announced size; what is left in the buffer is padding.
  EXPECT_EQ(used, static_cast<std::size_t>(dataSize));
  int firstLoaded = -1, lastLoaded = -1;
  for (int k = 0; k < 300; ++k) {
    int sum = 0;
    for (uint8_t v : images[k]) sum += v;
    if (sum > 0 && firstLoaded < 0) firstLoaded = k;
    if (sum > 0) lastLoaded = k;
  }
  EXPECT_EQ(firstLoaded, 0);   // the first heel strikes at once
  EXPECT_GT(lastLoaded, 200);  // several steps
  EXPECT_LT(lastLoaded, 299);  // then the walker is gone
  // The walk starts at the low columns.
  int firstColumn = 999;
  // 999 means not found yet and ends the outer loop at the first loaded column. If image 5 were
  // empty it would stay 999 and fail the check below.
  for (int column = 0; column < 192 && firstColumn == 999; ++column) {
    for (int line = 0; line < 64; ++line) {
      if (images[5][line * 192 + column] != 0) firstColumn = column;
    }
  }
  EXPECT_LT(firstColumn, 20);
}

TEST_F(SimulatedWalkwayTest, AStopKeepsTheImagesRecordedSoFar) {
  ASSERT_TRUE(Configure(50));
  ASSERT_TRUE(Control(400, 1));
  // At rate 50 this makes 100 of the 400 images, so the stop arrives in the middle of the
  // recording.
  clock_.advance(2000);
  ASSERT_TRUE(Control(1, 0));
  EXPECT_EQ(Status(), std::make_pair(0, 100));
  EXPECT_EQ(Sizes().first, 100 * 12);
}

TEST_F(SimulatedWalkwayTest, APreparedWalkwayHoldsOneRealTimeImage) {
  ASSERT_TRUE(Control(40, 2));
  // The 40 images asked for are not being recorded yet; the single image counted is the real-time
  // one.
  EXPECT_EQ(Status(), std::make_pair(2, 1));
  const auto [infoSize, dataSize] = Sizes();
  EXPECT_EQ(infoSize, 12);
  // C++ leaves open which argument is evaluated first, so this relies on the two pipes being
  // readable in either order.
  const auto images = Images(Drain(PlatePipe::kInfo, 16384), Drain(PlatePipe::kData, 8192), 1);
  int loaded = 0;
  for (uint8_t v : images[0]) loaded += v > 10;
  EXPECT_GT(loaded, 150);  // two feet
  // The data covers the whole rectangle around the feet, including cells at or below 10, so it is
  // larger than the loaded count.
  EXPECT_GT(dataSize, loaded);

  ASSERT_TRUE(Control(0, 0));  // reset
  EXPECT_EQ(Status(), std::make_pair(0, 0));
  EXPECT_EQ(Sizes(), std::make_pair(0, 0));
}

TEST_F(SimulatedWalkwayTest, LevelsAreForItsModulesOnly) {
  // The low byte picks the module and the high byte holds the level, so module 1 at level 200 is
  // sent as 51201. Modules count from 1, which is why 0 is refused as well as 4.
  const auto level = [&](uint32_t module) {
    return walkway_.RequestOut(
        PlatePipe::kData,
        EncodeRequestBlock({vardbox::kRequestElectrodeLevel, 200 * 256 + module, 0}));
  };
  EXPECT_TRUE(level(1));
  EXPECT_TRUE(level(3));
  EXPECT_FALSE(level(0));
  EXPECT_FALSE(level(4));
}

TEST_F(SimulatedWalkwayTest, FailsEachStepItIsToldTo) {
  walkway_.FailRequest(vardbox::kRequestWalkwayStatus);
  std::array<uint8_t, 4> status{9, 9, 9, 9};
  EXPECT_FALSE(walkway_.RequestIn(
      PlatePipe::kData, EncodeRequestBlock({vardbox::kRequestWalkwayStatus, 0, 0}), status));
  EXPECT_EQ(status, (std::array<uint8_t, 4>{9, 9, 9, 9}));
  // Prepares an image so that the data pipe has something to give; otherwise its read below would
  // return 0 whether or not the failure was confined to the information pipe.
  ASSERT_TRUE(Control(40, 2));
  walkway_.FailReads(PlatePipe::kInfo);
  std::vector<uint8_t> buffer(256);
  EXPECT_EQ(walkway_.Read(PlatePipe::kInfo, buffer, 100), -1);
  EXPECT_GT(walkway_.Read(PlatePipe::kData, buffer, 100), 0);
  // The rejected status request (3) is logged too, while pipe reads leave no entry.
  EXPECT_EQ(walkway_.RequestCodes(), (std::vector<uint32_t>{3, 132}));
}

}  // namespace
}  // namespace simulators
