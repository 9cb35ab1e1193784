// Which transport a native plate gets, and the USB settings of a real one.
#include "plates/plate_transport_factory.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "plates/libusb_transport.h"
#include "plates/usb_plate_open.h"
#include "platform/clock.h"
#include "simulators/pressure_images.h"
#include "simulators/simulated_plate.h"
#include "simulators/simulated_walkway.h"

namespace vardbox {
namespace {

class PlateTransportSetting : public ::testing::Test {
 protected:
  platform::IniFile Settings(const std::string& text) {
    const std::string path = dir_.filePath("Vardbox.ini").toStdString();
    std::ofstream(path) << text;
    return platform::IniFile(path);
  }

  QTemporaryDir dir_;
  platform::FakeClock clock_;
};

TEST_F(PlateTransportSetting, SimulatedGivesTheSimulatedPlateOfTheModel) {
  const platform::IniFile settings = Settings("[PLATE]\nTransport=Simulated\n");
  DiagLevelBytes diag{};
  const struct {
    int32_t model;
    int32_t size;
  } natives[] = {{9, 48}, {11, 40}, {14, 64}};
  for (const auto& c : natives) {
    std::unique_ptr<PlateTransport> transport = CreatePlateTransport(settings, PlateModelOf(c.model));
    ASSERT_NE(dynamic_cast<simulators::SimulatedPlate*>(transport.get()), nullptr);
    EXPECT_EQ(ZorpadInit(*transport, diag), c.size) << c.model;
  }
  std::unique_ptr<PlateTransport> walkway = CreatePlateTransport(settings, TPlateModel::Drovan);
  EXPECT_NE(dynamic_cast<simulators::SimulatedWalkway*>(walkway.get()), nullptr);
  EXPECT_EQ(WalkwayOpen(*walkway), 1);
}

TEST_F(PlateTransportSetting, TheSceneChoosesWhatStandsOnASimulatedPlate) {
  // The step begins with empty frames; the standing person is there from the first.
  const auto firstImageSum = [&](const std::string& text) {
    std::unique_ptr<PlateTransport> plate = CreatePlateTransport(Settings(text), TPlateModel::Melka);
    plate->OpenPipe(PlatePipe::kData, 0);
    plate->RequestOut(PlatePipe::kData, EncodeRequestBlock({kRequestAcquisitionControl, 0, 0}));
    std::vector<uint8_t> image(40 * 40);
    EXPECT_EQ(plate->Read(PlatePipe::kData, image, 2000), 1600);
    int sum = 0;
    for (std::size_t i = 3; i < image.size(); ++i) sum += image[i];
    return sum;
  };
  EXPECT_GT(firstImageSum("[PLATE]\nTransport=simulated\n"), 10000);
  EXPECT_GT(firstImageSum("[PLATE]\nTransport=simulated\nSimulatedScene=standing\n"), 10000);
  EXPECT_EQ(firstImageSum("[PLATE]\nTransport=simulated\nSimulatedScene=STEP\n"), 0);
}

// The plate outlives a stop of the library; the next start shows the scene its settings
// name then, as a plate just opened would: from the scene's first image.
TEST_F(PlateTransportSetting, ARestartShowsTheSceneTheSettingsNameFromItsFirstImage) {
  const auto image = [](PlateTransport& plate) {
    plate.RequestOut(PlatePipe::kData, EncodeRequestBlock({kRequestAcquisitionControl, 0, 0}));
    std::vector<uint8_t> bytes(40 * 40);
    EXPECT_EQ(plate.Read(PlatePipe::kData, bytes, 2000), 1600);
    return std::vector<uint8_t>(bytes.begin() + 3, bytes.end());  // the sensors
  };
  const std::string standing = "[PLATE]\nTransport=simulated\n";
  const std::string step = standing + "SimulatedScene=step\n";
  const auto fresh = [&](const std::string& text) {
    std::unique_ptr<PlateTransport> plate = CreatePlateTransport(Settings(text), TPlateModel::Melka);
    plate->OpenPipe(PlatePipe::kData, 0);
    return image(*plate);
  };
  const auto freshStanding = fresh(standing);
  const auto freshStep = fresh(step);  // the step begins with empty images

  // Far enough into the first scene that the step would already be on the plate.
  std::unique_ptr<PlateTransport> kept = CreatePlateTransport(Settings(standing), TPlateModel::Melka);
  kept->OpenPipe(PlatePipe::kData, 0);
  for (int i = 0; i < 30; ++i) image(*kept);
  RestartSimulatedScene(*kept, Settings(step));
  EXPECT_EQ(image(*kept), freshStep);
  for (int i = 0; i < 30; ++i) image(*kept);
  ASSERT_NE(image(*kept), freshStep) << "the foot is down by now";
  RestartSimulatedScene(*kept, Settings(standing));
  EXPECT_EQ(image(*kept), freshStanding);

  // The scene of a native plate means nothing to the walkway: it stays the walkway.
  std::unique_ptr<PlateTransport> walkway = CreatePlateTransport(Settings(step), TPlateModel::Drovan);
  RestartSimulatedScene(*walkway, Settings(standing));
  EXPECT_NE(dynamic_cast<simulators::SimulatedWalkway*>(walkway.get()), nullptr);
}

// The walkway kept open from an earlier start walks with the first foot the settings
// name at the next one, as a walkway just opened would; one of another length cannot be
// kept.
TEST_F(PlateTransportSetting, ARestartedWalkwayWalksWithTheFirstFootTheSettingsNameThen) {
  const auto record = [this](PlateTransport& walkway) {
    walkway.OpenPipe(PlatePipe::kData, 0);
    walkway.RequestOut(PlatePipe::kData, EncodeRequestBlock({kRequestAcquisitionControl, 100, 1}));
    clock_.advance(2000);
    std::vector<uint8_t> data, chunk(8192);
    for (int n; (n = walkway.Read(PlatePipe::kData, chunk, 100)) > 0;)
      data.insert(data.end(), chunk.begin(), chunk.begin() + n);
    return data;
  };
  const std::string left = "[PLATE]\nTransport=simulated\nSimulatedModules=3\n";
  const std::string right = left + "SimulatedFirstFoot=right\n";
  const auto fresh = [&](const std::string& text) {
    return record(*CreatePlateTransport(Settings(text), TPlateModel::Drovan));
  };
  const std::vector<uint8_t> freshLeft = fresh(left), freshRight = fresh(right);
  ASSERT_FALSE(freshLeft.empty());
  ASSERT_NE(freshLeft, freshRight) << "the walk is not symmetric";

  std::unique_ptr<PlateTransport> kept = CreatePlateTransport(Settings(left), TPlateModel::Drovan);
  ASSERT_EQ(record(*kept), freshLeft);
  EXPECT_TRUE(RestartSimulatedScene(*kept, Settings(right)));
  EXPECT_EQ(record(*kept), freshRight);
  EXPECT_TRUE(RestartSimulatedScene(*kept, Settings(left)));
  EXPECT_EQ(record(*kept), freshLeft);

  const std::string shorter = "[PLATE]\nTransport=simulated\nSimulatedModules=2\n";
  EXPECT_FALSE(RestartSimulatedScene(*kept, Settings(shorter)));
}

// The foot of the step scene: a left foot is the right one mirrored; "alternate" starts
// left and changes foot, from the step's first image and a little softer, once the host
// has emptied the pipe after a step.
TEST_F(PlateTransportSetting, TheFootSettingChoosesWhichFootStepsOnThePlate) {
  constexpr int kSide = 40;
  const auto next = [](PlateTransport& plate) {
    plate.RequestOut(PlatePipe::kData, EncodeRequestBlock({kRequestAcquisitionControl, 0, 0}));
    std::vector<uint8_t> bytes(kSide * kSide);
    EXPECT_EQ(plate.Read(PlatePipe::kData, bytes, 2000), kSide * kSide);
    bytes[0] = bytes[1] = bytes[2] = 0;  // no sensor values there
    return bytes;
  };
  const auto mirrored = [](std::vector<uint8_t> image) {
    for (int line = 0; line < kSide; ++line)
      std::reverse(image.begin() + line * kSide, image.begin() + (line + 1) * kSide);
    image[0] = image[1] = image[2] = 0;
    return image;
  };
  // Frame 50 of a step: the foot rolls over its midfoot.
  const auto frame50 = [&](const std::string& foot) {
    std::unique_ptr<PlateTransport> plate = CreatePlateTransport(
        Settings("[PLATE]\nTransport=simulated\nSimulatedScene=step\n" + foot), TPlateModel::Melka);
    plate->OpenPipe(PlatePipe::kData, 0);
    for (int i = 0; i < 50; ++i) next(*plate);
    return next(*plate);
  };
  const std::vector<uint8_t> right = frame50("");
  ASSERT_NE(right, mirrored(right)) << "a foot is not symmetric";
  EXPECT_EQ(frame50("SimulatedFoot=RIGHT\n"), right);
  EXPECT_EQ(frame50("SimulatedFoot=left\n"), mirrored(right));
  EXPECT_EQ(frame50("SimulatedFoot=alternate\n"), mirrored(right)) << "left first";

  std::unique_ptr<PlateTransport> plate = CreatePlateTransport(
      Settings("[PLATE]\nTransport=simulated\nSimulatedScene=step\nSimulatedFoot=alternate\n"),
      TPlateModel::Melka);
  plate->OpenPipe(PlatePipe::kData, 0);
  std::vector<uint8_t> empty(kSide * kSide);
  EXPECT_EQ(plate->Read(PlatePipe::kData, empty, 0), 0) << "nothing asked for";
  for (int i = 0; i < 50; ++i) next(*plate);
  EXPECT_EQ(next(*plate), mirrored(right)) << "no step was shown before that empty read";
  EXPECT_EQ(plate->Read(PlatePipe::kData, empty, 0), 0);
  for (int i = 0; i < 50; ++i) next(*plate);
  std::vector<uint8_t> softer = simulators::StepImage(kSide, kSide, 50, simulators::FootSide::kRight, 0.7);
  softer[0] = softer[1] = softer[2] = 0;
  EXPECT_EQ(next(*plate), softer) << "the next recording: the other foot, from its heel strike";
}

TEST_F(PlateTransportSetting, AnythingElseGivesTheUsbTransport) {
  for (const char* text : {"", "[PLATE]\nTransport=usb\n", "[PLATE]\nTransport=simulator\n"}) {
    std::unique_ptr<PlateTransport> transport = CreatePlateTransport(Settings(text), TPlateModel::Melkax);
    EXPECT_NE(dynamic_cast<LibusbTransport*>(transport.get()), nullptr) << text;
  }
}

// The real plate's settle waits and warm-up are the USB transport's to ask for; the
// simulated plates answer at once and need neither.
TEST_F(PlateTransportSetting, OnlyTheRealPlateSettlesAndIsWarmedUp) {
  const struct {
    const char* text;
    TPlateModel model;
    bool real;
  } cases[] = {
      {"[PLATE]\nTransport=usb\n", TPlateModel::Lovra, true},
      {"[PLATE]\nTransport=usb\n", TPlateModel::Drovan, true},
      {"[PLATE]\nTransport=simulated\n", TPlateModel::Lovra, false},
      {"[PLATE]\nTransport=simulated\n", TPlateModel::Melkax, false},
      {"[PLATE]\nTransport=simulated\n", TPlateModel::Drovan, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + std::to_string(CodeOf(c.model)));
    std::unique_ptr<PlateTransport> transport = CreatePlateTransport(Settings(c.text), c.model);
    const uint32_t before = clock_.now();
    transport->Settle(200);
    EXPECT_EQ(clock_.now() - before, c.real ? 200u : 0u);
    EXPECT_EQ(transport->NeedsWarmUp(), c.real);
  }
}

TEST_F(PlateTransportSetting, UsbIdsAndEndpointsAreDecimalOrHexadecimal) {
  UsbSettings usb = ReadUsbSettings(
      Settings("[USB]\nVendorId=0x1A2b\nProductId=4660\nDataEndpoint=0x81\nInfoEndpoint=131\n"));
  EXPECT_EQ(usb.vendorId, 0x1A2B);
  EXPECT_EQ(usb.productId, 4660);
  EXPECT_EQ(usb.dataEndpoint, 0x81);
  EXPECT_EQ(usb.infoEndpoint, 131);

  // Malformed or too large values keep their defaults.
  usb = ReadUsbSettings(
      Settings("[USB]\nVendorId=0x10000\nProductId=12ab\nDataEndpoint=256\nInfoEndpoint=0x\n"));
  const UsbSettings defaults;
  EXPECT_EQ(usb.vendorId, defaults.vendorId);
  EXPECT_EQ(usb.productId, defaults.productId);
  EXPECT_EQ(usb.dataEndpoint, defaults.dataEndpoint);
  EXPECT_EQ(usb.infoEndpoint, defaults.infoEndpoint);
}

TEST_F(PlateTransportSetting, AUsbPlateThatIsNotThereDoesNotOpen) {
  // No ids configured: no device, whatever is plugged in.
  LibusbTransport usb(UsbSettings{});
  EXPECT_EQ(usb.CountDevices(), 0);
  EXPECT_FALSE(usb.OpenPipe(PlatePipe::kData, 0));
  DiagLevelBytes diag{};
  EXPECT_EQ(ZorpadInit(usb, diag), -1);
  std::array<uint8_t, 8> reply{};
  EXPECT_FALSE(usb.RequestIn(PlatePipe::kData, EncodeRequestBlock({kRequestVersion, 0, 0}), reply));
  EXPECT_EQ(usb.Read(PlatePipe::kData, reply, 10), -1);
}

}  // namespace
}  // namespace vardbox
