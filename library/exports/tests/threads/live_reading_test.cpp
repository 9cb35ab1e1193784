// The host's live balance display reads the plate on its own thread while the main thread
// goes on reading the loaded measurement's results through the library.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "acquisition/acquisition.h"
#include "plates/connected_plate.h"
#include "plates/tests/plate_test_devices.h"
#include "results/foot_result_records.h"
#include "settings/library_state.h"
#include "settings/tests/library_home.h"
#include "platform/clock.h"
#include "vardbox.h"

namespace vardbox {
namespace {

constexpr int32_t kLoadedKey = 7;
constexpr float kLoadedWeight = 60;

TEST(LiveReading, RunsBesideTheResultsOfTheLoadedMeasurementWithoutTouchingThem) {
  testing::LibraryHome home;
  testing::PlatesTable plates;
  {
    const platform::FakeClock settle;
    ConnectedPlate.SetTransport(std::make_unique<simulators::SimulatedPlate>(48));
    ASSERT_EQ(ConnectedPlate.Open("LOVRA", *plates), 1);
  }
  // The measurement the host has loaded: one image, a load on each half of the plate.
  TAcqui& held = *CurrentAcqui;
  held.Plate = ConnectedPlate;
  held.DimImage = ConnectedPlate.SensorCount;
  held.NbImages = 1;
  held.Images.assign(held.DimImage, 0);
  const int columns = held.Plate.NbCapX;
  for (int line = 10; line < 20; ++line) {
    held.Images[line * columns + 5] = 90;
    held.Images[line * columns + columns - 6] = 60;
  }
  held.Poids = kLoadedWeight;
  held.IdAcq = kLoadedKey;
  held.Loaded = true;
  const std::vector<uint8_t> heldImages = held.Images;

  std::atomic<int> liveReads{0};
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop) {
      float x = 0, y = 0, left = 0, right = 0;
      EXPECT_EQ(VDReadDoraCG(&x, &y, &left, &right), 1);
      ++liveReads;
    }
  });
  int resultReads = 0;
  TRepartResult first{};
  // Both sides keep going until each has run a good number of times beside the other.
  while (resultReads < 50 || liveReads < 20) {
    TRepartResult upper{}, lower{};
    ASSERT_EQ(VDResultDet(kLoadedKey, 1, 1, &upper, &lower), 1);
    if (resultReads == 0) first = upper;
    EXPECT_EQ(upper.LoadShare, first.LoadShare) << "the loaded image stays the same";
    VDSetDateAcqui(46000 + resultReads);
    ++resultReads;
  }
  stop = true;
  reader.join();
  EXPECT_EQ(CurrentAcqui->Images, heldImages);
  EXPECT_EQ(CurrentAcqui->Poids, kLoadedWeight);
  EXPECT_EQ(CurrentAcqui->IdAcq, kLoadedKey);
  ConnectedPlate.Close();
}

}  // namespace
}  // namespace vardbox
