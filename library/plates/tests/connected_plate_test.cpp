// The connected plate through the library's start: VDInit opens every model that a
// simulated plate or a stand-in driver serves, VDExit leaves it open, and the unload
// stops and closes it before the driver library goes.
#include "plates/connected_plate.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "plates/driver_library.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/tests/library_home.h"
#include "maintenance/schema/test_database.h"
#include "platform/clock.h"
#include "vardbox.h"

namespace vardbox {
namespace {

constexpr const char* kAlias = "VARDTEST";

class ConnectedPlateStart : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    database_ = schema::TestDatabase::create(platform::db::Engine::Sqlite, true, &whyNot);
    ASSERT_TRUE(database_) << whyNot;
    database_->writeAlias(kAlias, home_.folder());
    // The drivers a workstation of models 7 and 8 has beside the programs.
    const std::filesystem::path drivers = home_.folder() / kDriversFolder;
    std::filesystem::create_directories(drivers);
    std::filesystem::copy_file(TERNHUB_STAND_IN, drivers / kTernhubFile);
    std::filesystem::copy_file(DLLBOUCHON_STAND_IN, drivers / kDllbouchonFile);
  }
  // Also runs after tests that have already called VDExit, so a second call must do no harm; its
  // result is not checked.
  void TearDown() override { VDExit(); }

  // Rewrites the whole settings file before VDInit, so the model named here is the one the library
  // reads. Returns VDInit's code: 1 when the plate opened, -5 when it did not.
  int32_t Start(const std::string& model) {
    home_.write(
        "Vardbox.ini",
        "[cpu]\noverlap=1\n[PLATE]\nInterface=USB\nTransport=simulated\nNAME=" + model + "\n");
    return VDInit(0, nullptr, kAlias, 0);
  }

  platform::FakeClock clock_;  // the plates' settle waits pass at once
  testing::LibraryHome home_;
  std::unique_ptr<schema::TestDatabase> database_;
};

TEST_F(ConnectedPlateStart, VDInitOpensEverySimulatedModel) {
  const struct {
    const char* name;
    int32_t model;
    uint16_t sensors;
    uint8_t threshold;  // [PLATE] defaults: Filter 30, UsbFilter 5, zpdFilter 7
  } cases[] = {
      {"VESKA", 7, 2304, 5},          {"DUNE", 8, 1600, 30},          {"LOVRA", 9, 2304, 7},
      {"MELKA", 11, 1600, 7},         {"DROVAN", 12, 3 * 64 * 64, 7}, {"MELKAX", 14, 4096, 7},
      {"PASSOC", 12, 3 * 64 * 64, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // VDExit leaves the plate open; without this release a case would begin with the plate of the
    // case before it.
    ReleasePlateUnit();
    EXPECT_EQ(Start(c.name), 1);
    EXPECT_TRUE(ConnectedPlate.IsOpen);
    EXPECT_EQ(CodeOf(ConnectedPlate.Model), c.model);
    EXPECT_EQ(ConnectedPlate.SensorCount, c.sensors);
    // The model decides which default applies: 5 for VESKA, 30 for DUNE and 7 for the others.
    EXPECT_EQ(SensorThreshold, c.threshold);
    EXPECT_EQ(VDExit(), 1);
    EXPECT_TRUE(ConnectedPlate.IsOpen) << "the plate stays open until the library goes";
  }
}

TEST_F(ConnectedPlateStart, AModelThatDoesNotOpenGivesMinusFive) {
  // PASSO is refused although PASSOC opens in the test above, so a name that is only the beginning
  // of a known one is not enough.
  for (const char* name : {"ORNA", "TALO", "PASSO", "NOSUCH"}) {
    ReleasePlateUnit();
    EXPECT_EQ(Start(name), -5) << name;
    EXPECT_FALSE(ConnectedPlate.IsOpen) << name;
    VDExit();
  }
}

// No ReleasePlateUnit stands between the two starts, so the second VDInit meets the plate still
// open. Time is read from the fake clock: waits asked for by a new setup would count there,
// although they take no real time.
TEST_F(ConnectedPlateStart, ANativePlateOpenAcrossARestartAnswersAtOnce) {
  ASSERT_EQ(Start("LOVRA"), 1);
  ASSERT_EQ(VDExit(), 1);
  const uint32_t before = clock_.now();
  EXPECT_EQ(Start("LOVRA"), 1);
  EXPECT_LT(clock_.now() - before, 100u) << "the open device is not set up again";
}

TEST_F(ConnectedPlateStart, ASimulatedPlateIsLetGoWithItsDriverWhenTheSettingsNameAnother) {
  const struct {
    const char* first;
    const char* then;
    int32_t model;
    uint16_t sensors;
    bool driver;  // a driver library bound for the plate named then
  } cases[] = {
      {"VESKA", "MELKA", 11, 1600, false}, {"DUNE", "VESKA", 7, 2304, true},
      {"VESKA", "DUNE", 8, 1600, true},    {"MELKA", "DROVAN", 12, 3 * 64 * 64, false},
      {"DROVAN", "LOVRA", 9, 2304, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.then);
    // Released only before the first plate. The change to the second is left to VDInit, which has
    // to close the open plate and drop its driver library by itself.
    ReleasePlateUnit();
    ASSERT_EQ(Start(c.first), 1);
    ASSERT_EQ(VDExit(), 1);
    EXPECT_EQ(Start(c.then), 1);
    EXPECT_TRUE(ConnectedPlate.IsOpen);
    EXPECT_EQ(CodeOf(ConnectedPlate.Model), c.model);
    EXPECT_EQ(ConnectedPlate.SensorCount, c.sensors);
    // VESKA then MELKA shows the old library let go, DUNE then VESKA one library replaced by
    // another.
    EXPECT_EQ(DriverLibraryLoaded(), c.driver);
    EXPECT_EQ(VDExit(), 1);
  }
}

TEST_F(ConnectedPlateStart, TheUnloadStopsTheMultiplexerBeforeItsLibraryGoes) {
  ASSERT_EQ(Start("VESKA"), 1);
  ASSERT_EQ(ConnectedPlate.StartContinuous(), 1);
  void* handle = dlopen(LoadedDriverFile().c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  auto calls = reinterpret_cast<const char* (*)()>(dlsym(handle, "standInCalls"));
  ASSERT_EQ(VDExit(), 1);

  ReleasePlateUnit();
  const std::string log = calls();
  // Only the last two calls and their order are checked; what the start logged before them is left
  // open.
  EXPECT_TRUE(log.ends_with("muxMeasure\nmuxClose\n")) << log;
  EXPECT_FALSE(DriverLibraryLoaded());
  EXPECT_FALSE(ConnectedPlate.IsOpen);
  EXPECT_EQ(CodeOf(ConnectedPlate.Model), 0);
  dlclose(handle);
}

}  // namespace
}  // namespace vardbox
