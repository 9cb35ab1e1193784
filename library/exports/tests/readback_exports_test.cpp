// The read-back exports on stored records: counts, timing and deletion from the
// tables, the images and sensor values of the loaded acquisition, the foot bounds, the
// step ends and periods, the phase marks and the posture reading's live values.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "plates/posture_thread.h"
#include "acquisition/tests/stored_acquisition_fixture.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using namespace vardbox::testing;

// Far above the threshold of 10, so a sensor with this value always counts as loaded.
constexpr uint8_t kLoaded = 100;
// Fills the target buffers beforehand. The numbered images go no higher than 101, so a byte that
// still holds 0xEE was not written.
constexpr uint8_t kReadbackSentinel = 0xEE;

// An image of 48 x 48 whose sensor 1 tells its number k.
Bytes NumberedBytes(int k) {
  // 2304 is 48 x 48 sensors, one byte each. The number sits at index 1 and has to stay below 256
  // to survive the cast.
  Bytes image(2304, 0);
  image[1] = static_cast<uint8_t>(k);
  return image;
}
Bytes NumberedStream(int count) {
  // Counting starts at 0, while the exports count images from 1: image n of a stream carries the
  // mark n - 1.
  std::vector<Bytes> images;
  for (int k = 0; k < count; ++k) images.push_back(NumberedBytes(k));
  return Join(images);
}

class ReadBack : public StoredAcquisitions {
 protected:
  void SetUp() override {
    // The base fixture is set up first, so that the filter set below is the value the tests run
    // with.
    StoredAcquisitions::SetUp();
    FilterZpd = 10;  // the threshold a load of the 48-sensor plate takes
  }
};

// These exports work from the stored header. A missing record gives -1, except for the frequency,
// which gives 0.
TEST_F(ReadBack, TheCountingExportsReadTheRecordWithoutLoadingIt) {
  // The stream is longer than the count: a two-feet record ends with two maximum images (151 + 2)
  // and a sequence with one (50 + 1). VDNbImg gives the images of one foot, 151 / 2 = 75, while
  // the duration uses all 151: 151 / 50 = 3.02 s.
  const int32_t twoFeet = Store(1, 151, Repeat(NumberedBytes(0), 153));
  const int32_t sequence = Store(2, 50, Repeat(NumberedBytes(0), 51), kPlate64, 40);
  const int32_t still = Store(0, 1, NumberedBytes(0));
  // The static record was stored last, so a key this far above it names no record.
  const int32_t missing = still + 100;
  const struct {
    const char* name;
    int32_t key;
    int32_t size, type, frequency, images;
    double seconds;
  } cases[] = {
      {"two feet of 151 images", twoFeet, 2304, 1, 50, 75, 151.0 / 50},
      {"sequence of 50 images at 40 Hz", sequence, 4096, 2, 40, 50, 1.25},
      {"static", still, 2304, 0, 50, 1, 0},
      {"missing", missing, -1, -1, 0, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VDSize(c.key), c.size);
    EXPECT_EQ(VDType(c.key), c.type);
    EXPECT_EQ(VDGetFreq(c.key), c.frequency);
    EXPECT_EQ(VDNbImg(c.key), c.images);
    EXPECT_DOUBLE_EQ(VDGetDuree(c.key), c.seconds);
  }
  // Key 0 is answered with 0, unlike a missing record, which gives -1.
  EXPECT_EQ(VDSize(0), 0);
  // -1 is the state with no acquisition loaded. An export that loaded the record to count it would
  // leave its key here.
  EXPECT_EQ(Acqui().IdAcq, -1) << "nothing was loaded";
}

