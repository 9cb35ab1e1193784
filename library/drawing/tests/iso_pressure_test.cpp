/*
 * Checks how sensor bytes become zone marks (104, 105, 106, or 0 below the lowest floor) and how
 * loaded sensors are outlined. The zone floors are tested first as plain arithmetic in a table.
 * The image tests then reach them through shared state: percentages set by VDIsoSetPc, and
 * SensorThreshold read back through CurrentMeasureSettings. A test that changes either must do so
 * before it builds or marks an image.
 */
#include "drawing/iso_pressure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/current_measure.h"
#include "settings/library_settings.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using Bytes = std::vector<uint8_t>;

// The iso percentages and the sensor threshold, set for a test.
class IsoSettings : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so values changed by one test are set back
  // before the next. A threshold of 0 raises no floor.
  IsoSettings() {
    VDIsoSetPc(75, 50, 30);
    SensorThreshold = 0;
  }
};

// The cases fill this by position and the five bytes share one type, so two swapped values would
// still compile. The name ends up in the test's name and must be unique.
struct ThresholdCase {
  const char* name;
  uint8_t maximum, pc1, pc2, pc3, sensorThreshold;
  TIsoThresholds expected;
};

class IsoThresholdTable : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(IsoThresholdTable, GivesTheZoneFloors) {
  const ThresholdCase& c = GetParam();
  const TIsoThresholds t = IsoThresholds(c.maximum, c.pc1, c.pc2, c.pc3, c.sensorThreshold);
  EXPECT_EQ(t.T1, c.expected.T1);
  EXPECT_EQ(t.T2, c.expected.T2);
  EXPECT_EQ(t.T3, c.expected.T3);
}

