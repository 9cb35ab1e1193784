// The settings object: one reset puts every setting back, and a test that changes
// settings without restoring them leaves the next test the values at load (the two
// tests run in this order within one program).
#include <gtest/gtest.h>

#include "settings/library_settings.h"

namespace vardbox {
namespace {

void ChangeSome() {
  SensorThreshold = 99;
  PlateModelName = "LOVRA";
  FreqAcq5Hz = 7;
  DynNbStart = 1;
  AgeingDate = QDate(2020, 1, 2);
  CgHeightRatio = 0.9;
}

void ExpectValuesAtLoad() {
  EXPECT_EQ(SensorThreshold, 30);
  EXPECT_EQ(PlateModelName, "ORNA");
  EXPECT_EQ(FreqAcq5Hz, 45);
  EXPECT_EQ(DynNbStart, 5);
  EXPECT_FALSE(AgeingDate.isValid());
  EXPECT_DOUBLE_EQ(CgHeightRatio, 0.55);
}

TEST(SettingsReset, OneCallPutsEverySettingBack) {
  ChangeSome();
  EXPECT_EQ(LibrarySettings.SensorThreshold, 99) << "the names reach the one object";
  ResetSettings();
  ExpectValuesAtLoad();
}

TEST(SettingsReset, ATestChangesSettingsAndLeavesThemChanged) {
  ChangeSome();
  EXPECT_EQ(SensorThreshold, 99);
}

TEST(SettingsReset, TheNextTestStartsFromTheValuesAtLoad) {
  ExpectValuesAtLoad();
}

}  // namespace
}  // namespace vardbox