TEST_F(ReadBack, TheCountingExportsRefuseTheHeadersALoadRefuses) {
  // Written past the database layer, as a damaged file or another program leaves them.
  const struct {
    const char* name;
    const char* assignment;
  } cases[] = {
      {"a stored size of 1e20", "\"DimImage\" = 1e20"},
      {"a size of -1", "\"DimImage\" = -1"},
      {"a size beyond any record", "\"DimImage\" = 70000"},
      {"an image count of 1e20", "\"NbImages\" = 1e20"},
      {"an image count of -1", "\"NbImages\" = -1"},
  };
  // A stored 1e20 doesn't fit an int32_t, and converting it unchecked is undefined in C++, so the
  // range has to be tested on the stored number before the conversion.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A valid record to begin with, so the one assignment below is the only reason for a refusal.
    const int32_t key = Store(2, 4, Repeat(NumberedBytes(0), 5));
    ASSERT_TRUE(DataModule->Database
                    .execute(std::string("UPDATE \"Data\" SET ") + c.assignment +
                                 " WHERE \"ID_Acq\" = ?",
                             {platform::db::Value(key)})
                    .ok());
    // The SQL update went past the open table. Without the refresh TAcq could still answer with
    // the row as it was before.
    ASSERT_TRUE(DataModule->TAcq.refresh().ok());
    EXPECT_EQ(VDSize(key), -1);
    EXPECT_EQ(VDNbImg(key), -1);
    // Only the sign is checked: the counting exports answer -1, but a load may fail with another
    // negative code.
    EXPECT_LT(VDLoadData(key, nullptr), 0) << "the load agrees";
  }
}

// The mode decides which table a key is looked up in: count, duration and frequency come from the
// posture record, the size from the Data record.
TEST_F(ReadBack, InPostureModeTheCountsComeFromThePostureRecord) {
  // One pair is two floats, so 2 * 125 values make 125 frames, and at 25 Hz they last 5 seconds.
  // It is set before the record is stored.
  PairsPerFrame = 1;
  const int32_t posture = StorePosturo(std::vector<float>(2 * 125, 1.0f), 25);  // 5000 ms
  const int32_t data = Store(0, 1, NumberedBytes(0));
  // Switched on after both records are stored and before the exports are called.
  PostureMode = true;
  EXPECT_EQ(VDNbImg(posture), 125);
  EXPECT_DOUBLE_EQ(VDGetDuree(posture), 5.0);
  EXPECT_EQ(VDGetFreq(posture), 25);
  EXPECT_EQ(VDType(posture), 0);
  EXPECT_EQ(VDNbImg(posture + 50), -1);
  EXPECT_EQ(VDSize(data), 2304) << "the size is the Data record's in every mode";
}

// The last argument of Store fills the same field for both records, but its meaning depends on the
// type: a posture key for the coupled type 4, a video mark for the dynamic type 1. Deleting by
// that field without looking at the type would destroy an unrelated posture record.
TEST_F(ReadBack, DeletingACoupledRecordTakesItsPostureRecordAlong) {
  const int32_t first = StorePosturo(std::vector<float>(8 * 10, 0.0f));
  const int32_t second = StorePosturo(std::vector<float>(8 * 10, 0.0f));
  // The trap needs this: the mark 1 must equal the key of a posture record that exists.
  ASSERT_EQ(first, 1) << "the video mark 1 names this record";
  const int32_t coupled = Store(4, 2, Repeat(NumberedBytes(0), 3), kPlate48, 10, second);
  const int32_t video = Store(1, 4, Repeat(NumberedBytes(0), 6), kPlate48, 50, 1);

  EXPECT_EQ(VDDelete(video), 1);
  EXPECT_FALSE(Exists(kDataTable, video));
  EXPECT_TRUE(Exists(kPosturoTable, first)) << "a dynamic record owns no posture record";

  EXPECT_EQ(VDDelete(coupled), 1);
  EXPECT_FALSE(Exists(kDataTable, coupled));
  EXPECT_FALSE(Exists(kPosturoTable, second));
  EXPECT_TRUE(Exists(kPosturoTable, first));

  // The record is already gone, and a second deletion answers -1 like any missing key.
  EXPECT_EQ(VDDelete(coupled), -1);
}

