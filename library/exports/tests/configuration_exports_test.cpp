/*
 * Sets and reads the library's numbered settings through the exports and checks what lands in the
 * shared globals behind them: the current acquisition, the display options and the stored
 * thresholds. The exports work on one global acquisition, so the fixture notes its draw settings
 * before a test and puts them back afterwards. A key can be settable, readable, both or neither,
 * and a refused key answers -1.
 */
#include <gtest/gtest.h>

#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "acquisition/acquisition.h"
#include "plates/plate_family.h"
#include "settings/display_options.h"
#include "vardbox.h"

namespace vardbox {
namespace {

class ConfigurationExports : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CurrentAcqui);
    saved_ = {CurrentAcqui->DrawPercent, CurrentAcqui->DrawShiftX, CurrentAcqui->DrawShiftY};
    CurrentAcqui->IdAcq = -1;  // nothing to reload
  }
  void TearDown() override {
    CurrentAcqui->DrawPercent = saved_.percent;
    CurrentAcqui->DrawShiftX = saved_.x;
    CurrentAcqui->DrawShiftY = saved_.y;
    CurrentAcqui->Plate.Model = TPlateModel::None;
  }
  struct {
    float percent;
    int32_t x, y;
  } saved_{};
};

TEST_F(ConfigurationExports, DrawPercentOutsideItsRangeFallsBackTo100) {
  struct Case {
    int32_t value;
    float expected;
  };
  // 50 and 600 lie outside the range and both store 100; 100, 250 and 500 are stored as given, so
  // 500 still counts as inside.
  for (const Case c : {Case{50, 100}, Case{600, 100}, Case{250, 250}, Case{100, 100}, Case{500, 500}}) {
    EXPECT_EQ(VDSetConfiguration(41, c.value), 1);
    EXPECT_EQ(CurrentAcqui->DrawPercent, c.expected) << c.value;
  }
}

TEST_F(ConfigurationExports, KeysUpTo28AreTheDisplayOptions) {
  EXPECT_EQ(VDSetConfiguration(0, 1), -1) << "as VDConfig answers key 0";
  EXPECT_EQ(VDSetConfiguration(9, 2), 1);
  EXPECT_EQ(DisplayOptions.OptCopTrace, 2);
  // Key 25 does not store its value: switched on, it puts 8 into the interpolation factor.
  EXPECT_EQ(VDSetConfiguration(25, 1), 1);
  EXPECT_EQ(DisplayOptions.OptInterpolation, 8);
  EXPECT_EQ(VDSetConfiguration(28, 1), 1);
  EXPECT_EQ(DisplayOptions.OptGreyFile, 1);
  EXPECT_EQ(VDSetConfiguration(29, 1), -1) << "although VDConfig knows it";
  EXPECT_EQ(DisplayOptions.OptStatoCG, 0);
  DisplayOptions = TDisplayOptions{};
}

TEST_F(ConfigurationExports, DrawShiftTakesXFromTheHighAndYFromTheLowHalf) {
  // 327683 is 5 * 65536 + 3.
  EXPECT_EQ(VDSetConfiguration(42, 327683), 1);
  EXPECT_EQ(CurrentAcqui->DrawShiftX, 5);
  EXPECT_EQ(CurrentAcqui->DrawShiftY, 3);
  // Both halves are taken without sign.
  EXPECT_EQ(VDSetConfiguration(42, -1), 1);
  EXPECT_EQ(CurrentAcqui->DrawShiftX, 65535);
  EXPECT_EQ(CurrentAcqui->DrawShiftY, 65535);
}

TEST_F(ConfigurationExports, KeysOutsideTheListAnswerMinusOne) {
  for (uint16_t key : {29, 30, 37, 39, 43, 1000}) {
    EXPECT_EQ(VDSetConfiguration(key, 1), -1) << key;
  }
  for (uint16_t key : {0, 38, 41, 47}) EXPECT_EQ(VDGetConfiguration(key), -1) << key;
  // Key 39 can be read but not set, while key 41 can be set but not read.
  EXPECT_EQ(VDGetConfiguration(39), 720);
}

TEST_F(ConfigurationExports, ANewThresholdIsStoredWhereTheReloadOfItsModelReadsIt) {
  struct Case {
    int32_t model;
    uint8_t* stored;
  };
  // Models 9, 10 and 13 share one threshold, so a value set for one of them holds for the others.
  for (const Case c : {Case{7, &FilterUsb}, Case{9, &FilterZpd}, Case{10, &FilterZpd},
                       Case{13, &FilterZpd}, Case{3, &FilterStd}}) {
    CurrentAcqui->Plate.Model = PlateModelOf(c.model);
    EXPECT_EQ(VDSetFilter(0, 23), 1);
    EXPECT_EQ(*c.stored, 23) << c.model;
    EXPECT_EQ(ThresholdForLoadedModel(PlateModelOf(c.model)), 23) << c.model;
    *c.stored = 0;
  }
  // 300 is 256 + 44. Model 3, the last of the loop, is still the current one here.
  EXPECT_EQ(VDSetConfiguration(40, 300), 1);  // the low byte
  EXPECT_EQ(VDGetConfiguration(40), 44);
  EXPECT_EQ(VDGetFilter(), 44);
}

TEST_F(ConfigurationExports, PlateVersionNeedsAnOpenNativePlate) {
  EXPECT_EQ(VDGetConfiguration(45), -1);
  EXPECT_EQ(VDGetConfiguration(46), -1);
}

TEST_F(ConfigurationExports, TheMeasuredPlateIsTheCurrentAcquisitionsModel) {
  CurrentAcqui->Plate.Model = TPlateModel::Melka;
  EXPECT_EQ(VDGetPlateMeasure(), 11);
}

}  // namespace
}  // namespace vardbox
