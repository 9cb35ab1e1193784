// VDReadTension against a simulated walkway.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/walkway_acquisition.h"
#include "plates/connected_plate.h"
#include "plates/plate_unit_state.h"
#include "settings/tests/library_home.h"
#include "plates/tests/plate_test_devices.h"
#include "platform/clock.h"
#include "vardbox.h"

namespace vardbox {
namespace {

// Each test starts with a scripted walkway already opened through the shared ConnectedPlate, and
// keeps a pointer to it so that it can set memory and failures.
class WalkwayTension : public ::testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<testing::ScriptedWalkway>(1);
    // The raw pointer is taken before the move, because ownership passes to ConnectedPlate on the
    // next line.
    walkway_ = device.get();
    ConnectedPlate.SetTransport(std::move(device));
    ASSERT_EQ(ConnectedPlate.Open("DROVAN", *plates_), 1);
  }

  platform::FakeClock clock_;
  testing::LibraryHome home_;
  testing::PlatesTable plates_;
  testing::ScriptedWalkway* walkway_ = nullptr;
};

TEST_F(WalkwayTension, ReadsTheLevelsAgainOrTakesTheDefaults) {
  const std::vector<uint8_t> levels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  walkway_->SetMemory(16, levels);
  const uint32_t before = clock_.now();
  EXPECT_EQ(VDReadTension(), 0);
  EXPECT_GE(clock_.now() - before, 200u) << "the walkway is given a moment first";
  EXPECT_EQ(std::vector<uint8_t>(WalkwayLevels.begin(), WalkwayLevels.end()), levels);
  ASSERT_TRUE(CurrentWalk) << "a new walkway object holds the plate's description";
  EXPECT_EQ(CurrentWalk->Plate.Model, TPlateModel::Drovan);

  // With the memory read failing, the answer is still 0, so only the levels tell defaults from
  // values read: 17 and 200 replace 1 and 5.
  walkway_->FailRequest(kRequestReadMemory);
  EXPECT_EQ(VDReadTension(), 0);
  EXPECT_EQ(WalkwayLevels[0], 17);
  EXPECT_EQ(WalkwayLevels[4], 200);
  EXPECT_TRUE(CurrentWalk) << "made again";
  // CurrentWalk is global and would otherwise outlive this test.
  CurrentWalk.reset();
}

}  // namespace
}  // namespace vardbox
