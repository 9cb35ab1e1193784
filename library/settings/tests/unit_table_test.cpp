/*
 * Checks the unit table at two levels. The first tests call BuildUnitTable on local tables, so
 * they neither read nor change the library's settings. The later ones go through the exported VD
 * functions, which work on globals shared by the whole test program. There a setting and the table
 * built from it are separate things, and the order of setter, rebuild and getter is what is being
 * tested.
 */
#include "settings/unit_table.h"

#include <gtest/gtest.h>

#include "settings/library_settings.h"
#include "vardbox.h"

namespace vardbox {
namespace {

TEST(UnitTableTest, PressurePartFollowsTheUnit) {
  struct Case {
    int32_t unit;
    const char* label;
    float factor;
    const char* format;
  };
  const Case cases[] = {{0, "g/cm²", 1.0f, "%5.0f"},
                        {1, "KPa", 0.09807f, "%4.1f"},
                        {2, "N/cm²", 0.009807f, "%4.2f"}};
  for (const Case& c : cases) {
    // A fresh table for each case, so no label or format can be left over from the unit before.
    TUnitTable t;
    BuildUnitTable(t, c.unit, 0);
    EXPECT_EQ(t.PressureUnitLabel, c.label) << c.unit;
    EXPECT_FLOAT_EQ(t.PressureFactor, c.factor) << c.unit;
    EXPECT_EQ(t.PressureFormat, c.format) << c.unit;
  }
}

TEST(UnitTableTest, LengthPartFollowsTheMeasurementSystem) {
  TUnitTable imperial;
  BuildUnitTable(imperial, 0, 1);
  EXPECT_EQ(imperial.SurfaceUnitLabel, "in²");
  EXPECT_FLOAT_EQ(imperial.SurfaceFactor, 0.155f);
  EXPECT_EQ(imperial.SurfaceFormat, "%3.2f");
  EXPECT_FLOAT_EQ(imperial.LengthFactor, 0.03937f);
  EXPECT_EQ(imperial.PathFormat, "%2.2f");
  EXPECT_EQ(imperial.LargeLengthUnitLabel, "x10in");

  // Metric with pounds keeps metric lengths.
  TUnitTable pounds = imperial;
  // The copy starts with inches, so system 2 must overwrite the length fields to pass; on a new
  // table the metric defaults would hide a missing case.
  BuildUnitTable(pounds, 0, 2);
  EXPECT_EQ(pounds.SurfaceUnitLabel, "cm²");
  EXPECT_FLOAT_EQ(pounds.LengthFactor, 1.0f);
  EXPECT_EQ(pounds.SpeedUnitLabel, "mm/s");
  EXPECT_EQ(pounds.SmallAreaUnitLabel, "mm²");
}

TEST(UnitTableTest, AnUnknownValueLeavesItsPartAsItWas) {
  TUnitTable t;
  BuildUnitTable(t, 1, 1);
  // 7 and -1 each fall into a default branch, so the KPa and in² of the call before must still be
  // there.
  BuildUnitTable(t, 7, -1);
  EXPECT_EQ(t.PressureUnitLabel, "KPa");
  EXPECT_EQ(t.SurfaceUnitLabel, "in²");
}

TEST(UnitExportsTest, TheFormatFollowsTheUnitOnlyAfterARebuild) {
  VDSetUnitPressure(0);
  RebuildUnitTable();
  // Changes the setting alone; Units still holds the texts built for unit 0.
  VDSetUnitPressure(1);
  std::string format;
  VDGetPressureFormat(&format);
  EXPECT_EQ(format, "%5.0f");  // still the previous unit's
  EXPECT_EQ(VDGetUnitPressure(), 1);
  // The translation also rebuilds Units, so the same getter now gives the format of unit 1.
  ASSERT_TRUE(VDTranslate(12));
  VDGetPressureFormat(&format);
  EXPECT_EQ(format, "%4.1f");
  // Both calls are needed to leave unit 0 behind: the setter alone would keep the KPa texts in
  // Units.
  VDSetUnitPressure(0);
  RebuildUnitTable();
}

TEST(UnitExportsTest, BothFilterGettersGiveTheCurrentThreshold) {
  SensorThreshold = 17;
  EXPECT_EQ(VDGetFilter(), 17);
  EXPECT_EQ(VDGetUsbFilter(), 17);
}

TEST(UnitExportsTest, UserAndSystemAreKept) {
  VDSetLastUser(42);
  EXPECT_EQ(VDGetLastUser(), 42);
  VDSetMesureSystem(2);
  EXPECT_EQ(VDGetMesureSystem(), 2);
  VDSetMesureSystem(0);
}

}  // namespace
}  // namespace vardbox
