// The walkway's operations over the simulated walkway: the parameter upload and its
// requests, the level writes, the status and the block transfer with its limits.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plates/plate_device.h"
#include "plates/plate_unit_state.h"
#include "settings/tests/library_home.h"
#include "plates/tests/plate_test_devices.h"
#include "platform/clock.h"
#include "simulators/simulated_device.h"

namespace vardbox {
namespace {

using simulators::LoggedRequest;
using testing::ScriptedWalkway;

// Drives TPlate against a ScriptedWalkway and judges each operation twice: by its return code, and
// by the requests and pipe reads the simulated device logged. A test calls Open, scripts the
// device through walkway_ (memory, firmware, failures, blocks), runs one operation and then
// inspects the log. Scripting has to follow Open, because each Open builds a new device. Some
// results land in the globals WalkwayLevels and WalkwayGeneration instead of in the plate object,
// so SetUp resets the unit state before every test.
class Walkway : public ::testing::Test {
 protected:
  void SetUp() override { ResetPlateUnitState(); }

  // Opens a walkway of `modules` modules whose memory starts with `configuration`
  // and `levels` when given.
  void Open(uint8_t modules = 3, std::vector<uint8_t> configuration = {},
            std::vector<uint8_t> levels = {}) {
    plate_.Close();  // each walkway is opened afresh
    auto device = std::make_unique<ScriptedWalkway>(modules);
    // Keep the raw pointer before the move: the plate takes over the device, and walkway_ only
    // borrows it until the next Open replaces it.
    walkway_ = device.get();
    if (!configuration.empty()) walkway_->SetMemory(0, configuration);
    // Levels start at byte 16 of the memory, after the configuration. An empty vector leaves the
    // device's own contents in place.
    if (!levels.empty()) walkway_->SetMemory(16, levels);
    plate_.SetTransport(std::move(device));
    ASSERT_EQ(plate_.Open("DROVAN", *plates_), 1);
    // Opening the plate talks to the device too; clearing the log leaves a test only the requests
    // of the operation it checks.
    walkway_->ClearLog();
  }

  // The requests of one code, in order.
  std::vector<LoggedRequest> Sent(uint32_t code) const {
    std::vector<LoggedRequest> sent;
    for (const LoggedRequest& r : walkway_->Requests())
      if (r.code == code) sent.push_back(r);
    return sent;
  }

