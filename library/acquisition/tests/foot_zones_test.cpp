#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/foot_results.h"
#include "acquisition/tests/foot_fixture.h"
#include "settings/current_measure.h"

namespace vardbox::testing {
namespace {

using Records = std::vector<TZoneExtResultRec>;

void ExpectRecord(const TZoneExtResultRec& r, float surface, float pMax, float pMoy,
                  float contactTime, const std::string& name) {
  EXPECT_FLOAT_EQ(r.Surface, surface) << name;
  EXPECT_FLOAT_EQ(r.PMax, pMax) << name;
  EXPECT_FLOAT_EQ(r.PMoy, pMoy) << name;
  EXPECT_FLOAT_EQ(r.ContactTime, contactTime) << name;
  EXPECT_EQ(r.Unused1, 0u) << name;
  EXPECT_EQ(r.Unused2, 0u) << name;
}

using PrepareZones = FootTest;
using ComputeZones = FootTest;
using TwoZones = FootTest;

TEST_F(PrepareZones, ObliqueLinesAndLineBandsCutTwelveZones) {
  SensorThreshold = 5;
  TAcqui a;
  Shape(a, 10, 10, 0, 1);
  for (int line = 0; line < 10; ++line)
    for (int c = 0; c < 10; ++c) Set(a, 0, c, line, 10);
  Set(a, 0, 0, 6, 5);                                     // equal to the threshold: counted
  Set(a, 0, 1, 6, 4);                                     // below it
  const std::array<int32_t, 5> bounds = {1, 3, 5, 7, 9};  // line 10 lies in no band
  // Steep lines: one at column 6 (slope 100, intercept -600), one at column 3.
  const struct {
    std::string name;
    int side;
    std::array<float, 8> lines;
    std::array<int, 12> counts;  // zones 1..12
  } cases[] = {
      // Left foot: up to line B, then up to line A, then beyond, from the lowest band up.
      {"left foot",
       1,
       {99, 99, 99, 99, 100, -600, 100, -300},
       {8, 9, 12, 6, 6, 8, 6, 6, 8, 6, 6, 8}},
      // Right foot: up to line A the band's third zone, then up to line B its second.
      {"right foot",
       2,
       {99, 99, 99, 99, 100, -300, 100, -600},
       {12, 9, 8, 8, 6, 6, 8, 6, 6, 8, 6, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TResults r(a, CurrentMeasureSettings());
    r.PrepareZonesExt(0, c.side, c.lines, bounds);
    ASSERT_EQ(r.ZoneLists.size(), 12u);
    for (int z = 0; z < 12; ++z) EXPECT_EQ(r.ZoneLists[z].Count, c.counts[z]) << "zone " << z + 1;
  }
  TResults r(a, CurrentMeasureSettings());
  r.PrepareZonesExt(0, 1, cases[0].lines, bounds);
  EXPECT_EQ(r.ZoneLists[0].Index[0], 60) << "line 7, column 1";
  EXPECT_EQ(r.ZoneLists[0].Index[1], 62);
  EXPECT_EQ(r.ZoneLists[0].Index[2], 70);
}

TEST_F(PrepareZones, AZoneKeepsItsFirst200SensorsInLineOrder) {
  TAcqui a;
  Shape(a, 20, 20, 0, 1);
  for (int line = 0; line < 20; ++line)
    for (int c = 0; c < 20; ++c) Set(a, 0, c, line, 10);
  TResults r(a, CurrentMeasureSettings());
  // A flat line B (slope 0 taken as 0.01) far above: every sensor lies before it.
  r.PrepareZonesExt(0, 1, {0, 0, 0, 0, 1, 0, 0, -1000}, {1, 1, 1, 1, 20});
  ASSERT_EQ(r.ZoneLists[0].Count, 200);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(r.ZoneLists[0].Index[i], i);
  r.PrepareZonesExt(0, 1, {0, 0, 0, 0, 1, 0, 0, -1000}, {1, 1, 1, 1, 20});
  EXPECT_EQ(r.ZoneLists[0].Count, 200) << "the lists are made again";
}

TEST_F(ComputeZones, AStaticImageThenAnEmptyRecordForItsAbsentMaximumImage) {
  SensorThreshold = 5;
  Units.PressureFactor = 2;
  TAcqui a;
  Shape(a, 4, 4, 0, 1, 10.0f, 50);  // 1 cm² a sensor; 50 kg is 50000 g/cm² on one sensor
  a.Frequence = 10;
  a.MaxLoadSum = 100;
  const uint8_t values[4] = {10, 20, 30, 40};
  for (int c = 0; c < 4; ++c) Set(a, 0, c, 0, values[c]);
  TResults r(a, CurrentMeasureSettings());
  r.ZoneLists.assign(12, TZoneSensorList{});
  for (int index : {0, 1, 2, 3, 5}) r.ZoneLists[0].Add(index);
  Records list(1);  // the host's list: records are appended
  EXPECT_EQ(r.ComputeZonesExt(1, 1, list), 1);
  ASSERT_EQ(list.size(), 3u);
  // 50 kg x 100 / 100 over 4 cm²; the peak 40 / 100 of 50000 g/cm²; both x 2.
  ExpectRecord(list[1], 4, 40000, 25000, 100, "the image");
  ExpectRecord(list[2], 0, 0, 0, 0, "no maximum image");
  EXPECT_FLOAT_EQ(r.WeightPressure, 50000);
}

TEST_F(ComputeZones, ADynamicSideCountsItsContactTimeOverItsImages) {
  SensorThreshold = 2;
  TAcqui a;
  Shape(a, 4, 4, 1, 4, 10.0f, 50);  // left foot images 0-1, right foot 2-3
  a.Frequence = 20;
  a.MaxLoadSum = 200;
  a.DynLoadCoef = 0.5f;
  Set(a, 0, 0, 0, 10);
  Set(a, 0, 1, 0, 20);
  Set(a, 1, 0, 0, 3);  // loaded, but a sum of 4 or less has no surface
  Set(a, 3, 0, 0, 100);
  a.BuildMaxImages();
  TResults r(a, CurrentMeasureSettings());
  r.ZoneLists.assign(12, TZoneSensorList{});
  r.ZoneLists[4].Add(0);
  r.ZoneLists[4].Add(1);

  Records left;
  ASSERT_EQ(r.ComputeZonesExt(1, 5, left), 1);
  ASSERT_EQ(left.size(), 3u);
  // 30 x 0.5 / 2 cm² x 1000; the peak 20 / 200 of 50000 g/cm².
  ExpectRecord(left[0], 2, 5000, 7500, 50, "first image");
  ExpectRecord(left[1], 0, 750, 0, 100, "the weight pressure of the image before");
  ExpectRecord(left[2], 2, 5000, 7500, 150, "maximum image");

  Records right;
  ASSERT_EQ(r.ComputeZonesExt(2, 5, right), 1);
  ASSERT_EQ(right.size(), 3u);
  ExpectRecord(right[0], 0, 0, 0, 0, "no contact yet");
  ExpectRecord(right[1], 1, 25000, 50000, 50, "second image");
  ExpectRecord(right[2], 1, 25000, 50000, 100, "maximum image");
}

TEST_F(ComputeZones, RefusesAZoneItHasNoListFor) {
  TAcqui a;
  Shape(a, 4, 4, 0, 1);
  TResults r(a, CurrentMeasureSettings());
  Records list;
  EXPECT_EQ(r.ComputeZonesExt(1, 1, list), -1) << "no zone lists yet";
  r.ZoneLists.assign(12, TZoneSensorList{});
  EXPECT_EQ(r.ComputeZonesExt(1, 13, list), -1);
  EXPECT_EQ(r.ComputeZonesExt(1, 0, list), -1);
  EXPECT_TRUE(list.empty());
}

TEST_F(TwoZones, OnlyADynamicAcquisitionOnANarrowPlateIsSplit) {
  const struct {
    std::string name;
    uint8_t type;
    int columns;
  } cases[] = {{"64 columns", 1, 64}, {"a static acquisition", 0, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAcqui a;
    Shape(a, c.columns, 8, c.type, 2);
    Records upper(1), lower(1);
    EXPECT_EQ(a.CalcResults2Zones(1, 4, upper, lower, CurrentMeasureSettings()), -1);
    EXPECT_EQ(upper.size(), 1u);
    EXPECT_EQ(lower.size(), 1u);
    EXPECT_EQ(a.Foot, 0);
  }
}

TEST_F(TwoZones, TheSidesMaximumImageIsSplitAtTheLine) {
  SensorThreshold = 5;
  TAcqui a;
  Shape(a, 8, 8, 1, 2, 10.0f, 50);  // image 0 the left foot, image 1 the right foot
  a.MaxLoadSum = 100;
  a.DynLoadCoef = 0.5f;
  Set(a, 0, 1, 3, 50);  // line 3: above the split line 4
  Set(a, 0, 2, 4, 80);
  a.BuildMaxImages();

  Records upper, lower;
  EXPECT_EQ(a.CalcResults2Zones(1, 4, upper, lower, CurrentMeasureSettings()), 1);
  EXPECT_EQ(a.Foot, 1);
  ASSERT_EQ(upper.size(), 2u) << "the side's image, then its maximum image";
  ASSERT_EQ(lower.size(), 2u);
  ExpectRecord(upper[1], 1, 25000, 25000, 0, "upper");
  ExpectRecord(lower[1], 1, 40000, 40000, 0, "lower");

  Records rightUpper, rightLower;
  EXPECT_EQ(a.CalcResults2Zones(2, 4, rightUpper, rightLower, CurrentMeasureSettings()), 1);
  EXPECT_EQ(a.Foot, 2);
  ASSERT_EQ(rightUpper.size(), 2u);
  ExpectRecord(rightUpper[1], 0, 0, 0, 0, "the right foot's empty maximum image");
}

}  // namespace
}  // namespace vardbox::testing