// The same deletion as above with the mode switched on: the Data record goes and the posture
// record stays.
TEST_F(ReadBack, InPostureModeADeletedCoupledRecordLeavesThePostureRecord) {
  const int32_t posture = StorePosturo(std::vector<float>(8 * 10, 0.0f));
  const int32_t coupled = Store(4, 2, Repeat(NumberedBytes(0), 3), kPlate48, 10, posture);
  PostureMode = true;
  EXPECT_EQ(VDDelete(coupled), 1);
  EXPECT_FALSE(Exists(kDataTable, coupled));
  EXPECT_TRUE(Exists(kPosturoTable, posture));
}

TEST_F(ReadBack, LoadDataCopiesTheRecordedImagesOnly) {
  const int32_t key = Store(2, 3, NumberedStream(4));
  // Room for four images although three are expected, so a copy that takes the maximum image along
  // lands inside the buffer and shows up as a lost sentinel.
  Bytes buffer(4 * 2304, kReadbackSentinel);
  EXPECT_EQ(VDLoadData(key, buffer.data()), 3);
  EXPECT_EQ(Acqui().IdAcq, key);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 3 * 2304), NumberedStream(3));
  EXPECT_EQ(buffer[3 * 2304], kReadbackSentinel) << "the maximum image is not copied";
  // A null buffer loads the record without copying and still returns the image count.
  EXPECT_EQ(VDLoadData(key, nullptr), 3);
  EXPECT_EQ(VDLoadData(key + 1, buffer.data()), -1);
}

// The time is the image number times 1000 over the frequency, with the number first limited to the
// recording. Image 10 at 40 Hz gives 250 ms, and image 500 becomes 50 and gives 1250 ms. A
// two-feet record is limited to one foot: 100 / 2 = 50 images, 1000 ms at 50 Hz.
TEST_F(ReadBack, TheTimeOfAnImageIsLimitedToTheRecording) {
  const int32_t sequence = Store(2, 50, Repeat(NumberedBytes(0), 51), kPlate48, 40);
  const int32_t twoFeet = Store(1, 100, Repeat(NumberedBytes(0), 102), kPlate48, 50);
  const int32_t still = Store(0, 1, NumberedBytes(0), kPlate48, 40);
  // A frequency of 0 has to be answered with 0 before the division.
  const int32_t unclocked = Store(2, 5, Repeat(NumberedBytes(0), 6), kPlate48, 0);
  const struct {
    const char* name;
    int32_t key, image, ms;
  } cases[] = {
      {"image 500 of 50 at 40 Hz is image 50", sequence, 500, 1250},
      {"image 10 at 40 Hz", sequence, 10, 250},
      {"a two-feet image stops at half the count", twoFeet, 70, 1000},
      {"static", still, 1, 0},
      {"no frequency", unclocked, 3, 0},
      {"missing", still + 50, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VDGetTime(c.key, c.image), c.ms);
  }
  // 1000 / 40 = 25 ms between two images.
  EXPECT_FLOAT_EQ(VDGetDelaiImage(sequence), 25.0f);
  EXPECT_EQ(VDGetDelaiImage(still + 50), -1.0);
}

