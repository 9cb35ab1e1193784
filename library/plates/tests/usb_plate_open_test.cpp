// Opening a native plate and the walkway over the simulated devices.
#include "plates/usb_plate_open.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "simulators/simulated_plate.h"
#include "simulators/simulated_walkway.h"

namespace vardbox {
namespace {

using simulators::SimulatedPlate;
using simulators::SimulatedWalkway;

class NativePlateOpen : public ::testing::Test {
 protected:
  platform::FakeClock clock_;  // the settle waits pass at once
  DiagLevelBytes diag_{1, 2, 3, 4, 5};
};

TEST_F(NativePlateOpen, ReportsTheSizeFromConfigurationByteZero) {
  const struct {
    uint8_t byte0;
    int32_t size;
  } cases[] = {{48, 48}, {0, 48}, {40, 40}, {64, 64}, {32, 32}, {17, 48}, {255, 48}};
  for (const auto& c : cases) {
    SimulatedPlate plate(c.byte0);
    EXPECT_EQ(ZorpadInit(plate, diag_), c.size) << int{c.byte0};
  }
}

TEST_F(NativePlateOpen, ReplacesUnsetCornerLevelsByTheirDefaults) {
  SimulatedPlate plate(48);
  const uint8_t levels[] = {255, 255, 7, 255, 255};
  plate.SetMemory(16, levels);
  ASSERT_EQ(ZorpadInit(plate, diag_), 48);
  EXPECT_EQ(diag_, (DiagLevelBytes{35, 50, 7, 10, 5}));
}

TEST_F(NativePlateOpen, KeepsTheCornerLevelsWhenTheirReadFails) {
  SimulatedPlate plate(40);
  plate.FailRequestIf(
      [](const UsbRequest& r) { return r.code == kRequestReadMemory && r.index == 16; });
  EXPECT_EQ(ZorpadInit(plate, diag_), 40);
  EXPECT_EQ(diag_, (DiagLevelBytes{1, 2, 3, 4, 5}));
}

TEST_F(NativePlateOpen, SendsItsRequestsInOrderWithTheConfigurationBytes) {
  SimulatedPlate plate(64);
  const uint8_t configuration[] = {64, 150, 30, 9};
  plate.SetMemory(0, configuration);
  ASSERT_EQ(ZorpadInit(plate, diag_), 64);

  const std::vector<simulators::LoggedRequest> log = plate.Requests();
  ASSERT_EQ(plate.RequestCodes(), (std::vector<uint32_t>{1, 4, 4, 131, 128, 129}));
  EXPECT_EQ(log[0].replyLength, 8u);
  EXPECT_EQ(log[1].index, 16u);
  EXPECT_EQ(log[1].replyLength, 5u);
  EXPECT_EQ(log[2].index, 0u);
  EXPECT_EQ(log[2].replyLength, 8u);
  EXPECT_EQ(log[3].value, 2u * 256 + 1);
  EXPECT_EQ(log[3].index, 9u * 256);
  EXPECT_EQ(log[4].value, 150u * 256);
  EXPECT_EQ(log[5].value, 30u * 256);
  for (const auto& request : log) EXPECT_EQ(request.pipe, PlatePipe::kData);
  EXPECT_TRUE(plate.IsPipeOpen(PlatePipe::kData));
}

TEST_F(NativePlateOpen, FailsWithoutDeviceOrPipeOrAnswer) {
  {
    SimulatedPlate plate(48);
    plate.SetDeviceCount(0);
    EXPECT_EQ(ZorpadInit(plate, diag_), -1);
    EXPECT_FALSE(plate.IsPipeOpen(PlatePipe::kData));
  }
  {
    SimulatedPlate plate(48);
    plate.FailOpen(PlatePipe::kData);
    EXPECT_EQ(ZorpadInit(plate, diag_), -1);
    EXPECT_TRUE(plate.Requests().empty());
  }
  {
    SimulatedPlate plate(48);
    plate.FailRequest(kRequestVersion);
    EXPECT_EQ(ZorpadInit(plate, diag_), -2);
    EXPECT_EQ(plate.RequestCodes(), std::vector<uint32_t>{1});
  }
  {
    SimulatedPlate plate(48);
    plate.FailRequestIf(
        [](const UsbRequest& r) { return r.code == kRequestReadMemory && r.index == 0; });
    EXPECT_EQ(ZorpadInit(plate, diag_), -2);
    EXPECT_EQ(plate.RequestCodes(), (std::vector<uint32_t>{1, 4, 4}));
  }
}

TEST_F(NativePlateOpen, DoesNotCheckTheSetUpWrites) {
  SimulatedPlate plate(40);
  plate.FailRequest(kRequestConfiguration);
  plate.FailRequest(kRequestElectrodeLevel);
  plate.FailRequest(kRequestOffsetLevel);
  EXPECT_EQ(ZorpadInit(plate, diag_), 40);
  EXPECT_EQ(plate.RequestCodes(), (std::vector<uint32_t>{1, 4, 4, 131, 128, 129}));
}

TEST_F(NativePlateOpen, UsesTheFirstOfTwoDevices) {
  SimulatedPlate plate(48);
  plate.SetDeviceCount(2);
  EXPECT_EQ(ZorpadInit(plate, diag_), 48);
  EXPECT_EQ(plate.OpenedMember(), 0);
}

TEST(WalkwayOpening, AsksTheVersionOnTheInformationPipeThenResets) {
  platform::FakeClock clock;
  SimulatedWalkway walkway;
  walkway.StartLikeARealPlate();
  EXPECT_EQ(WalkwayOpen(walkway), 1);
  EXPECT_TRUE(walkway.IsPipeOpen(PlatePipe::kData));
  EXPECT_TRUE(walkway.IsPipeOpen(PlatePipe::kInfo));
  const auto log = walkway.Requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].code, kRequestVersion);
  EXPECT_EQ(log[0].pipe, PlatePipe::kInfo);
  EXPECT_EQ(log[1].code, kRequestAcquisitionControl);
  EXPECT_EQ(log[1].pipe, PlatePipe::kData);
  EXPECT_EQ(log[1].value, 0u);
  EXPECT_EQ(log[1].index, 0u);
  EXPECT_GE(clock.now(), 2500u);  // it lets the walkway start up
}

