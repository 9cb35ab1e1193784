// The foot result exports on stored records: surface and pressures of an image or a
// half, the repartitions, zones, medial split, centre of pressure, axis points and the
// two zones of a dynamic foot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "acquisition/foot_results.h"
#include "acquisition/tests/stored_acquisition_fixture.h"
#include "settings/current_measure.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using namespace vardbox::testing;

// Stores acquisitions whose loaded sensors form known rectangles, calls the result exports on them
// and compares the answers with values derived from the sensor counts. A stream holds the recorded
// images first and then, for the types with several images, the maximum images: one, or two for a
// two-feet record. Some exports take a record's key and load it, while others work on the current
// acquisition and need VDLoadData first. Expected surfaces are rounded to whole cm² before the
// unit factor is applied.
constexpr uint8_t kLoaded = 100;
// Placed in outputs before a call to tell a field left alone from one set to zero. 9.5 is exact in
// a float, so it can be compared with EXPECT_EQ.
constexpr float kSentinel = 9.5f;
// Area of one sensor of 7.62 mm, cm².
constexpr double kSensorCm2 = 7.62 * 7.62 * 0.01;

// Compares raw bytes, padding included, so it passes only when the whole record was cleared and
// not just its named fields.
bool AllZero(const void* p, std::size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  return std::all_of(b, b + n, [](uint8_t v) { return v == 0; });
}

class FootResultExports : public StoredAcquisitions {
 protected:
  // The base set-up comes first, and these values then replace whatever it left. Factors other
  // than 1 make a result that skipped its unit conversion come out wrong.
  void SetUp() override {
    StoredAcquisitions::SetUp();
    FilterZpd = 10;
    Units.PressureFactor = 0.5f;
    Units.SurfaceFactor = 0.155f;
  }
};

TEST_F(FootResultExports, AWalkwayAcquisitionHasNoResultAndAZeroRecord) {
  const int32_t key = Store(5, 3, Repeat(Picture(Block(5, 9, 5, 9, kLoaded)), 4));
  TDoraResult r{kSentinel, kSentinel, kSentinel};
  EXPECT_EQ(VDResult(key, 1, 0, &r), -2);
  EXPECT_TRUE(AllZero(&r, sizeof r));

  // The centre of pressure refuses a walkway before loading anything.
  const int32_t other = Store(0, 1, Picture(Block(5, 9, 5, 9, kLoaded)));
  // The record asked for is a static one that could be measured. The refusal comes from the
  // walkway that VDResult left current, which is why IdAcq must still be the first key afterwards.
  float x = kSentinel, y = kSentinel;
  EXPECT_EQ(VDGetCgCoord(other, 1, 0, &x, &y), -1);
  EXPECT_EQ(Acqui().IdAcq, key);
  EXPECT_EQ(x, kSentinel);
}