// In a two-feet record of 100 images the left step fills 1 to 50, the right one 51 to 100, and 101
// and 102 are the maximum images. For foot 2, number 10 is therefore 50 + 10 = 60, and a number
// above 50 selects that foot's maximum image. A bad number gives -5 and a missing record -1.
TEST_F(ReadBack, GetMatrixCopiesTheImageTheNumberSelects) {
  const int32_t still = Store(0, 1, NumberedBytes(7));
  const int32_t twoFeet = Store(1, 100, NumberedStream(102));
  const int32_t sequence = Store(2, 10, NumberedStream(11));
  const struct {
    const char* name;
    int32_t key;
    uint16_t image;
    uint8_t foot;
    int32_t result;  // the image number used, or the failure
  } cases[] = {
      {"static: any number is image 1", still, 9, 0, 1},
      {"two feet, foot 2, above half: the right maximum image", twoFeet, 60, 2, 102},
      {"two feet, foot 1, above half: the left maximum image", twoFeet, 60, 1, 101},
      {"two feet, foot 2: the right step's image", twoFeet, 10, 2, 60},
      {"two feet, foot 1", twoFeet, 10, 1, 10},
      {"two feet, number 0", twoFeet, 0, 2, -5},
      {"sequence, its maximum image", sequence, 11, 0, 11},
      {"sequence, past its maximum image", sequence, 12, 0, -5},
      {"sequence, number 0", sequence, 0, 0, -5},
      {"missing record", still + 50, 1, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes buffer(2304, kReadbackSentinel);
    // The export takes the address of a pointer to the buffer, so it needs a variable of its own.
    uint8_t* target = buffer.data();
    EXPECT_EQ(VDGetMatrix(c.key, c.image, c.foot, &target), c.result);
    if (c.result > 0) {
      // The returned number is checked against the bytes: image 60 has to carry the mark 59. The
      // static record holds the mark 7 whatever number is asked for.
      EXPECT_EQ(buffer, c.key == still ? NumberedBytes(7) : NumberedBytes(c.result - 1));
    } else {
      EXPECT_EQ(buffer, Bytes(2304, kReadbackSentinel)) << "nothing copied";
    }
  }
}

TEST_F(ReadBack, GetValueGivesThePressureOfTheSensorUnderThePoint) {
  // Lines and columns 10 to 19 are loaded, both ends included.
  Bytes image = Picture(Block(10, 19, 10, 19, kLoaded));
  // Line 5, columns 29 to 31: below, exactly at and just above the threshold of 10.
  image[5 * 48 + 29] = 8;
  image[5 * 48 + 30] = 10;
  image[5 * 48 + 31] = 11;
  const int32_t key = Store(0, 1, image);
  // The expected pressures below are worked out from the loaded results, so the load has to come
  // first.
  ASSERT_EQ(VDLoadData(key, nullptr), 1);
  // A made-up handle that merely differs from kNoWindow; without a window the export answers -1,
  // as the last check shows.
  DrawWindow = reinterpret_cast<VDWindow>(intptr_t{0x100});
  // 480 pixels over 48 sensors. Point 155 lies in sensor 15, 100 is the first pixel of sensor 10,
  // and 99 still belongs to sensor 9, outside the block.
  Drawing.DrawRect = {0, 0, 480, 480};  // 10 pixels a sensor
  Units.PressureFactor = 0.5f;
  // The sensor's share of the load: its value over MaxLoadSum, times the weight pressure and the
  // unit factor of 0.5.
  const double pressure =
      Acqui().Results[0].WeightPressure * double{kLoaded} / Acqui().MaxLoadSum * 0.5;
  // With a pressure of 0 the loaded and unloaded cases could not be told apart.
  ASSERT_GT(pressure, 0);
  const double justAbove = Acqui().Results[0].WeightPressure * 11.0 / Acqui().MaxLoadSum * 0.5;
  const struct {
    const char* name;
    int32_t image, x, y;
    double value;
  } cases[] = {
      {"a loaded sensor", 1, 155, 155, pressure},
      {"its first pixel", 1, 100, 100, pressure},
      {"the pixel before it", 1, 99, 100, 0},
      {"an unloaded sensor", 1, 5, 5, 0},
      {"a value below the threshold", 1, 295, 55, 0},
      {"a value exactly at the threshold", 1, 305, 55, 0},
      {"a value just above the threshold", 1, 315, 55, justAbove},
      {"left of the plate counts as column 0", 1, -30, 5, 0},
      {"the last column", 1, 479, 5, 0},
      {"right of the last column", 1, 480, 5, -1},
      {"below the last line", 1, 5, 485, -1},
      {"a bad image number", 2, 155, 155, -5},
  };
  // The limits differ by side: a point left of the plate is pulled to column 0, while one past the
  // last column or line gives -1. A value has to exceed the threshold, so exactly 10 gives 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(VDGetValue(key, c.image, 0, c.x, c.y), c.value);
  }
  // Only the bad image number raises a message; points outside the grid are answered silently.
  ASSERT_EQ(home_.responder.asked().size(), 1u);
  EXPECT_EQ(home_.responder.asked()[0].text.rfind("Invalid img nr : 2", 0), 0u);

  // The drawing percentage and offsets move the grid under the point.
  Acqui().DrawPercent = 200;
  // At 200 percent a sensor spans 20 pixels, and the shift of 100 counts towards the point: 150 +
  // 100 = 250 lies in sensor 12 (240 to 259), and 290 + 100 = 390 in sensor 19 (380 to 399). 300 +
  // 100 = 400 begins sensor 20, just past the block.
  Acqui().DrawShiftX = Acqui().DrawShiftY = 100;
  EXPECT_DOUBLE_EQ(VDGetValue(key, 1, 0, 150, 150), pressure) << "sensor 12 of 20 pixels";
  EXPECT_DOUBLE_EQ(VDGetValue(key, 1, 0, 290, 290), pressure) << "sensor 19";
  EXPECT_DOUBLE_EQ(VDGetValue(key, 1, 0, 300, 300), 0) << "sensor 19.5 rounds to 20";

  DrawWindow = kNoWindow;
  EXPECT_DOUBLE_EQ(VDGetValue(key, 1, 0, 155, 155), -1);
}