// The settle waits are the device's: a real plate has every one, taken on the clock; a
// simulated device that answers at once is set up without any.
TEST(StartUpWaits, ARealPlateHasThemAndADeviceThatAnswersAtOnceNone) {
  const std::vector<uint32_t> nativeWaits(6, 200);
  const std::vector<uint32_t> walkwayWaits = {2000, 500};
  for (const bool real : {true, false}) {
    SCOPED_TRACE(real ? "like a real plate" : "answering at once");
    platform::FakeClock clock;
    SimulatedPlate plate(48);
    SimulatedWalkway walkway;
    plate.StartLikeARealPlate(real);
    walkway.StartLikeARealPlate(real);
    DiagLevelBytes diag{};
    ASSERT_EQ(ZorpadInit(plate, diag), 48);
    ASSERT_EQ(WalkwayOpen(walkway), 1);
    EXPECT_EQ(plate.RequestCodes(), (std::vector<uint32_t>{1, 4, 4, 131, 128, 129}));
    EXPECT_EQ(walkway.RequestCodes(), (std::vector<uint32_t>{1, 132}));
    EXPECT_EQ(plate.Settles(), nativeWaits) << "the waits a real plate needs are asked for";
    EXPECT_EQ(walkway.Settles(), walkwayWaits);
    EXPECT_EQ(clock.now(), real ? 6u * 200 + 2000 + 500 : 0u);
  }
}

TEST(WalkwayOpening, FailsWithoutInformationPipeOrVersion) {
  platform::FakeClock clock;
  {
    SimulatedWalkway walkway;
    walkway.FailOpen(PlatePipe::kInfo);
    EXPECT_EQ(WalkwayOpen(walkway), -1);
    EXPECT_TRUE(walkway.Requests().empty());
  }
  {
    SimulatedWalkway walkway;
    walkway.FailRequest(kRequestVersion);
    EXPECT_EQ(WalkwayOpen(walkway), -1);
    EXPECT_EQ(walkway.RequestCodes(), (std::vector<uint32_t>{1, 132}));
  }
}

}  // namespace
}  // namespace vardbox