// In the second case 40 gives 30, 20 and 12; 12 is below 30, so the lower floors rise to 30. In
// the fifth, 37.5, 12.5 and 0.5 round to 38, 12 and 0. In the last, 400 is held at 255, the top of
// a byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsoThresholdTable,
    ::testing::Values(
        ThresholdCase{"DefaultsOfMaximum200", 200, 75, 50, 30, 0, {150, 100, 60}},
        ThresholdCase{"AllRaisedToTheSensorThreshold", 40, 75, 50, 30, 30, {30, 30, 30}},
        ThresholdCase{"OnlyTheLowZoneRaised", 200, 75, 50, 30, 80, {150, 100, 80}},
        // Zone 3 is not below the threshold, so the zones above it are left as they are.
        ThresholdCase{"UpperZonesRaisedOnlyAfterTheLowOne", 100, 10, 20, 80, 30, {10, 20, 80}},
        ThresholdCase{"HalvesRoundToEven", 50, 75, 25, 1, 0, {38, 12, 0}},
        ThresholdCase{"PercentAbove100StopsAtTheTop", 200, 200, 50, 30, 0, {255, 100, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IsoSettings, PercentagesGoInAndComeBackUnchecked) {
  VDIsoSetPc(20, 90, 50);
  uint8_t a = 0, b = 0, c = 0;
  VDIsoGetPc(&a, &b, &c);
  EXPECT_EQ(a, 20);
  EXPECT_EQ(b, 90);
  EXPECT_EQ(c, 50);
  VDIsoGetPc(nullptr, nullptr, nullptr);  // no caller's byte, nothing written
}

TEST_F(IsoSettings, ZonesOfAnImageWhoseMaximumIs200) {
  const Bytes src{200, 150, 149, 100, 99, 60, 59, 0};
  // The 7s prove that sensors below the lowest floor are written as 0, not skipped.
  Bytes dst(src.size(), 7);
  BuildIsoImage(src, dst, static_cast<uint16_t>(src.size()), CurrentMeasureSettings().Threshold);
  EXPECT_EQ(dst, (Bytes{104, 104, 105, 105, 106, 106, 0, 0}));
}

TEST_F(IsoSettings, WithAThresholdOf30EveryLoadedValueOfAMaximumOf40IsZone1) {
  // The floors 30, 20 and 12 all become 30, so 20 and 12 lose zones 2 and 3.
  SensorThreshold = 30;
  const Bytes src{40, 30, 29, 20, 12, 0};
  Bytes dst(src.size());
  BuildIsoImage(src, dst, static_cast<uint16_t>(src.size()), CurrentMeasureSettings().Threshold);
  EXPECT_EQ(dst, (Bytes{104, 104, 0, 0, 0, 0}));
}

TEST_F(IsoSettings, OnlyTheCountedSensorsAreMeasuredAndWritten) {
  // The 250 past the count does not make the maximum: 100 is zone 1 on its own.
  const Bytes src{100, 50, 250};
  // Counting the 250 would give floors of 188, 125 and 75, making 100 zone 3 and 50 nothing.
  Bytes dst{9, 9, 9};
  BuildIsoImage(src, dst, 2, CurrentMeasureSettings().Threshold);
  EXPECT_EQ(dst, (Bytes{104, 105, 9}));
}

TEST_F(IsoSettings, TheSetPercentagesAreThoseOfTheZones) {
  VDIsoSetPc(90, 80, 70);
  const Bytes src{100, 89, 79, 69};
  Bytes dst(src.size());
  BuildIsoImage(src, dst, static_cast<uint16_t>(src.size()), CurrentMeasureSettings().Threshold);
  EXPECT_EQ(dst, (Bytes{104, 105, 106, 0}));
}

// A grid drawn as text: '#' a loaded sensor (value 50), '=' a value equal to the
// threshold (10), '.' nothing.
Bytes Grid(const std::vector<std::string>& rows) {
  Bytes b;
  for (const std::string& r : rows)
    for (const char ch : r) b.push_back(ch == '#' ? 50 : ch == '=' ? 10 : 0);
  return b;
}
// The marked sensors as text: 'C' the contour, '.' anything else.
std::vector<std::string> Marks(const Bytes& dst, int columns) {
  std::vector<std::string> rows;
  // The size must be a multiple of columns, or the last row reads past the end; columns must be
  // above 0, or the loop never advances.
  for (std::size_t i = 0; i < dst.size(); i += columns) {
    std::string r;
    for (int c = 0; c < columns; ++c) r += dst[i + c] == kIsoContour ? 'C' : '.';
    rows.push_back(r);
  }
  return rows;
}

TEST_F(IsoSettings, ContourOfASingleSensorMarksItAlone) {
  SensorThreshold = 10;
  const Bytes src = Grid({".....",  //
                          "..#..",  //
                          "....."});
  Bytes dst(src.size(), 0);
  // The numbers are first line, row width, last column, last line and first column, counted from
  // 1.
  MarkIsoContour(src, dst, 1, 5, 5, 3, 1, CurrentMeasureSettings().Threshold);
  EXPECT_EQ(Marks(dst, 5), (std::vector<std::string>{".....", "..C..", "....."}));
  EXPECT_EQ(std::count(dst.begin(), dst.end(), kIsoContour), 1);
}

TEST_F(IsoSettings, ContourOutlinesABlockAndLeavesItsInside) {
  SensorThreshold = 10;
  const Bytes src = Grid({"......",  //
                          ".####.",  //
                          ".####.",  //
                          ".####.",  //
                          "......"});
  Bytes dst(src.size(), 0);
  MarkIsoContour(src, dst, 1, 6, 6, 5, 1, CurrentMeasureSettings().Threshold);
  EXPECT_EQ(Marks(dst, 6),
            (std::vector<std::string>{"......", ".CCCC.", ".C..C.", ".CCCC.", "......"}));
}

TEST_F(IsoSettings, ContourStaysInItsBandAndSkipsValuesEqualToTheThreshold) {
  SensorThreshold = 10;
  // Columns 2..4 and lines 1..2 only; the '=' sensors are not loaded.
  const Bytes src = Grid({"#=##.#",  //
                          "##.=##",  //
                          "######"});
  Bytes dst(src.size(), 0);
  // The band takes "=##" from the first row and "#.=" from the second, which leaves three sensors
  // to mark.
  MarkIsoContour(src, dst, 1, 6, 4, 2, 2, CurrentMeasureSettings().Threshold);
  EXPECT_EQ(Marks(dst, 6), (std::vector<std::string>{"..CC..", ".C....", "......"}));
}

TEST_F(IsoSettings, ContourLeavesTheRestOfTheIsoImage) {
  SensorThreshold = 10;
  const Bytes src = Grid({"###", "###", "###"});
  // The bytes are compared directly because Marks would hide a changed zone value. With every
  // sensor loaded, the outline follows the grid's border.
  Bytes dst{104, 104, 104,  //
            105, 106, 105,  //
            104, 104, 104};
  MarkIsoContour(src, dst, 1, 3, 3, 3, 1, CurrentMeasureSettings().Threshold);
  const uint8_t c = kIsoContour;
  EXPECT_EQ(dst, (Bytes{c, c, c,    //
                        c, 106, c,  //
                        c, c, c}));
}

}  // namespace
}  // namespace vardbox
