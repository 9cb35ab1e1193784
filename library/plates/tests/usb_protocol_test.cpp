// The request block, the layouts of the requests and the walkway's level-write rules.
#include "plates/usb_protocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "simulators/simulated_walkway.h"

namespace vardbox {
namespace {

using simulators::SimulatedWalkway;

TEST(RequestBlock, IsTwelveLittleEndianBytes) {
  const RequestBlock block = EncodeRequestBlock({131, 0x01020304, 0xA0B0C0D0});
  EXPECT_EQ(block, (RequestBlock{131, 0, 0, 0, 4, 3, 2, 1, 0xD0, 0xC0, 0xB0, 0xA0}));
  const UsbRequest back = DecodeRequestBlock(block);
  EXPECT_EQ(back.code, 131u);
  EXPECT_EQ(back.value, 0x01020304u);
  EXPECT_EQ(back.index, 0xA0B0C0D0u);
}

class WalkwayRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    walkway_.OpenPipe(PlatePipe::kData, 0);
    walkway_.OpenPipe(PlatePipe::kInfo, 0);
  }
  simulators::LoggedRequest Last() const { return walkway_.Requests().back(); }

  SimulatedWalkway walkway_;
};

TEST_F(WalkwayRequests, CarryTheirWordsAsLaidOut) {
  ASSERT_TRUE(WriteWalkwayConfiguration(walkway_, {5, 2, 4, 40, 80}));
  EXPECT_EQ(Last().code, kRequestConfiguration);
  EXPECT_EQ(Last().value, 4u * 1024 + 2 * 256 + 5);
  EXPECT_EQ(Last().index, 80u * 256 + 40);

  ASSERT_TRUE(WriteNativeConfiguration(walkway_, 3));
  EXPECT_EQ(Last().value, 513u);
  EXPECT_EQ(Last().index, 768u);

  ASSERT_TRUE(AcquisitionControl(walkway_, 400, 1));
  EXPECT_EQ(Last().code, kRequestAcquisitionControl);
  EXPECT_EQ(Last().value, 400u);
  EXPECT_EQ(Last().index, 1u);

  ASSERT_TRUE(WriteOffsetLevel(walkway_, 17, 2));
  EXPECT_EQ(Last().code, kRequestOffsetLevel);
  EXPECT_EQ(Last().value, 17u * 256 + 2);
}

TEST_F(WalkwayRequests, ReadTheirRepliesAndLeaveABufferAloneOnFailure) {
  std::array<uint8_t, 4> status{};
  ASSERT_TRUE(ReadWalkwayStatus(walkway_, status));
  EXPECT_EQ(status, (std::array<uint8_t, 4>{0, 0, 0, 0}));

  ASSERT_TRUE(AcquisitionControl(walkway_, 40, 2));  // prepared: one image waits
  int32_t infoSize = -1, dataSize = -1;
  ASSERT_TRUE(ReadWalkwayInfo(walkway_, infoSize, dataSize));
  EXPECT_EQ(infoSize, 12);
  EXPECT_GT(dataSize, 100);

  std::array<uint8_t, 16> levels{};
  ASSERT_TRUE(ReadPlateMemory(walkway_, kMemoryLevels, levels));
  EXPECT_EQ(levels[0], 17);
  EXPECT_EQ(levels[4], 200);

  walkway_.FailRequest(kRequestVersion);
  VersionReply version;
  version.fill(0x77);
  EXPECT_FALSE(ReadPlateVersion(walkway_, PlatePipe::kInfo, version));
  EXPECT_EQ(version[0], 0x77);
  EXPECT_EQ(version[7], 0x77);
}

TEST(WalkwayLevels, ElectrodeLevelsStopAtTheFirstFailure) {
  const struct {
    const char* what;
    ModuleLevels levels;
    uint32_t rejectedModule;  // 0: none
    std::vector<uint32_t> sent;
    bool result;
  } cases[] = {
      {"all three are sent", {200, 190, 180}, 0, {1, 2, 3}, true},
      {"a 0 for module 1 sends nothing", {0, 200, 200}, 0, {}, false},
      {"a 0 after a success is skipped", {200, 0, 200}, 0, {1, 3}, true},
      {"a failed module ends the writing", {200, 200, 200}, 2, {1, 2}, false},
      {"a failure on the last module", {200, 200, 200}, 3, {1, 2, 3}, false},
  };
  for (const auto& c : cases) {
    SimulatedWalkway walkway;
    walkway.OpenPipe(PlatePipe::kData, 0);
    const uint32_t rejected = c.rejectedModule;
    walkway.FailRequestIf([rejected](const UsbRequest& r) { return (r.value & 0xFF) == rejected; });
    EXPECT_EQ(WriteWalkwayElectrodeLevels(walkway, c.levels), c.result) << c.what;
    std::vector<uint32_t> sent;
    for (const auto& r : walkway.Requests()) sent.push_back(r.value & 0xFF);
    EXPECT_EQ(sent, c.sent) << c.what;
    for (const auto& r : walkway.Requests()) EXPECT_EQ(r.code, kRequestElectrodeLevel);
  }
}

TEST(WalkwayLevels, OffsetsTryEveryModuleAndKeepTheLastOutcome) {
  const struct {
    const char* what;
    ModuleLevels levels;
    uint32_t rejectedModule;
    std::vector<uint32_t> sent;
    bool result;
  } cases[] = {
      {"zeros are never sent", {20, 0, 18}, 0, {1, 3}, true},
      {"nothing sent is a failure", {0, 0, 0}, 0, {}, false},
      {"a failure before a success", {20, 20, 20}, 1, {1, 2, 3}, true},
      {"a failure on the last one sent", {20, 20, 20}, 3, {1, 2, 3}, false},
      {"the last one sent is not module 3", {20, 20, 0}, 2, {1, 2}, false},
  };
  for (const auto& c : cases) {
    SimulatedWalkway walkway;
    walkway.OpenPipe(PlatePipe::kData, 0);
    const uint32_t rejected = c.rejectedModule;
    walkway.FailRequestIf([rejected](const UsbRequest& r) { return (r.value & 0xFF) == rejected; });
    EXPECT_EQ(WriteWalkwayOffsetLevels(walkway, c.levels), c.result) << c.what;
    std::vector<uint32_t> sent;
    for (const auto& r : walkway.Requests()) sent.push_back(r.value & 0xFF);
    EXPECT_EQ(sent, c.sent) << c.what;
    for (const auto& r : walkway.Requests()) EXPECT_EQ(r.code, kRequestOffsetLevel);
  }
}

TEST(DeviceCount, IsCappedAtSeventeenMembers) {
  SimulatedWalkway walkway;
  walkway.SetDeviceCount(20);
  EXPECT_EQ(UsbCountDevices(walkway), 17);
  walkway.SetDeviceCount(2);
  EXPECT_EQ(UsbCountDevices(walkway), 2);
}

}  // namespace
}  // namespace vardbox
