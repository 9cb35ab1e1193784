// The live plate exports: the image rate, the ghost table, the continuous reading and
// the posture analysis window.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "plates/connected_plate.h"
#include "settings/library_settings.h"
#include "results/posture_analysis_window.h"
#include "settings/tests/library_home.h"
#include "platform/ini.h"
#include "vardbox.h"

namespace vardbox {
namespace {

// Checks what the live plate exports answer for each plate model with no hardware attached.
// Model() fills the global ConnectedPlate by hand and leaves it closed, then an export is called
// and its code compared. Because that plate and the analysis window are globals, the destructor
// resets them for the next test.
class PlateLiveExportsTest : public ::testing::Test {
 protected:
  ~PlateLiveExportsTest() override {
    ConnectedPlate.Model = TPlateModel::None;
    ConnectedPlate.SensorCount = 0;
    ConnectedPlate.IsOpen = false;
    AnalysisStartSec = 0;
    AnalysisEndSec = 0;
  }
  void Model(TPlateModel model, uint16_t sensors = 16) {
    ConnectedPlate.Model = model;
    ConnectedPlate.SensorCount = sensors;
    ConnectedPlate.IsOpen = false;
  }

  testing::LibraryHome home;
};

TEST_F(PlateLiveExportsTest, TheNativePlatesTellAHundredImagesPerSecondWithoutMeasuring) {
  for (const TPlateModel model : {TPlateModel::Lovra, TPlateModel::Melka, TPlateModel::Melkax}) {
    SCOPED_TRACE(CodeOf(model));
    // Model() marks the plate as closed, so the 100 cannot depend on an open connection.
    Model(model);
    EXPECT_EQ(VDScanSpeed(), 100) << "even unplugged";
  }
}

TEST_F(PlateLiveExportsTest, APlateThatCannotStartScansNothing) {
  Model(TPlateModel::Veska);
  EXPECT_EQ(VDScanSpeed(), 0) << "model 7 not open";
  Model(TPlateModel::Dune);
  EXPECT_EQ(VDScanSpeed(), 0) << "model 8 without its interface";
  EXPECT_FALSE(ConnectedPlate.IsOpen);
}

TEST_F(PlateLiveExportsTest, ASilentPlateStillCountsItsReadsOverHalfASecond) {
  Model(TPlateModel::Orna);
  const auto start = std::chrono::steady_clock::now();
  const int32_t speed = VDScanSpeed();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  EXPECT_GT(speed, 0);
  // The reads of half a second are doubled to give a rate, so an odd result is impossible. With
  // the count held at 65535 the rate reaches 131070 at most.
  EXPECT_EQ(speed % 2, 0) << "twice the reads of half a second";
  EXPECT_LE(speed, 2 * 65535) << "the count stops at 16 bits";
  // Ten milliseconds below the half second, as a margin for how the time is measured.
  EXPECT_GE(ms, 490);
}

TEST_F(PlateLiveExportsTest, OnlyModels7And9BuildAGhostTable) {
  // A table already in the settings, so that the last check can show that a refused build leaves
  // it as it was.
  home.write("Vardbox.ini", "[VESKA]\nGhostTable=17,530\n");
  for (const TPlateModel model : {TPlateModel::Melka, TPlateModel::Drovan, TPlateModel::Orna}) {
    SCOPED_TRACE(CodeOf(model));
    Model(model);
    EXPECT_EQ(VDBuildGhostList(), -1);
  }
  Model(TPlateModel::Veska);
  // This model does build tables, but the failure to measure gives the same -1 as an unsuitable
  // model.
  EXPECT_EQ(VDBuildGhostList(), -1) << "a plate that cannot measure";
  EXPECT_EQ(platform::IniFile(SettingsFilePath()).readString("VESKA", "GhostTable"), "17,530");
}

TEST_F(PlateLiveExportsTest, ContinuousReadingStartsOnModel7AndIsNothingElsewhere) {
  Model(TPlateModel::Veska);
  EXPECT_EQ(VDStartAcqContinue(), -6) << "the multiplexer does not start";
  // Stopping answers 1 even though the start just failed.
  EXPECT_EQ(VDStopAcqContinue(), 1);
  // Two different values, so the threshold would visibly change to 5 if the start took over the
  // USB one.
  SensorThreshold = 33;
  FilterUsb = 5;
  Model(TPlateModel::Lovra);
  EXPECT_EQ(VDStartAcqContinue(), 1);
  EXPECT_EQ(SensorThreshold, 33) << "only model 7 takes the USB threshold";
  EXPECT_EQ(VDStopAcqContinue(), 1);
}

TEST_F(PlateLiveExportsTest, TheWalkwayReportsItsParametersAsNotSent) {
  Model(TPlateModel::Drovan);
  EXPECT_EQ(VDStartAcqContinue(), -1);
  EXPECT_EQ(VDStopAcqContinue(), 1) << "no walkway object: nothing is sent";
}

TEST_F(PlateLiveExportsTest, TheAnalysisWindowIsTruncatedAndOrdered) {
  struct Case {
    float start, end;
    int32_t storedStart, storedEnd;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Both values are cut to whole seconds, ordered, and the start raised to 0. 12.9 and 3.2 become
  // 12 and 3, stored as 3 and 12. With 3.0 and -5.5 the start becomes -5 after the swap and then
  // 0. Not a number counts as 0, and 1e20 is held at the largest 32-bit value, which the ordering
  // moves to the end.
  const Case cases[] = {
      {12.9f, 3.2f, 3, 12},
      {-4.5f, 10.0f, 0, 10},
      {2.7f, 2.2f, 2, 2},
      {3.0f, -5.5f, 0, 3},  // swapped, the start stays at 0 or more
      {0.0f, 0.0f, 0, 0},
      {nan, 4.0f, 0, 4},
      {1e20f, 2.0f, 2, std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.end));
    // The export returns the stored end, so in swapped cases the result comes from the first
    // argument.
    EXPECT_EQ(VDCutPosturo(c.start, c.end), c.storedEnd);
    EXPECT_EQ(AnalysisStartSec, c.storedStart);
    EXPECT_EQ(AnalysisEndSec, c.storedEnd);
  }
}

}  // namespace
}  // namespace vardbox
