// Recording on the simulated walkway of three modules, end to end through VDCreate,
// with a fake clock; the live exports and VDGetValue on the walkway.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "exports/tests/walkway_library_fixture.h"
#include "acquisition/acquisition.h"
#include "acquisition/walkway_acquisition.h"
#include "forms/progress_window.h"
#include "maintenance/schema/test_database.h"
#include "plates/connected_plate.h"
#include "plates/usb_protocol.h"
#include "settings/data_module.h"
#include "settings/drawing_state.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/tests/library_home.h"
#include "platform/clock.h"
#include "platform/db/table.h"
#include "platform/paint_box.h"
#include "platform/tests/qt_test_app.h"
#include "simulators/simulated_walkway.h"
#include "vardbox.h"

namespace vardbox {
namespace {

// Records walks through VDCreate, and from there checks the stored record, the computed steps, the
// pressure under a point and the live calls. The fixture connects a simulated walkway, and a test
// that needs other behaviour swaps the device with Use before recording. Results are read from
// CurrentWalk, which a new recording replaces, so values to be compared across two recordings are
// copied first.
constexpr const char* kWalkwayAlias = "VARDWALK";
constexpr uint8_t kDynamic = 1;

// A walkway on which the patient never starts: it records and counts nothing.
class StillWalkway : public simulators::SimulatedWalkway {
 protected:
  bool AnswerIn(PlatePipe pipe, const UsbRequest& request, std::span<uint8_t> reply) override {
    // Everything but the four-byte status goes to the simulated walkway, so opening and
    // configuring the plate work as usual and just the start of the walk is missing.
    if (request.code != kRequestWalkwayStatus || reply.size() != 4) {
      return SimulatedWalkway::AnswerIn(pipe, request, reply);
    }
    // Bytes 2 and 3 carry the image count, which therefore stays at 0 however often the library
    // asks.
    std::fill(reply.begin(), reply.end(), 0);
    reply[0] = 1;  // recording
    return true;
  }
};

class WalkwayRecording : public testing::WalkwayLibraryTest {
 protected:
  WalkwayRecording() : WalkwayLibraryTest(kWalkwayAlias) {}