  // Members are destroyed in reverse order, so plate_ goes before the table it was opened with,
  // the home and the clock.
  platform::FakeClock clock_;
  testing::LibraryHome home_;
  testing::PlatesTable plates_;
  TPlate plate_;
  ScriptedWalkway* walkway_ = nullptr;
};

// Outside real time the low index byte is 40 plus a code for the real-time rate in its top two
// bits; 40 is below 64, so the two never overlap. The high byte is the recording rate: 200 on
// firmware 200 and above, the deferred rate on firmware 150. For rate 50 on firmware 200 the index
// is 200 * 256 + 168 = 51368. Real time needs no version request.
TEST_F(Walkway, SetParamsUploadsTheRatesTheFirmwareUnderstands) {
  struct Case {
    const char* what;
    int firmware;  // the version's second value
    int32_t realTimeRate, mode, deferredRate;
    uint8_t byte3, byte4;
    bool versionAsked;
  };
  const Case cases[] = {
      {"real time takes both rates as given", 250, 40, 2, 40, 40, 40, false},
      {"an older firmware records at the deferred rate", 150, 50, 1, 100, 40, 100, true},
      {"rate 200 gives code 0", 200, 200, 1, 100, 40, 200, true},
      {"rate 50 gives code 128", 200, 50, 1, 100, 40 + 128, 200, true},
      {"rate 40 gives code 192", 300, 40, 1, 100, 40 + 192, 200, true},
      {"any other rate gives code 64", 200, 80, 1, 100, 40 + 64, 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(3);
    walkway_->SetFirmware(c.firmware);
    ASSERT_EQ(plate_.SetParams(120, c.realTimeRate, c.mode, 0, c.deferredRate), 1);

    const auto configuration = Sent(kRequestConfiguration);
    ASSERT_EQ(configuration.size(), 1u);
    // With three modules the middle term is 2 * 256, so the whole value is 4096 + 512 + 5 = 4613.
    EXPECT_EQ(configuration[0].value, 4u * 1024 + 2 * 256 + 5) << "modules - 1, threshold byte";
    EXPECT_EQ(configuration[0].index, uint32_t{c.byte4} * 256 + c.byte3);
    EXPECT_EQ(Sent(kRequestVersion).size(), c.versionAsked ? 1u : 0u);
    const auto control = Sent(kRequestAcquisitionControl);
    ASSERT_EQ(control.size(), 1u);
    EXPECT_EQ(control[0].value, 120u);
    EXPECT_EQ(control[0].index, static_cast<uint32_t>(c.mode));
    // The acquisition control request must come last, once the configuration has been sent.
    EXPECT_EQ(walkway_->RequestCodes().back(), kRequestAcquisitionControl);
  }
}

// Either request failing must fail the whole call. Mode 2 is used because it asks for no version,
// and each code gets a fresh device so that the first failure cannot cause the second.
TEST_F(Walkway, SetParamsFailsWhenARequestIsRejected) {
  for (const uint32_t code : {kRequestConfiguration, kRequestAcquisitionControl}) {
    Open(2);
    walkway_->FailRequest(code);
    EXPECT_EQ(plate_.SetParams(40, 40, 2, 0, 40), -1) << code;
  }
}

// Modes 0 and 2 take offsets from bytes 0 to 2 and electrodes from bytes 4 to 6. Mode 1 takes
// electrodes from bytes 12 to 14, and its offsets depend on the rate: below 50 it keeps the first
// group, from 50 it adds 2 to bytes 8 to 10, from 100 it adds 1, and from 150 it adds nothing.
// Module 1 at rate 99 thus gets 20 + 2 = 22. The rates come in pairs to pin both sides of each
// boundary.
TEST_F(Walkway, WriteLevelsPicksTheGroupsByModeAndRate) {
  const std::vector<uint8_t> levels = {10, 11, 12, 0, 100, 101, 102, 0,
                                       20, 21, 22, 0, 200, 201, 202, 0};
  struct Case {
    int32_t mode, rate;
    std::vector<uint32_t> electrodes, offsets;  // levels sent for modules 1, 2, 3
    bool electrodesFirst;
  };
  const Case cases[] = {
      {2, 200, {100, 101, 102}, {10, 11, 12}, true},
      {0, 60, {100, 101, 102}, {10, 11, 12}, true},
      {1, 49, {200, 201, 202}, {10, 11, 12}, false},
      {1, 50, {200, 201, 202}, {22, 23, 24}, false},
      {1, 99, {200, 201, 202}, {22, 23, 24}, false},
      {1, 100, {200, 201, 202}, {21, 22, 23}, false},
      {1, 149, {200, 201, 202}, {21, 22, 23}, false},
      {1, 150, {200, 201, 202}, {20, 21, 22}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " rate " << c.rate);
    Open(3, {}, levels);
    plate_.WriteLevels(c.mode, c.rate);
    std::vector<uint32_t> electrodes, offsets;
    // The level travels in the high byte of the request value; the low byte is dropped here and
    // not checked.
    for (const auto& r : Sent(kRequestElectrodeLevel)) electrodes.push_back(r.value >> 8);
    for (const auto& r : Sent(kRequestOffsetLevel)) offsets.push_back(r.value >> 8);
    EXPECT_EQ(electrodes, c.electrodes);
    EXPECT_EQ(offsets, c.offsets);
    EXPECT_EQ(walkway_->RequestCodes().front(),
              c.electrodesFirst ? kRequestElectrodeLevel : kRequestOffsetLevel);
  }
}

// A failed memory read returns 0, not -1, and still leaves usable levels. The indexes sample the
// first and last groups: 0 and 11 are offsets, 4 and 15 are electrodes.
TEST_F(Walkway, ReadThresholdsFallsBackToTheDefaultLevels) {
  Open(3);
  walkway_->FailRequest(kRequestReadMemory);
  EXPECT_EQ(plate_.ReadThresholds(), 0);
  EXPECT_EQ(WalkwayLevels[0], 17);
  EXPECT_EQ(WalkwayLevels[4], 200);
  EXPECT_EQ(WalkwayLevels[11], 17);
  EXPECT_EQ(WalkwayLevels[15], 200);
}

TEST_F(Walkway, ARecordingComesBackThroughStatusInfoAndBlocks) {
  Open(1);
  ASSERT_EQ(plate_.SetParams(20, 80, 1, 0, 100), 1);
  ASSERT_EQ(plate_.StartScanN(20), 1);
  uint8_t status[4] = {};
  ASSERT_EQ(plate_.ReadStatus(status), 1);
  EXPECT_EQ(status[0], 1) << "recording";
  clock_.advance(1000);
  ASSERT_EQ(plate_.ReadStatus(status), 1);
  EXPECT_EQ(status[0], 0);
  EXPECT_EQ(status[2], 20) << "images recorded";

  int32_t infoSize = 0, dataSize = 0;
  ASSERT_EQ(plate_.ReadInfo(infoSize, dataSize), 1);
  EXPECT_EQ(infoSize, 20 * 12);
  // ReadBlock fills the data buffer in whole blocks of 256 bytes, so its size is rounded up (1000
  // would need 1024), while the information buffer takes the exact size.
  std::vector<uint8_t> info(infoSize), data((dataSize + 255) / 256 * 256);
  EXPECT_EQ(plate_.ReadBlock(infoSize, dataSize, data.data(), info.data()), 1);
  // Each image has a 12-byte record, so byte 12 opens the second one, numbered from zero.
  EXPECT_EQ(info[12], 1) << "the second image's record";
  EXPECT_EQ(plate_.StopScan(), 1);

  walkway_->FailRequest(kRequestWalkwayStatus);
  EXPECT_EQ(plate_.ReadStatus(status), -1);
  // One rejected code makes both StopScan and StartScanN fail, since both go through the
  // acquisition control request.
  walkway_->FailRequest(kRequestAcquisitionControl);
  EXPECT_EQ(plate_.StopScan(), -1);
  EXPECT_EQ(plate_.StartScanN(3), -1);
}

// Generation 1 holds 24576 information bytes and generation 2 twice that, 49152. A larger block is
// refused, yet still read off both pipes. The read counts fit reads of 16384 bytes: 49152 takes
// exactly 3, and 49153, rounded to 49408, takes a fourth.
TEST_F(Walkway, ReadBlockAcceptsTheInformationBlocksItsGenerationHolds) {
  struct Case {
    uint8_t generation;
    int32_t infoSize;
    int32_t result;
    int infoReads;  // reads of the information pipe
  };
  const Case cases[] = {
      {1, 24576, 1, 2}, {1, 24577, -1, 2},  // rounded to 24832: discarded in 2 reads
      {2, 24577, 1, 2}, {2, 49152, 1, 3},  {2, 49153, -1, 4}, {1, 100, 1, 1}, {2, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "generation " << int{c.generation} << " info " << c.infoSize);
    Open(3, {0, 3, c.generation, 5});
    ASSERT_EQ(WalkwayGeneration, c.generation);
    const std::size_t infoRounded = (c.infoSize + 255) / 256 * 256;
    std::vector<uint8_t> infoBytes(infoRounded);
    // As 7 is odd, 256 consecutive bytes all differ, so a copy shifted within a block would show.
    for (std::size_t i = 0; i < infoBytes.size(); ++i) infoBytes[i] = static_cast<uint8_t>(i * 7);
    walkway_->SetBlocks(infoBytes, std::vector<uint8_t>(1024, 9));
    // The extra 0xEE byte is a guard that catches a copy of the rounded size; it also keeps the
    // buffer non-empty for size 0.
    std::vector<uint8_t> info(c.infoSize + 1, 0xEE), data(1024);
    EXPECT_EQ(plate_.ReadBlock(c.infoSize, 1000, data.data(), info.data()), c.result);
    EXPECT_EQ(walkway_->Reads(PlatePipe::kInfo), c.infoReads);
    if (c.result == 1) {
      EXPECT_TRUE(std::equal(info.begin(), info.end() - 1, infoBytes.begin()));
      EXPECT_EQ(info.back(), 0xEE) << "the information block as given, not rounded";
      EXPECT_EQ(data, std::vector<uint8_t>(1024, 9));
    } else {
      EXPECT_EQ(walkway_->Reads(PlatePipe::kData), 1) << "1000 div 8192 + 1 data reads";
    }
  }
}

// One byte over the limit rounds up to 33358080, which gives 4072 + 1 = 4073 discarding reads. The
// pipes are empty, so the discard goes by a number of reads and does not stop at an empty one. A
// one-byte buffer is enough because refused data is not stored.
TEST_F(Walkway, ReadBlockRefusesDataBlocksAboveItsGenerationsLimit) {
  Open(3, {0, 3, 1, 5});
  walkway_->SetBlocks({}, {});
  std::vector<uint8_t> data(1);
  EXPECT_EQ(plate_.ReadBlock(0, 33357824 + 1, data.data(), nullptr), -1);
  EXPECT_EQ(walkway_->Reads(PlatePipe::kData), 33358080 / 8192 + 1);
}

TEST_F(Walkway, ReadBlockGivesUpOnPipesThatStayEmpty) {
  Open(3);
  walkway_->SetBlocks(std::vector<uint8_t>(256), {});
  std::vector<uint8_t> info(512), data(512);
  EXPECT_EQ(plate_.ReadBlock(512, 256, data.data(), info.data()), -1) << "half the info";
  // One read brings the 256 bytes present, then ten empty reads in a row end the attempt.
  EXPECT_EQ(walkway_->Reads(PlatePipe::kInfo), 1 + 10);
  EXPECT_EQ(walkway_->Reads(PlatePipe::kData), 1);

  walkway_->SetBlocks(std::vector<uint8_t>(256), std::vector<uint8_t>(100));
  // The read counters keep adding up on the same device, so the second attempt is measured as a
  // difference.
  const int dataReadsBefore = walkway_->Reads(PlatePipe::kData);
  EXPECT_EQ(plate_.ReadBlock(256, 300, data.data(), info.data()), -1) << "short data";
  EXPECT_EQ(walkway_->Reads(PlatePipe::kData) - dataReadsBefore, 1 + 10);
}

}  // namespace
}  // namespace vardbox