TEST_F(ReadBack, MesureRectGivesTheBoundsOfTheFoot) {
  const int32_t key = Store(0, 1, Picture(Block(10, 30, 5, 12, kLoaded)));
  ASSERT_EQ(VDLoadData(key, nullptr), 1);
  // None of the expected bounds is -1, so an output that isn't written is noticed.
  int32_t top = -1, left = -1, height = -1, width = -1;
  EXPECT_EQ(VDGetMesureRect(0, &top, &left, &height, &width), 1);
  // First and last line are both counted: 30 - 10 + 1 = 21 high, and 12 - 5 + 1 = 8 wide.
  EXPECT_EQ(top, 10);
  EXPECT_EQ(left, 5);
  EXPECT_EQ(height, 21);
  EXPECT_EQ(width, 8);
}

TEST_F(ReadBack, MesureRectRefusesTheGridOfADamagedPlateRow) {
  const int32_t key = Store(0, 1, Picture(Block(10, 30, 5, 12, kLoaded)));
  // Loaded once while the plate row is still intact, so that the damage meets an acquisition
  // already in memory.
  ASSERT_EQ(VDLoadData(key, nullptr), 1);
  ASSERT_TRUE(DataModule->Database
                  .execute("UPDATE \"Plates\" SET \"NbCapX\" = 32767, \"NbCapY\" = 32767 "
                           "WHERE \"ID_Pla\" = ?",
                           {platform::db::Value(kPlate48)})
                  .ok());
  // Makes the open Plates table see the row changed by the SQL above.
  ASSERT_TRUE(DataModule->TPla.refresh().ok());
  // 32767 x 32767 sensors is over a billion, against 2304 bytes an image.
  EXPECT_LT(VDLoadData(key, nullptr), 0) << "the grid does not fit the record's images";
  for (uint8_t foot = 0; foot < 4; ++foot) {
    SCOPED_TRACE(int{foot});
    int32_t top = -1, left = -1, height = -1, width = -1;
    // The export still returns 1 and writes zeros, so a caller gets an empty rectangle and no
    // leftover values.
    EXPECT_EQ(VDGetMesureRect(foot, &top, &left, &height, &width), 1);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(width, 0);
  }
}

// The answer counts from 1 within the foot, not within the whole record.
TEST_F(ReadBack, TheLastValidImageOfEachFootOfTheCurrentAcquisition) {
  // Ten images a foot: the left step's last loaded image is 3, the right one's 15.
  std::vector<Bytes> images(22, Picture({}));
  // Index 3 is the left step's fourth image. The right step begins at index 10, so index 15 is its
  // sixth: 15 - 10 + 1 = 6.
  images[3] = images[15] = Picture(Block(4, 5, 4, 5, kLoaded));
  const int32_t key = Store(1, 20, Join(images));
  ASSERT_EQ(VDLoadData(key, nullptr), 20);
  EXPECT_EQ(VDGetLastValidImgDyn(1), 4);
  EXPECT_EQ(VDGetLastValidImgDyn(2), 6);
  // Foot 0 names neither step and is refused.
  EXPECT_EQ(VDGetLastValidImgDyn(0), -1);
}