TEST_F(FootResultExports, AHalfOfAStaticImageIsMeasuredAfresh) {
  // 160 sensors of 100 on the right half: 93 cm² (92.9 unrounded), a uniform pressure.
  const int32_t key = Store(0, 1, Picture(Block(10, 29, 30, 37, kLoaded)));
  // 70 x 1000 over 92.9 cm² is about 753.5, and the pressure factor halves it to 376.7. The area
  // is not rounded here: 93 cm² would give 376.3, outside the tolerance of 0.01. As the load is
  // uniform, the peak and the mean are equal.
  const double pressure = 70.0 * 1000 / (160 * kSensorCm2) * 0.5;
  const struct {
    const char* name;
    uint8_t kind;
    int32_t result;
    float surface;
  } cases[] = {
      {"the stored result", 0, 1, 93 * 0.155f},
      {"the empty left half", 1, -2, 0},
      {"the right half", 2, 1, 93 * 0.155f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDoraResult r{kSentinel, kSentinel, kSentinel};
    // The block lies on columns 30 to 37, wholly in the right half from column 24 on. The left
    // half therefore has nothing to measure and gives -2 with a zeroed record.
    EXPECT_EQ(VDResult(key, 1, c.kind, &r), c.result);
    EXPECT_FLOAT_EQ(r.Surface, c.surface);
    EXPECT_NEAR(r.PMax, c.result > 0 ? pressure : 0, 0.01);
    EXPECT_NEAR(r.PMoy, c.result > 0 ? pressure : 0, 0.01);
  }
}

TEST_F(FootResultExports, ABadImageNumberOrAMissingRecordZeroesTheRecords) {
  const int32_t key = Store(0, 1, Picture(Block(10, 29, 30, 37, kLoaded)));
  const struct {
    const char* name;
    int32_t key;
    uint16_t image;
    int32_t result;
  } cases[] = {{"image 2 of a static record", key, 2, -5}, {"missing record", key + 9, 1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDoraResult r{kSentinel, kSentinel, kSentinel};
    TRepartResult upper{kSentinel, kSentinel, kSentinel}, lower = upper;
    EXPECT_EQ(VDResult(c.key, c.image, 0, &r), c.result);
    EXPECT_EQ(VDResultDet(c.key, c.image, 0, &upper, &lower), c.result);
    EXPECT_TRUE(AllZero(&r, sizeof r));
    EXPECT_TRUE(AllZero(&upper, sizeof upper));
    EXPECT_TRUE(AllZero(&lower, sizeof lower));
    TMedialResult medial{kSentinel, kSentinel, kSentinel, kSentinel};
    // One record serves for both parts, which is enough because a failed call must write neither.
    // VDResult and VDResultDet differ: they clear their outputs on the same failures.
    EXPECT_EQ(VDResultMedial(c.key, c.image, 0, 1, 48, &medial, &medial), c.result);
    EXPECT_EQ(medial.Surface, kSentinel) << "written only on success";
  }
}

// A two-feet record: a 4 x 4 left foot in images 0 and 1, a 6 x 6 right foot in images
// 2 and 3, and their maximum images.
class TwoFeetResults : public FootResultExports {
 protected:
  int32_t StoreTwoFeet() {
    const Bytes left = Picture(Block(10, 13, 10, 13, kLoaded));
    const Bytes right = Picture(Block(20, 25, 30, 35, kLoaded));
    // Six pictures for four recorded images: two of the left foot, two of the right, then the left
    // and the right maximum.
    return Store(1, 4, Join({left, left, right, right, left, right}));
  }
};

TEST_F(TwoFeetResults, AnImageAboveHalfIsTheFootsMaximumImage) {
  const int32_t key = StoreTwoFeet();
  // 16 sensors cover 9.29 cm², rounded to 9; the 36 of the right foot cover 20.9, rounded to 21.
  // The two surfaces differ, so a case that picked the wrong foot would fail.
  const float leftSurface = std::nearbyint(16 * kSensorCm2) * 0.155f;
  const float rightSurface = std::nearbyint(36 * kSensorCm2) * 0.155f;
  const struct {
    const char* name;
    // Counted from 1 within a foot. With four recorded images each foot has two, so 3 lies above
    // half and selects a maximum image, for which the kind only tells left (1) from the rest.
    uint16_t image;
    uint8_t kind;
    float surface;
  } cases[] = {
      {"image 1 of the left foot", 1, 1, leftSurface},
      {"image 1 of the right foot is image 3", 1, 2, rightSurface},
      {"above half, side 1: the left maximum image", 3, 1, leftSurface},
      {"above half, any other side: the right maximum image", 3, 0, rightSurface},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDoraResult r;
    EXPECT_EQ(VDResult(key, c.image, c.kind, &r), 1);
    EXPECT_FLOAT_EQ(r.Surface, c.surface);
  }
}

TEST_F(TwoFeetResults, AMedialSplitSharesTheFootsSensors) {
  const int32_t key = StoreTwoFeet();
  TMedialResult part1, part2;
  EXPECT_EQ(VDResultMedial(key, 1, 2, 1, 48, &part1, &part2), 1);
  // Recomputes on the acquisition the export has just made current. Index 2, counted from 0, is
  // the right foot's first image, which the export was given as image 1 of foot 2.
  TResults fresh(Acqui(), CurrentMeasureSettings());
  fresh.ComputeMedial(2, 2, 1, 48);
  EXPECT_FLOAT_EQ(part1.Surface, fresh.Surface * 0.155f);
  EXPECT_FLOAT_EQ(part2.Surface, fresh.Surface2 * 0.155f);
  // The two parts together hold the load of the 36 sensors, so the split neither drops a sensor
  // nor counts one twice.
  EXPECT_EQ(fresh.LoadSum + fresh.LoadSum2, 36 * kLoaded);
  EXPECT_GT(part1.Load + part2.Load, 0);

  // Lines with no loaded sensor: no surface, and the mean pressure said to be 1.
  EXPECT_EQ(VDResultMedial(key, 1, 2, 40, 5, &part1, &part2), 1);
  EXPECT_EQ(part1.Surface, 0);
  EXPECT_EQ(part1.PMoy, 1.0f);
  EXPECT_EQ(part2.PMoy, 1.0f);
  EXPECT_EQ(part1.Load, 0);
}

TEST_F(FootResultExports, TheRepartitionsSplitTheLoadByLines) {
  // Lines 10 to 29 on columns 10 to 19 (the left half).
  const int32_t key = Store(0, 1, Picture(Block(10, 29, 10, 19, kLoaded)));
  const struct {
    const char* name;
    uint8_t foot;
    float ratio;  // 0: VDResultDet
    float upper, lower;
  } cases[] = {
      {"half the lines", 0, 0, 70, 30},
      {"a quarter of the lines", 0, 0.25f, 10, 90},
      {"left half", 1, 0, 70, 30},
      {"right half: nothing", 2, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRepartResult upper, lower;
    const int32_t result = c.ratio == 0 ? VDResultDet(key, 1, c.foot, &upper, &lower)
                                        : VDResultRepart(key, 1, c.foot, c.ratio, &upper, &lower);
    EXPECT_EQ(result, 1);
    EXPECT_FLOAT_EQ(upper.LoadShare, c.upper);
    EXPECT_FLOAT_EQ(lower.LoadShare, c.lower);
    // The whole load is on the left half, so both shares of the upper part come out the same.
    EXPECT_FLOAT_EQ(upper.PartShare, c.upper);
  }
}

TEST_F(FootResultExports, AZoneGivesOneRecordPerImageOfTheFootAndOneForItsMaximum) {
  // 40 images: the left foot's image k holds a 2 x 2 block at lines 2k, 2k + 1.
  std::vector<Bytes> images(42, Picture({}));
  for (int k = 0; k < 20; ++k) images[k] = Picture(Block(2 * k, 2 * k + 1, 5, 6, kLoaded));
  images[40] = Picture(Block(0, 39, 5, 6, kLoaded));  // the left foot's maximum image
  const int32_t key = Store(1, 40, Join(images));
  ASSERT_EQ(VDLoadData(key, nullptr), 40);
  std::vector<TZoneResultRec> list(1);
  list[0].Surface = kSentinel;

  // No key is passed: the zone is read from the acquisition loaded above. Foot 1 owns 20 of the 40
  // images, so the list grows by 20 records and one for the maximum, from 1 to 22.
  EXPECT_EQ(VDResultZone(0, 1, 1, 1, 48, 48, &list), 1);
  ASSERT_EQ(list.size(), 22u);
  EXPECT_EQ(list[0].Surface, kSentinel) << "records are appended";
  for (int k = 1; k <= 20; ++k)
    EXPECT_FLOAT_EQ(list[k].Surface, std::nearbyint(4 * kSensorCm2) * 0.155f) << k;
  const TZoneResultRec& max = list[21];
  EXPECT_FLOAT_EQ(max.Surface, std::nearbyint(80 * kSensorCm2) * 0.155f) << "all 20 blocks";
  // The mean pressure divides by the rounded surface, 46 cm² for 46.45, whereas the static result
  // above uses the exact area.
  EXPECT_NEAR(max.PMoy,
              80.0 * kLoaded * Acqui().DynLoadCoef / std::nearbyint(80 * kSensorCm2) * 1000 * 0.5,
              0.01);
  EXPECT_GT(max.PMax, 0);
  for (const TZoneResultRec& r : list) EXPECT_TRUE(AllZero(r.Unused, sizeof r.Unused));

  // The same list goes in again and gains 21 more records, 22 to 43, so the right foot's maximum
  // is at index 42. Empty images still get their records.
  EXPECT_EQ(VDResultZone(0, 2, 1, 1, 48, 48, &list), 1);
  ASSERT_EQ(list.size(), 43u);
  EXPECT_TRUE(AllZero(&list[42], sizeof list[42])) << "the empty right foot's maximum image";
}

TEST_F(FootResultExports, ExtendedZonesNeedATypeWithZonesAndAZoneUpTo12) {
  const int32_t still = Store(0, 1, Picture(Block(10, 29, 10, 19, kLoaded)));
  const int32_t single = Store(3, 1, Picture(Block(10, 29, 10, 19, kLoaded)));
  const struct {
    const char* name;
    int32_t key;
    int32_t zone, result;
    std::size_t records;
  } cases[] = {
      {"a single image has no zones", single, 1, -3, 0},
      {"zone 13", still, 13, -4, 0},
      {"zone 0", still, 0, -4, 0},
      {"zone 1 of a static image and its empty maximum", still, 1, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The export works on the current acquisition, so each case must load its own record before
    // asking for a zone.
    ASSERT_GE(VDLoadData(c.key, nullptr), 0);
    std::vector<TZoneExtResultRec> list;
    EXPECT_EQ(VDResultZoneExt(0, 0, 0, 0, 1, 0, -1, 60, 1, 10, 20, 30, 48, c.zone, &list),
              c.result);
    // A refused type or zone adds no record. The accepted static image adds two: the image and its
    // maximum.
    EXPECT_EQ(list.size(), c.records);
    for (const TZoneExtResultRec& r : list) {
      EXPECT_EQ(r.Unused1, 0u);
      EXPECT_EQ(r.Unused2, 0u);
    }
  }
}

TEST_F(FootResultExports, TheTwoZonesOfADynamicFootAreRefusedOnAWidePlate) {
  // 4096 bytes are one image of 64 x 64 sensors.
  const Bytes wide(4096, 0);
  const int32_t key64 = Store(1, 4, Repeat(wide, 6), kPlate64);
  ASSERT_EQ(VDLoadData(key64, nullptr), 4);
  // Different starting sizes, and a marked first record, show that the refusal leaves both lists
  // as they were.
  std::vector<TZoneExtResultRec> upper(1), lower(2);
  upper[0].Surface = kSentinel;
  EXPECT_EQ(VDCalcResults2Zones(1, 24, &upper, &lower), -1);
  EXPECT_EQ(upper.size(), 1u);
  EXPECT_EQ(lower.size(), 2u);
  EXPECT_EQ(upper[0].Surface, kSentinel);

  const int32_t key48 = Store(1, 4, Repeat(Picture(Block(10, 29, 10, 19, kLoaded)), 6));
  ASSERT_EQ(VDLoadData(key48, nullptr), 4);
  upper.clear();
  lower.clear();
  EXPECT_EQ(VDCalcResults2Zones(2, 20, &upper, &lower), 1);
  EXPECT_EQ(upper.size(), 3u) << "the right foot's two images and its maximum";
  EXPECT_EQ(lower.size(), 3u);
  EXPECT_EQ(Acqui().Foot, 2);
}

TEST_F(FootResultExports, TheCentreOfPressureInMillimetresFromThePlatesCentre) {
  Units.LengthFactor = 1;
  const int32_t key = Store(0, 1, Picture(Block(10, 19, 30, 39, kLoaded)));
  // Centre (34.5, 14.5): ((34.5 - 24) x 7.62 + 3.81) mm and -((14.5 - 24) x 7.62 + 3.81).
  const struct {
    const char* name;
    uint8_t foot;
    int32_t result;
    float x, y;
  } cases[] = {
      {"whole image", 0, 1, 83.82f, 68.58f},
      {"right half", 2, 1, 83.82f, 68.58f},
      {"the empty left half", 1, -2, kSentinel, kSentinel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float x = kSentinel, y = kSentinel;
    EXPECT_EQ(VDGetCgCoord(key, 1, c.foot, &x, &y), c.result);
    // With -2 the coordinates keep the sentinel, where VDResult would have cleared its record.
    EXPECT_NEAR(x, c.x, 1e-3);
    EXPECT_NEAR(y, c.y, 1e-3);
  }
}

TEST_F(FootResultExports, ACoupledCentreComesFromThePostureSamplesAndStopsAtTheirEnd) {
  Units.LengthFactor = 1;
  // Two frames of four pairs; the left foot's centre of frame 2 is (20, 30).
  std::vector<float> singles(2 * 8, 0.0f);
  // A frame takes eight floats, so frame 2 starts at 8, and its second pair holds the left foot's
  // centre. The stored images are empty, so the answer can only come from these samples.
  singles[8 + 2] = 20;
  singles[8 + 3] = 30;
  const int32_t posture = StorePosturo(singles);
  const int32_t key = Store(4, 2, Repeat(Picture({}), 3), kPlate48, 10, posture);
  const double lift = 11 - std::sqrt(400.0 * 400 - 200.0 * 200) / 3 + 48 * 7.62 * 0.5;
  float x = 0, y = 0;
  EXPECT_EQ(VDGetCgCoord(key, 2, 1, &x, &y), 1);
  EXPECT_NEAR(x, (20 - 24) * 7.62 + 3.81, 1e-3);
  EXPECT_NEAR(y, -((30 - 24) * 7.62 + 3.81) + lift, 1e-3);

  // The centre base of the pressure plate follows the centring of the images.
  Acqui().CentreBase = 4;
  Acqui().ShiftX = 2;
  Acqui().ShiftY = -1;
  EXPECT_EQ(VDGetCgCoord(key, 2, 1, &x, &y), 1);
  EXPECT_NEAR(x, (22 - 24) * 7.62 + 3.81, 1e-3);
  EXPECT_NEAR(y, -((29 - 24) * 7.62 + 3.81) + lift, 1e-3);

  x = y = kSentinel;
  EXPECT_EQ(VDGetCgCoord(key, 3, 1, &x, &y), -5) << "the maximum image has no sample";
  EXPECT_EQ(VDGetCgCoord(key, 4, 1, &x, &y), -5);
  EXPECT_EQ(x, kSentinel);
}

TEST_F(FootResultExports, ACoupledCentreIsReadForEveryPostureFrameBeyondTheKeptImages) {
  Units.LengthFactor = 1;
  // Twelve frames of four pairs at 20 Hz keep three images (five a second); frame 12
  // has its left centre at (20, 30).
  constexpr int kFrames = 12;
  std::vector<float> singles(kFrames * 8, 0.0f);
  // Only the last frame has a centre other than zero, at floats 90 and 91. Reading the sample of a
  // kept image instead would not give the expected x.
  singles[(kFrames - 1) * 8 + 2] = 20;
  singles[(kFrames - 1) * 8 + 3] = 30;
  const int32_t posture = StorePosturo(singles, 20);
  const int32_t key = Store(4, 3, Repeat(Picture({}), 4), kPlate48, 20, posture);
  // Counted after the set-up calls, so the comparison at the end covers only the centre requests.
  const std::size_t asked = home_.responder.asked().size();
  float x = 0, y = 0;
  // The eleven frames whose samples are zero also answer 1. Each call overwrites x, so the check
  // after the loop sees frame 12.
  for (uint16_t frame = 1; frame <= kFrames; ++frame)
    EXPECT_EQ(VDGetCgCoord(key, frame, 1, &x, &y), 1) << "frame " << frame;
  EXPECT_NEAR(x, (20 - 24) * 7.62 + 3.81, 1e-3) << "the last frame's own centre";
  EXPECT_EQ(VDGetCgCoord(key, kFrames + 1, 1, &x, &y), -5) << "past the frames";
  EXPECT_EQ(home_.responder.asked().size(), asked) << "no message box for a frame number";
}

TEST_F(FootResultExports, AxisPointsOfTheReferenceImage) {
  const int32_t key = Store(0, 1, Picture(Block(10, 30, 5, 15, kLoaded)));
  ASSERT_EQ(VDLoadData(key, nullptr), 1);
  // The export computes a static image's axis points as it answers: the same ones.
  const TResults& r = Acqui().Results[0];
  Acqui().Results[0].ComputeAxisPoints(0);
  const struct {
    const char* name;
    uint8_t kind;
    TPoint first, second;
  } cases[] = {
      {"12: the last loaded line, from 1", 12, {5, 31}, {43, 31}},
      {"13: the axis profile", 13, {5, 10}, {43, 10}},
      {"14: the first loaded line, from 0", 14, {5, 10}, {43, 10}},
      {"2: the medial points, rounded",
       2,
       {int32_t(std::nearbyint(r.LeftMedialFore.X)), int32_t(std::nearbyint(r.LeftMedialFore.Y))},
       {int32_t(std::nearbyint(r.LeftMedialRear.X)), int32_t(std::nearbyint(r.LeftMedialRear.Y))}},
      {"another kind writes nothing", 3, {-7, -7}, {-7, -7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An unknown kind still returns 1, so only these preset values show that nothing was written.
    TPoint first{-7, -7}, second{-7, -7};
    EXPECT_EQ(VDGetAxisPoints(c.kind, &first, &second), 1);
    EXPECT_EQ(first.X, c.first.X);
    EXPECT_EQ(first.Y, c.first.Y);
    EXPECT_EQ(second.X, c.second.X);
    EXPECT_EQ(second.Y, c.second.Y);
  }

  // With no line above the threshold any more, the last loaded line stays 47.
  SensorThreshold = 200;
  TPoint first, second;
  EXPECT_EQ(VDGetAxisPoints(12, &first, &second), 1);
  EXPECT_EQ(first.X, 5);
  EXPECT_EQ(first.Y, 47);
  EXPECT_EQ(second.X, 43);
  EXPECT_EQ(second.Y, 47);
}

TEST_F(FootResultExports, AxisPointsOfAnAcquisitionWithoutResultsAreNotGiven) {
  const int32_t key = Store(0, 1, Picture({}));
  ASSERT_EQ(VDLoadData(key, nullptr), 1);
  TPoint first{-7, -7}, second{-7, -7};
  // An empty image has no results to take points from: the answer is 0, and both points stay as
  // they were.
  EXPECT_EQ(VDGetAxisPoints(12, &first, &second), 0);
  EXPECT_EQ(first.Y, -7);
  EXPECT_EQ(second.X, -7);
}

}  // namespace
}  // namespace vardbox