  // VDSetParamAcq (1, 3, 100) then VDCreate (1, 70 kg, no dialog).
  int32_t RecordThreeSeconds() {
    const platform::FakeClock clock;
    VDSetParamAcq(kDynamic, 3, 100);
    return VDCreate(kDynamic, 70, nullptr, true, false);
  }
};

TEST_F(WalkwayRecording, AThreeSecondWalkIsStoredWithItsSteps) {
  ASSERT_EQ(ConnectedPlate.NbCapX, kColumns);
  const int32_t key = RecordThreeSeconds();
  ASSERT_GE(key, 1);
  EXPECT_TRUE(Idle);
  {
    platform::db::Table data(database_->db());
    ASSERT_TRUE(data.open("Data").ok());
    ASSERT_TRUE(data.findKey({platform::db::Value(key)}));
    // Recorded as type 1 but stored as 5, the walkway type.
    EXPECT_EQ(data.field("TypeAcq").asInt(), 5);
    EXPECT_EQ(data.field("NbImages").asInt(), 300);
  }
  ASSERT_TRUE(CurrentWalk);
  EXPECT_EQ(CurrentAcqui->IdAcq, key) << "the new record is the current acquisition";
  const TDrResults& r = CurrentWalk->DrResults;
  EXPECT_EQ(r.ComputedFor, key);
  EXPECT_EQ(r.StepCount, 4);
  EXPECT_EQ(r.FirstFoot, 1);
  EXPECT_EQ(r.E[26], 550) << "step time, left";
  EXPECT_EQ(r.E[27], 550) << "step time, right";
  // 320 mm over 42 columns is about 7.6 mm a column.
  EXPECT_EQ(r.E[44], 320) << "step length, left: 42 columns";
  EXPECT_EQ(r.E[45], 320) << "step length, right";
  // 60000 ms / 550 ms a step = 109.09 steps a minute.
  EXPECT_NEAR(r.Single(25), 109.09, 0.01) << "cadence";
}

TEST_F(WalkwayRecording, AWalkFromTheFarEndGivesTheSameSteps) {
  const int32_t near = RecordThreeSeconds();
  ASSERT_GE(near, 1);
  // Copies, not references: the second recording puts its own walk in CurrentWalk.
  const TWalkTable nearTable = CurrentWalk->DrResults.E;
  const std::vector<uint8_t> nearImages = CurrentWalk->Images;

  auto device = std::make_unique<simulators::SimulatedWalkway>();
  // Set while the test still holds the device, before Use hands it over and opens it.
  device->SetWalkFromFarEnd(true);
  Use(std::move(device));
  const int32_t far = RecordThreeSeconds();
  ASSERT_GE(far, 1);
  EXPECT_EQ(CurrentWalk->Images, nearImages) << "turned back half round";
  EXPECT_EQ(CurrentWalk->DrResults.E, nearTable);
}

TEST_F(WalkwayRecording, APatientWhoNeverStartsEndsTheWaitAfterTheLimit) {
  Use(std::make_unique<StillWalkway>());
  const platform::FakeClock clock;
  VDSetParamAcq(kDynamic, 4, 100);
  const uint32_t start = clock.now();
  EXPECT_EQ(VDCreate(kDynamic, 70, nullptr, true, false), -3);
  // The time is the fake clock's, so the wait of twenty seconds passes without holding up the
  // test.
  EXPECT_GE(clock.now() - start, 20004u);
  EXPECT_LT(clock.now() - start, 25000u) << "the limit, the settle waits and the last polls";
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "Le patient doit commencer la marche avant 20 sec");
  EXPECT_FALSE(ProgressForm() && ProgressForm()->isVisible());
  platform::db::Table data(database_->db());
  ASSERT_TRUE(data.open("Data").ok());
  EXPECT_EQ(data.recordCount(), 0) << "nothing stored";
}

TEST_F(WalkwayRecording, ThePressureUnderAPointComesFromTheWalkResults) {
  const int32_t key = RecordThreeSeconds();
  ASSERT_GE(key, 1);
  // A loaded sensor of image 60 (from 1).
  const int n = 60;
  // VDGetValue counts images from 1, Image from 0.
  const auto image = CurrentAcqui->Image(n - 1);
  int sensor = -1;
  for (int s = 0; s < static_cast<int>(image.size()); ++s) {
    if (image[s] > SensorThreshold) {
      sensor = s;
      break;
    }
  }
  ASSERT_GE(sensor, 0);
  const int line = sensor / kColumns, column = sensor % kColumns;
  // Cells of 2 x 2 pixels: the middle of a cell is its odd pixel.
  const double value = VDGetValue(key, n, 1, 2 * column + 1, 2 * line + 1);
  const TDrResults& r = CurrentWalk->DrResults;
  // Checked first because the expected value divides by it.
  ASSERT_GE(r.WalkLoadSum, 1);
  // The sensor's share of the walk's summed load, scaled by the pressure that stands for the
  // patient's weight.
  EXPECT_NEAR(value, double{r.WeightPressure} * image[sensor] / r.WalkLoadSum, 1e-3);
  EXPECT_GT(value, 0);
}

TEST_F(WalkwayRecording, TheLiveExportsMakeOrLeaveNoWalkwayObject) {
  auto* device = Use(std::make_unique<simulators::SimulatedWalkway>());
  // Drops the requests sent while the plate was opened, so the log shows what the stop call alone
  // sends.
  device->ClearLog();
  EXPECT_EQ(VDStopAcqContinue(), 1);
  EXPECT_TRUE(device->RequestCodes().empty()) << "no walkway object: nothing sent";

  {
    const platform::FakeClock clock;
    EXPECT_EQ(VDStartAcqContinue(), 1);
  }
  ASSERT_TRUE(CurrentWalk);
  EXPECT_EQ(CurrentWalk->Poids, 80.0);
  EXPECT_EQ(CurrentWalk->NbImages, 1);
  EXPECT_EQ(CurrentWalk->Frequence, 40);
  device->ClearLog();
  EXPECT_EQ(VDStopAcqContinue(), 1);
  // With a walkway object, stopping sends exactly one request, the acquisition control.
  EXPECT_EQ(device->RequestCodes(), std::vector<uint32_t>{kRequestAcquisitionControl});

  device->FailRequest(kRequestConfiguration);
  {
    const platform::FakeClock clock;
    EXPECT_EQ(VDStartAcqContinue(), -1);
  }
  // The object left by the earlier successful start must be gone too, so a later stop finds
  // nothing to act on.
  EXPECT_EQ(CurrentWalk, nullptr);
}

}  // namespace
}  // namespace vardbox