TEST_F(ReadBack, StepPeriodsAreGivenOnlyWhenBothAreKnown) {
  int32_t left = 7, right = 7;
  Acqui().StepPeriodLeft = 640;
  // 0 is a known period; only a negative one counts as unknown.
  Acqui().StepPeriodRight = 0;
  EXPECT_EQ(VDGetDureeImgDyn(&left, &right), 1);
  EXPECT_EQ(left, 640);
  EXPECT_EQ(right, 0);
  left = right = 7;
  Acqui().StepPeriodRight = -1;
  // One unknown period withholds both. The outputs keep their 7, so a caller has to look at the
  // result before using them.
  EXPECT_EQ(VDGetDureeImgDyn(&left, &right), -1);
  EXPECT_EQ(left, 7);
  EXPECT_EQ(right, 7);
  Acqui().DeltaY = 2.5f;
  EXPECT_EQ(VDGetDeltaY(), 2.5f);
}

// Index 1 to 4 selects I1 to I4 for foot 1 and I5 to I8 for the other: foot 2 with index 4 is I8,
// and foot 9 with index 1 is I5.
TEST_F(ReadBack, PhaseMarksAreSetStoredAndGivenByFoot) {
  const int32_t key = Store(1, 20, Repeat(NumberedBytes(0), 22));
  EXPECT_TRUE(VDSetTimeDyn(key, 1, 2, 33));
  EXPECT_TRUE(VDSetTimeDyn(key, 2, 4, 18));
  EXPECT_TRUE(VDSetTimeDyn(key, 9, 1, 12)) << "any foot but 1 is the right one";
  EXPECT_EQ(Acqui().I2, 33);
  EXPECT_EQ(Acqui().I8, 18);
  EXPECT_EQ(Acqui().I5, 12);
  // A second table on the same database shows that the marks were stored and not just set in the
  // loaded acquisition.
  platform::db::Table data(database_->db());
  ASSERT_TRUE(data.open(kDataTable).ok());
  ASSERT_TRUE(data.findKey({platform::db::Value(key)}));
  EXPECT_EQ(data.value("I2").asInt(), 33);
  EXPECT_EQ(data.value("I8").asInt(), 18);

  // Just outside the four marks on either side, and a negative index.
  for (int32_t index : {0, 5, -1}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(VDSetTimeDyn(key, 1, index, 99));
  }
  EXPECT_FALSE(VDSetTimeDyn(key + 50, 1, 1, 99)) << "missing record";

  int32_t m[4] = {-9, -9, -9, -9};
  EXPECT_TRUE(VDGetTimeDyn(key, 1, &m[0], &m[1], &m[2], &m[3]));
  // Marks that were never set read as 0, not as the -9 put there beforehand.
  EXPECT_EQ(std::vector<int32_t>(m, m + 4), (std::vector<int32_t>{0, 33, 0, 0}));
  EXPECT_TRUE(VDGetTimeDyn(key, 2, &m[0], &m[1], &m[2], &m[3]));
  EXPECT_EQ(std::vector<int32_t>(m, m + 4), (std::vector<int32_t>{12, 0, 0, 18}));
  EXPECT_FALSE(VDGetTimeDyn(key + 50, 2, &m[0], &m[1], &m[2], &m[3]));
}

TEST_F(ReadBack, ThePhasePercentagesAddUpTo100) {
  const struct {
    int32_t p1, p2, p3;
    // The third value passed in is ignored and worked out from the first two: 100 - 20 - 30 = 50
    // even when 10 is given. It isn't limited at 0, so 60 and 50 leave -10.
    int32_t kept3;
  } cases[] = {{20, 30, 50, 50}, {20, 30, 10, 50}, {60, 50, 0, -10}};
  // The starting values have to be checked before the loop overwrites them.
  EXPECT_EQ(Acqui().PhasePct1, 33);
  EXPECT_EQ(Acqui().PhasePct3, 34);
  for (const auto& c : cases) {
    EXPECT_EQ(VDSetPhasePas(c.p1, c.p2, c.p3), 1);
    EXPECT_EQ(Acqui().PhasePct1, c.p1);
    EXPECT_EQ(Acqui().PhasePct2, c.p2);
    EXPECT_EQ(Acqui().PhasePct3, c.kept3);
  }
}

