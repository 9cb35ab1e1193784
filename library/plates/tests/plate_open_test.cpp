// Opening and closing the plate of each model: the native plates and the walkway
// over the simulated devices, models 7 and 8 through the stand-in driver libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "settings/library_settings.h"
#include "plates/plate_device.h"
#include "plates/plate_unit_state.h"
#include "settings/tests/library_home.h"
#include "plates/tests/plate_test_devices.h"
#include "platform/clock.h"

namespace vardbox {
namespace {

using simulators::SimulatedPlate;
using testing::ScriptedWalkway;
using testing::StandInDriver;

class PlateOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlateUnitState();
    UsbOverlapped = true;
  }

  // Gives the plate a device and keeps a look at it.
  template <typename Device>
  Device* Give(std::unique_ptr<Device> device) {
    // Taken before the move, which leaves the unique_ptr empty. The plate owns the device from
    // then on, so this pointer is good only while the plate keeps it.
    Device* raw = device.get();
    plate_.SetTransport(std::move(device));
    return raw;
  }

  platform::FakeClock clock_;  // the settle waits pass at once
  testing::LibraryHome home_;
  testing::PlatesTable plates_;
  // Declared last and so destroyed first, while the clock, the folder and the table still exist.
  TPlate plate_;
};

TEST_F(PlateOpen, NativePlatesTakeTheSizeTheyReport) {
  const struct {
    const char* name;
    int32_t model;
    uint8_t side;
  } cases[] = {{"LOVRA", 9, 48}, {"MELKA", 11, 40}, {"MELKAX", 14, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPlate plate;
    auto device = std::make_unique<SimulatedPlate>(c.side);
    SimulatedPlate* sim = device.get();
    plate.SetTransport(std::move(device));
    EXPECT_EQ(plate.Open(c.name, *plates_), 1);
    EXPECT_TRUE(plate.IsOpen);
    EXPECT_EQ(CodeOf(plate.Model), c.model);
    EXPECT_EQ(plate.NbCapX, c.side);
    EXPECT_EQ(plate.NbCapY, c.side);
    EXPECT_EQ(plate.SensorCount, c.side * c.side);
    // The table row says 100; the open raises it for native plates.
    EXPECT_EQ(plate.MaxRate, 250);
    EXPECT_TRUE(plate.Normalise);
    // The threshold is the fourth byte of the configuration, which starts at address 0 of the
    // plate's memory.
    EXPECT_EQ(plate.ConfigThreshold(), sim->Memory(0, 4)[3]);
    EXPECT_TRUE(sim->IsPipeOpen(PlatePipe::kData));
  }
}

TEST_F(PlateOpen, TheNativeOpenWarmsUpWithOneReadAndOpensAgain) {
  SimulatedPlate* sim = Give(std::make_unique<SimulatedPlate>(48));
  sim->StartLikeARealPlate();
  ASSERT_EQ(plate_.Open("LOVRA", *plates_), 1);
  // The requests of one set-up, in the order they are sent. The whole list comes twice, because
  // the plate is closed after the warm-up read and set up again.
  const std::vector<uint32_t> init = {1, 4, 4, 131, 128, 129};
  std::vector<uint32_t> expected = init;
  expected.push_back(132);  // the single-image trigger
  expected.push_back(132);  // the warm-up read's own trigger
  expected.insert(expected.end(), init.begin(), init.end());
  expected.push_back(4);  // the configuration's threshold byte
  EXPECT_EQ(sim->RequestCodes(), expected);

  // Without this the requests of the first open would hide whether the second one sends any.
  sim->ClearLog();
  EXPECT_EQ(plate_.Open("LOVRA", *plates_), 1);
  EXPECT_TRUE(sim->RequestCodes().empty()) << "an open plate is left as it is";
}

TEST_F(PlateOpen, ARealNativePlateTakesItsWaitsAndOneThatAnswersAtOnceNone) {
  const std::vector<uint32_t> init = {1, 4, 4, 131, 128, 129};
  // One settle of 200 ms for each of the six requests in a set-up.
  const std::vector<uint32_t> initWaits(6, 200);
  {
    SCOPED_TRACE("like a real plate");
    TPlate plate;
    auto device = std::make_unique<SimulatedPlate>(48);
    SimulatedPlate* sim = device.get();
    sim->StartLikeARealPlate();
    plate.SetTransport(std::move(device));
    const uint32_t before = clock_.now();
    ASSERT_EQ(plate.Open("LOVRA", *plates_), 1);
    std::vector<uint32_t> waits = initWaits;
    waits.push_back(150);  // after the warm-up's close
    waits.insert(waits.end(), initWaits.begin(), initWaits.end());
    waits.push_back(200);  // after the second set-up
    EXPECT_EQ(sim->Settles(), waits);
    // 2750 ms in all, the exact sum of the settles above, so nothing else in the open lets time
    // pass.
    EXPECT_EQ(clock_.now() - before, 12u * 200 + 150 + 200);
  }
  {
    SCOPED_TRACE("answering at once");
    TPlate plate;
    // This device is not told to start like a real plate, and that alone selects the short open.
    auto device = std::make_unique<SimulatedPlate>(48);
    SimulatedPlate* sim = device.get();
    plate.SetTransport(std::move(device));
    const uint32_t before = clock_.now();
    ASSERT_EQ(plate.Open("LOVRA", *plates_), 1);
    std::vector<uint32_t> expected = init;
    expected.push_back(4);  // the configuration's threshold byte
    EXPECT_EQ(sim->RequestCodes(), expected) << "set up once, without the warm-up";
    EXPECT_EQ(clock_.now(), before) << "no wait";
    EXPECT_EQ(plate.SensorCount, 48 * 48);
    EXPECT_EQ(plate.ConfigThreshold(), sim->Memory(0, 4)[3]);
    // Without a warm-up the very first frame has to be usable, so it is read here and must hold a
    // loaded sensor.
    std::vector<uint8_t> image(plate.SensorCount);
    plate.ReadImage(image.data());
    EXPECT_GT(*std::max_element(image.begin(), image.end()), 0) << "the first read gives an image";
  }
}

TEST_F(PlateOpen, ANativePlateOfAnotherSizeThanItsModelIsClosedAgain) {
  // The device reports a side of 48, while MELKA is a 40 x 40 model. The mismatch must fail the
  // open and leave neither the flag nor the data pipe open.
  SimulatedPlate* sim = Give(std::make_unique<SimulatedPlate>(48));
  EXPECT_EQ(plate_.Open("MELKA", *plates_), -1);
  EXPECT_FALSE(plate_.IsOpen);
  EXPECT_FALSE(sim->IsPipeOpen(PlatePipe::kData));
  EXPECT_EQ(plate_.Open("MELKA", *plates_), -1) << "a second open checks the size again";
  EXPECT_FALSE(plate_.IsOpen);
}

TEST_F(PlateOpen, ANativePlateThatIsAbsentOrSilentDoesNotOpen) {
  {
    SimulatedPlate* sim = Give(std::make_unique<SimulatedPlate>(48));
    sim->SetDeviceCount(0);
    EXPECT_EQ(plate_.Open("LOVRA", *plates_), -1);
    EXPECT_FALSE(plate_.IsOpen);
  }
  {
    // The second device is present but fails the version request, so this open fails at a question
    // to the plate and not at finding it.
    SimulatedPlate* sim = Give(std::make_unique<SimulatedPlate>(40));
    sim->FailRequest(kRequestVersion);
    EXPECT_EQ(plate_.Open("MELKA", *plates_), -1);
    EXPECT_FALSE(plate_.IsOpen);
  }
}

TEST_F(PlateOpen, TheConfigThresholdDefaultsToTwoWhenItCannotBeRead) {
  SimulatedPlate* sim = Give(std::make_unique<SimulatedPlate>(64));
  // A device that answers at once is set up only once and its configuration is read twice, so the
  // third read that the test lets fail would never come.
  sim->StartLikeARealPlate();
  int configurationReads = 0;
  // The open reads the configuration three times; the third, for the threshold, fails.
  sim->FailRequestIf([&configurationReads](const UsbRequest& r) {
    // The counter stands last in the condition, so short-circuiting makes it count reads at index
    // 0 and nothing else. Moved to the front it would count other requests too and fail the wrong
    // one.
    return r.code == kRequestReadMemory && r.index == 0 && ++configurationReads == 3;
  });
  ASSERT_EQ(plate_.Open("MELKAX", *plates_), 1);
  EXPECT_EQ(plate_.ConfigThreshold(), 2);
}

TEST_F(PlateOpen, ModelsThisLibraryDoesNotReadAndUnknownNamesDoNotOpen) {
  // The first six are known plates that have no driver to open them; they fail with the same -1 as
  // a name without a row. The last entry shows that the name is matched by case.
  for (const char* name :
       {"ORNA", "ORBI", "TALO", "TALOPCI", "PASSO", "PASSOX", "NOSUCH", "lovra"}) {
    TPlate plate;
    EXPECT_EQ(plate.Open(name, *plates_), -1) << name;
    EXPECT_FALSE(plate.IsOpen) << name;
  }
}

TEST_F(PlateOpen, CloseClosesTheDataPipe) {
  SimulatedPlate* sim = Give(std::make_unique<SimulatedPlate>(48));
  ASSERT_EQ(plate_.Open("LOVRA", *plates_), 1);
  // The device stays with the plate through a close: the open at the end succeeds without another
  // Give.
  EXPECT_TRUE(plate_.Close());
  EXPECT_FALSE(plate_.IsOpen);
  EXPECT_FALSE(sim->IsPipeOpen(PlatePipe::kData));
  EXPECT_FALSE(plate_.Close()) << "nothing left to close";
  EXPECT_EQ(plate_.Open("LOVRA", *plates_), 1) << "opened again after a close";
}

TEST_F(PlateOpen, TheWalkwayTakesItsModulesGenerationAndLevels) {
  ScriptedWalkway* sim = Give(std::make_unique<ScriptedWalkway>(3));
  ASSERT_EQ(plate_.Open("DROVAN", *plates_), 1);
  EXPECT_TRUE(plate_.IsOpen);
  EXPECT_EQ(WalkwayModules, 3);
  EXPECT_EQ(WalkwayGeneration, 2);
  EXPECT_EQ(WalkwayThresholdByte, 5);
  // The levels are the 16 bytes from address 16 of the first module's memory, copied as they are.
  EXPECT_EQ(std::vector<uint8_t>(WalkwayLevels.begin(), WalkwayLevels.end()), sim->Memory(16, 16));
  // Each module adds 64 columns, so 3 modules give 192, and the lines stay at 64.
  EXPECT_EQ(plate_.NbCapX, 192);
  EXPECT_EQ(plate_.NbCapY, 64);
  EXPECT_EQ(plate_.SensorCount, 192 * 64);
  EXPECT_TRUE(plate_.Normalise);
  EXPECT_TRUE(sim->IsPipeOpen(PlatePipe::kInfo));

  // Byte 1 is the number of modules, byte 2 the generation and byte 3 the threshold. Two modules
  // therefore give 128 columns below.
  const uint8_t generation1[] = {0, 2, 1, 9};
  sim->SetMemory(0, generation1);
  // The new memory is taken up by an open, so the plate is closed before it is opened again.
  ASSERT_TRUE(plate_.Close());
  ASSERT_EQ(plate_.Open("DROVAN", *plates_), 1);
  EXPECT_EQ(WalkwayGeneration, 1);
  EXPECT_EQ(WalkwayThresholdByte, 9);
  EXPECT_EQ(plate_.NbCapX, 128);
}

TEST_F(PlateOpen, AWalkwayThatDoesNotAnswerStaysClosed) {
  ScriptedWalkway* sim = Give(std::make_unique<ScriptedWalkway>(2));
  sim->FailOpen(PlatePipe::kInfo);
  EXPECT_EQ(plate_.Open("DROVAN", *plates_), -1);
  EXPECT_FALSE(plate_.IsOpen);
}

TEST_F(PlateOpen, WalkwayLevelsThatCannotBeReadTakeTheirDefaults) {
  ScriptedWalkway* sim = Give(std::make_unique<ScriptedWalkway>(1));
  // Only the read at index 16 fails. The configuration at index 0 still arrives, so the walkway
  // opens and the levels alone fall back.
  sim->FailRequestIf(
      [](const UsbRequest& r) { return r.code == kRequestReadMemory && r.index == 16; });
  ASSERT_EQ(plate_.Open("DROVAN", *plates_), 1);
  const std::vector<uint8_t> defaults = {17, 17, 17, 17, 200, 200, 200, 200,
                                         17, 17, 17, 17, 200, 200, 200, 200};
  EXPECT_EQ(std::vector<uint8_t>(WalkwayLevels.begin(), WalkwayLevels.end()), defaults);
}

TEST_F(PlateOpen, TheMultiplexerPlateOpensWhenItAnswers) {
  StandInDriver ternhub(home_.folder(), TERNHUB_STAND_IN, kTernhubFile,
                        DriverBinding::kMultiplexer);
  EXPECT_EQ(plate_.Open("VESKA", *plates_), 1);
  EXPECT_TRUE(plate_.IsOpen);
  EXPECT_EQ(plate_.MaxRate, 150);
  EXPECT_TRUE(plate_.Normalise);
  EXPECT_EQ(plate_.Open("VESKA", *plates_), 1);
  EXPECT_EQ(ternhub.Calls(), "muxTest\n") << "an open plate is not tested again";

  TPlate silent;
  // The library's own code 3 does not reach the caller: Open turns a failed test into -5.
  ternhub.Fail("muxTest", 3);
  EXPECT_EQ(silent.Open("VESKA", *plates_), -5);
  EXPECT_FALSE(silent.IsOpen);
}

TEST_F(PlateOpen, PlatesWhoseDriverIsNotBoundDoNotOpen) {
  // With no library bound the result is -1, which tells this case from the -5 of a bound
  // multiplexer that fails its test.
  FreeDriverLibrary();
  EXPECT_EQ(plate_.Open("VESKA", *plates_), -1);
  EXPECT_EQ(plate_.Open("DUNE", *plates_), -1);
  EXPECT_FALSE(plate_.IsOpen);
}

TEST_F(PlateOpen, TheInterfacePlateFailsASecondOpenAndIsLeftClosed) {
  StandInDriver bouchon(home_.folder(), DLLBOUCHON_STAND_IN, kDllbouchonFile,
                        DriverBinding::kInterfaceUsb);
  EXPECT_EQ(plate_.Open("DUNE", *plates_), 1);
  EXPECT_TRUE(plate_.IsOpen);
  EXPECT_TRUE(plate_.Normalise);
  // Native and multiplexer plates answer 1 to a repeated open and stay open. This one fails and
  // ends closed, so a caller has to open it once more, as the next step does.
  EXPECT_EQ(plate_.Open("DUNE", *plates_), -1);
  EXPECT_FALSE(plate_.IsOpen);
  EXPECT_EQ(plate_.Open("DUNE", *plates_), 1) << "closed, it opens again";

  TPlate failing;
  bouchon.Fail("init_interface_ardune", -1);
  EXPECT_EQ(failing.Open("DUNE", *plates_), -1);
}

TEST_F(PlateOpen, NativeRequestsAnswerOnTheOpenPlate) {
  SimulatedPlate* sim = Give(std::make_unique<SimulatedPlate>(48));
  ASSERT_EQ(plate_.Open("LOVRA", *plates_), 1);
  const uint8_t configuration[] = {48, 150, 30};
  sim->SetMemory(0, configuration);
  EXPECT_EQ(plate_.ReadConfigByte(1), 150);
  EXPECT_EQ(plate_.ReadConfigByte(2), 30);
  // An index past the last known byte gives the same value as index 2.
  EXPECT_EQ(plate_.ReadConfigByte(7), 30);
  int32_t first = 0, second = 0;
  EXPECT_EQ(plate_.ReadVersion(first, second), 1);
  // A version comes back as its major number times 100 plus its minor: 1.4 is 104 and 3.1 is 301.
  EXPECT_EQ(first, 104) << "logic 1.4";
  EXPECT_EQ(second, 301) << "firmware 3.1";

  sim->ClearLog();
  EXPECT_EQ(plate_.Stop(), 1);
  EXPECT_EQ(plate_.Flush(), 1);
  // Stop and Flush together send a single request, with the code that also triggers an image.
  EXPECT_EQ(sim->RequestCodes(), (std::vector<uint32_t>{132}));

  sim->FailRequest(kRequestReadMemory);
  sim->FailRequest(kRequestVersion);
  // A configuration byte lies between 0 and 255, so -1 cannot be mistaken for a value.
  EXPECT_EQ(plate_.ReadConfigByte(1), -1);
  EXPECT_EQ(plate_.ReadVersion(first, second), -1);
}

TEST_F(PlateOpen, StopAndFlushLeaveOtherModelsAlone) {
  // Loading is enough here: the model decides the answer, and the walkway has no such request to
  // send.
  ASSERT_TRUE(plate_.LoadById(12, *plates_));
  EXPECT_EQ(plate_.Stop(), -1);
  EXPECT_EQ(plate_.Flush(), -1);
}

}  // namespace
}  // namespace vardbox