TEST_F(ReadBack, TheAcquisitionDateIsKeptForTheNextLoad) {
  VDSetDateAcqui(45000.5);
  EXPECT_EQ(Acqui().AcqDate, 45000.5);
}

TEST_F(ReadBack, InfoAcquiReadsThePostureThreadInPostureModeOnly) {
  // Values other than 0, so the zeros below must have been written by the export.
  float a = 9, b = 9, c = 9;
  EXPECT_EQ(VDGetInfoAcqui(&a, &b, &c), 0);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(c, 0.0f);

  PostureMode = true;
  PostureThread = std::make_unique<TAcqPosturo>();
  PostureThread->LastLoad = 61.5f;
  PostureThread->AngleX = 1.5f;
  PostureThread->AngleY = -2.25f;
  // The result carries the bits of the third value, AngleY, in an int32_t; it is not the number
  // rounded. Outside posture mode the result is 0.
  EXPECT_EQ(VDGetInfoAcqui(&a, &b, &c), std::bit_cast<int32_t>(-2.25f));
  // The thread object is global, so it is released here and doesn't stay behind for the tests that
  // follow.
  PostureThread.reset();
  EXPECT_EQ(a, 61.5f);
  EXPECT_EQ(b, 1.5f);
  EXPECT_EQ(c, -2.25f);
}

TEST_F(ReadBack, TheExportsThatDoNothingAnswerAsBefore) {
  EXPECT_EQ(VDGetAxisCoeff(1, 2, 3), 0);
  // It returns nothing; the test only asks that the call comes back.
  VDGetFeetLengthFromPlate(1, 2, 3, 4);
}

// Looks the names up as a host program does at run time. dlsym finds the plain name, so an export
// that loses its C linkage or is left out of the library fails here although the tests above still
// link.
TEST(ReadBackExports, EveryNameResolvesInTheSharedLibrary) {
  constexpr const char* kNames[] = {"VDSize",
                                    "VDType",
                                    "VDGetFreq",
                                    "VDNbImg",
                                    "VDGetDuree",
                                    "VDDelete",
                                    "VDLoadData",
                                    "VDGetDelaiImage",
                                    "VDGetTime",
                                    "VDGetMatrix",
                                    "VDGetValue",
                                    "VDGetMesureRect",
                                    "VDGetLastValidImgDyn",
                                    "VDGetDureeImgDyn",
                                    "VDGetDeltaY",
                                    "VDGetInfoAcqui",
                                    "VDSetTimeDyn",
                                    "VDGetTimeDyn",
                                    "VDSetPhasePas",
                                    "VDSetDateAcqui",
                                    "VDMove",
                                    "VDRotateLeft",
                                    "VDRotateRight",
                                    "VDCenter",
                                    "VDSaveModif",
                                    "VDGetAxisCoeff",
                                    "VDGetFeetLengthFromPlate",
                                    "VDResult",
                                    "VDResultDet",
                                    "VDResultRepart",
                                    "VDResultZone",
                                    "VDResultMedial",
                                    "VDResultZoneExt",
                                    "VDGetCgCoord",
                                    "VDGetAxisPoints",
                                    "VDCalcResults2Zones"};
  // RTLD_NOW resolves the library's functions at once, so a missing dependency fails at this line
  // and not at a later call.
  void* library = dlopen(VARDBOX_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  // Must stop the test: on Linux a null handle makes dlsym search the test program itself, and
  // names could be found there.
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name : kNames) EXPECT_NE(dlsym(library, name), nullptr) << name;
  dlclose(library);
}

}  // namespace
}  // namespace vardbox
