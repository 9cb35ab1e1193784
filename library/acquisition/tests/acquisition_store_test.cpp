// The Data record: raw and compressed blobs, the load codes, the rewrite and the phase
// marks, the thresholds and the sensor-ageing compensation applied at load.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/tests/acquisition_fixture.h"
#include "numeric/image_buffers.h"
#include "numeric/zlib_stream.h"
#include "numeric/tests/zlib_bomb.h"
#include "platform/ini.h"
#include "settings/box_log.h"

namespace vardbox {
namespace {

using namespace vardbox::testing;

// Writes Data records, changes their rows behind the object's back, and checks what a load makes
// of them. Prepare fills an acquisition for a plate model, AppendToDB stores it, an Update may
// spoil or mark the row, and Load returns the image count or a negative code. The plate row takes
// part in each load, as it gives the grid and the sensor threshold. Damaged rows are remembered
// beyond the single object, so later loads depend on earlier ones until the row is rewritten.
// AgeingAtLoad builds on the same fixture for the compensation, which changes the images in memory
// and leaves the stored blob raw.
class DataRecord : public OnEngines {
 protected:
  // Loads the record `key` into `into`.
  int32_t Load(TAcqui& into, int32_t key) {
    TThreadTiming thread;
    return into.LoadFromDB(key, *db().data, *db().plates, *db().posturo, thread);
  }
  // The plate row of model 1 with another grid, for sizes no shipped plate has.
  void Regrid(uint16_t columns, uint16_t lines) {
    // This alters the stored plate row, so it has to run before Prepare reads the plate from that
    // table.
    db().Update("Plates", 1, {{"NbCapX", Value(int{columns})}, {"NbCapY", Value(int{lines})}});
  }
};

TEST_P(DataRecord, StoresUpTo200000RecordedBytesRawAndCompressesAbove) {
  struct Case {
    const char* name;
    int32_t model;
    uint16_t columns, lines;  // 0: the shipped grid
    uint8_t type;
    uint16_t images;
    int zipped;
  };
  // The limit counts recorded images only. 125 x 1600 is exactly 200000 and stays raw, although
  // the blob also carries a maximum image; a grid of 163 x 3 = 489 sensors with 409 images gives
  // 200001 and is compressed.
  const Case cases[] = {
      {"a static image", 9, 0, 0, 0, 1, 0},
      {"exactly 200000 recorded bytes (125 x 1600)", 11, 0, 0, 2, 125, 0},
      {"200001 recorded bytes (409 x 489)", 1, 163, 3, 2, 409, 1},
      {"100 images a foot on 48 x 48 (460800 bytes)", 9, 0, 0, 1, 200, 1},
      {"a walkway record below the limit", 11, 0, 0, 5, 20, 0},
  };
  std::vector<std::pair<int32_t, TStream>> stored;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The changed grid stays for the rest of the test, because the record of that size is loaded
    // once more at the end.
    if (c.columns) Regrid(c.columns, c.lines);
    TAcqui a;
    Prepare(a, *db().plates, c.model, c.type, c.images);
    // The copy is taken before the append, since an append may change the images in memory, as it
    // does for a compensated acquisition.
    const TStream written = a.Images;
    const int32_t key = a.AppendToDB(*db().data);
    stored.emplace_back(key, written);
    ASSERT_GT(key, 0);
    EXPECT_EQ(a.IdAcq, key);
    EXPECT_EQ(db().Stored("Data", key, "zipped").asInt(), c.zipped);
    EXPECT_EQ(db().Stored("Data", key, "DimImage").asInt(), a.Plate.SensorCount);
    EXPECT_EQ(db().Stored("Data", key, "ID_Pla").asInt(), c.model);
    for (const char* mark : {"I1", "I5", "I8"})
      EXPECT_EQ(db().Stored("Data", key, mark).asInt(), 0);
    const TStream blob = db().Stored("Data", key, "Data").asBytes();
    if (c.zipped) {
      // Comparing compressed bytes works because the same input at the same level gives the same
      // stream.
      EXPECT_EQ(blob, ZlibCompress(written)) << "the whole stream at the default level";
    } else {
      EXPECT_EQ(blob, written);
    }

    TAcqui loaded;
    EXPECT_EQ(Load(loaded, key), c.images);
    EXPECT_TRUE(loaded.Loaded);
    EXPECT_EQ(loaded.IdAcq, key);
    EXPECT_EQ(CodeOf(loaded.TypeAcq), c.type);
    EXPECT_EQ(loaded.DimImage, a.Plate.SensorCount);
    EXPECT_EQ(loaded.Frequence, 50);
    // The period follows from the rate: 1000 / 50 = 20 ms.
    EXPECT_EQ(loaded.ImagePeriodMs, 20.0f);
    EXPECT_DOUBLE_EQ(loaded.Poids, 72.5);
    EXPECT_EQ(CodeOf(loaded.Plate.Model), c.model);
    EXPECT_TRUE(loaded.Images == written) << "byte-exact, maximum images included";
  }
  // One object loading them all, larger before smaller: the images it held before are
  // overwritten, never left behind.
  TAcqui reused;
  // Going backwards, the walkway record comes first, the largest record next and the single static
  // image last, so the buffer has to grow once and then shrink.
  for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
    SCOPED_TRACE(it->first);
    EXPECT_GT(Load(reused, it->first), 0);
    EXPECT_TRUE(reused.Images == it->second);
  }
}

TEST_P(DataRecord, LoadCodesLeaveTheObjectUnloaded) {
  struct Case {
    const char* name;
    std::function<void(AcquisitionDb&, int32_t key)> spoil;
    int32_t code;
  };
  // Replaces the blob and its zipped mark together, so that a case can make them contradict each
  // other. The bytes are captured by copy because the parameter is gone when the returned function
  // runs.
  const auto blob = [](TStream b, int zipped) {
    return [b, zipped](AcquisitionDb& d, int32_t key) {
      d.Update("Data", key, {{"Data", Value(b)}, {"zipped", Value(zipped)}});
    };
  };
  // Six images are the complete blob of the record below: four recorded ones and a maximum image
  // for each foot.
  const TStream whole = ZlibCompress(ImageStream(6, 2304));
  // For four images on two feet a blob may hold four images or six. Three are too few, and five
  // leave one foot without its maximum image, so both get the code for an empty blob.
  const Case cases[] = {
      {"a plate model that is not in the Plates table",
       [](AcquisitionDb& d, int32_t key) {
         d.Update("Data", key, {{"ID_Pla", Value(15)}});
       },
       kLoadNoPlate},
      {"plate model 0",
       [](AcquisitionDb& d, int32_t key) {
         d.Update("Data", key, {{"ID_Pla", Value(0)}});
       },
       kLoadNoPlate},
      {"zipped 1 over bytes that are no zlib stream", blob(TStream(5000, 7), 1), kLoadFailed},
      {"an empty blob", blob({}, 0), kLoadEmpty},
      {"a zlib stream that inflates to nothing", blob(ZlibCompress({}), 1), kLoadEmpty},
      {"a raw blob shorter than its images", blob(TStream(2304 * 3, 1), 0), kLoadEmpty},
      {"a compressed stream cut short", blob(TStream(whole.begin(), whole.begin() + 40), 1),
       kLoadEmpty},
      {"half a maximum image after the images", blob(ImageStream(4 + 1, 2304), 0), kLoadEmpty},
      {"NbImages -1 and DimImage -1",
       [](AcquisitionDb& d, int32_t key) {
         d.Update("Data", key, {{"NbImages", Value(-1)}, {"DimImage", Value(-1)}});
       },
       kLoadDamaged},
      {"no images",
       [](AcquisitionDb& d, int32_t key) { d.Update("Data", key, {{"NbImages", Value(0)}}); },
       kLoadDamaged},
      {"an image size that is not the plate's",
       [](AcquisitionDb& d, int32_t key) { d.Update("Data", key, {{"DimImage", Value(2000)}}); },
       kLoadDamaged},
      {"a 1 MB blob that would inflate to 1 GiB", blob(ZeroBomb(1024), 1), kLoadDamaged},
      {"a coupled record whose Posturo part is missing",
       [](AcquisitionDb& d, int32_t key) {
         // Type 4 makes the load follow VP to a Posturo row, and no row has the key 999.
         d.Update("Data", key, {{"TypeAcq", Value(4)}, {"VP", Value(999)}});
       },
       kLoadNoPosturo},
      // Last: the plate row stays spoilt for the cases after it.
      {"a plate row without a grid",
       [](AcquisitionDb& d, int32_t) { d.Update("Plates", 9, {{"NbCapX", Value(0)}}); },
       kLoadDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAcqui a;
    // Each case stores a record of its own, so a spoilt Data row cannot affect the next case.
    Prepare(a, *db().plates, 9, 1, 4);  // two feet, two images each
    const int32_t key = a.AppendToDB(*db().data);
    TAcqui loaded;
    ASSERT_EQ(Load(loaded, key), 4);  // loaded once, so that the failure has to undo it
    ASSERT_TRUE(loaded.Loaded);
    c.spoil(db(), key);
    EXPECT_EQ(Load(loaded, key), c.code);
    EXPECT_FALSE(loaded.Loaded);
    // A refused record also clears the key, so the object cannot be mistaken for the record it
    // held before.
    EXPECT_EQ(loaded.IdAcq, -1);
  }
}

TEST_P(DataRecord, ADamagedRecordIsNotInflatedAgainUntilItIsRepaired) {
  TAcqui a;
  Prepare(a, *db().plates, 9, 1, 4);
  const int32_t key = a.AppendToDB(*db().data);
  // The blob is small in the table but huge once inflated, so repeating the attempt at each load
  // would be costly.
  db().Update("Data", key, {{"Data", Value(ZeroBomb(1024))}, {"zipped", Value(1)}});
  TAcqui loaded;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_EQ(Load(loaded, key), kLoadDamaged);
    // The counter adds up over the life of the object: it is still 1 after the third attempt and
    // reaches 2 only once the row has new bytes.
    EXPECT_EQ(loaded.InflateCount, 1) << "the same damaged bytes are inflated once";
  }
  db().Update("Data", key, {{"Data", Value(ZlibCompress(ImageStream(6, 2304)))}});
  EXPECT_EQ(Load(loaded, key), 4) << "a repaired record is inflated and loads";
  EXPECT_EQ(loaded.InflateCount, 2);
}

// A row that failed to inflate is damaged for the session: every other object (another
// export, another thread) refuses it at once without reading or inflating it, and the
// log names it once.
TEST_P(DataRecord, ADamagedRowIsRefusedAtOnceEverywhereAndLoggedOnce) {
  // Starting from an empty log makes the count of lines below belong to this test alone.
  home_.write(kBoxLogFileName, "");
  TAcqui a;
  Prepare(a, *db().plates, 9, 1, 4);
  const int32_t key = a.AppendToDB(*db().data);
  db().Update("Data", key, {{"Data", Value(ZeroBomb(1024))}, {"zipped", Value(1)}});
  TAcqui first;
  TThreadTiming thread;
  // This form of the load gets the database handle besides the tables, and the shorter form is
  // tried on the same row further down.
  EXPECT_EQ(
      first.LoadFromDB(key, db().database->db(), *db().data, *db().plates, *db().posturo, thread),
      kLoadDamaged);
  EXPECT_EQ(first.InflateCount, 1);
  for (int other = 1; other <= 3; ++other) {
    SCOPED_TRACE(other);
    // A fresh object has no memory of the failure, so the refusal must come from a note kept
    // outside the objects.
    TAcqui later;
    EXPECT_EQ(
        later.LoadFromDB(key, db().database->db(), *db().data, *db().plates, *db().posturo, thread),
        kLoadDamaged);
    EXPECT_EQ(later.InflateCount, 0) << "refused without inflating";
    EXPECT_EQ(later.RowReadCount, 0) << "refused without reading the row";
    EXPECT_EQ(Load(later, key), kLoadDamaged) << "through the cursor too";
    EXPECT_EQ(later.InflateCount, 0);
    EXPECT_FALSE(later.Loaded);
  }
  const std::string log = home_.read(kBoxLogFileName);
  const std::string line = "Enregistrement Data " + std::to_string(key) + " endommagé";
  EXPECT_NE(log.find(line), std::string::npos) << log;
  // First and last position are equal when the line occurs once, but also when it is absent, which
  // the check before rules out.
  EXPECT_EQ(log.find(line), log.rfind(line)) << "named once: " << log;

  db().Update("Data", key, {{"Data", Value(ZlibCompress(ImageStream(6, 2304)))}});
  TAcqui repaired;
  EXPECT_EQ(Load(repaired, key), 4) << "a row rewritten since is inflated and loads";
}

TEST_P(DataRecord, ALoadOfAMissingKeyChangesNothing) {
  TAcqui a;
  Prepare(a, *db().plates, 9, 0, 1);
  const int32_t key = a.AppendToDB(*db().data);
  TAcqui loaded;
  ASSERT_EQ(Load(loaded, key), 1);
  const TStream images = loaded.Images;
  // A missing row is the one refusal that keeps the loaded acquisition; the codes for spoilt rows
  // clear the flag and the key.
  EXPECT_EQ(Load(loaded, key + 100), kLoadNoRecord);
  EXPECT_TRUE(loaded.Loaded);
  EXPECT_EQ(loaded.IdAcq, key);
  EXPECT_EQ(loaded.Images, images);
}

// The maximum images of a two-feet acquisition, as the foot results build them.
void BuildTwoFeetMaxImages(TAcqui& a) {
  const uint16_t half = a.NbImages / 2;
  const std::size_t dim = a.DimImage;
  // The images must already have room for two more than NbImages, because both maximum images are
  // written behind the recorded ones.
  std::span<uint8_t> images(a.Images);
  // With four images the first foot has images 0 and 1 and its maximum goes to place 4; the second
  // foot has 2 and 3 and its maximum goes to place 5.
  MaxImages(images, images.subspan(a.NbImages * dim), a.DimImage, half);
  MaxImages(images.subspan(half * dim), images.subspan((a.NbImages + 1) * dim), a.DimImage, half);
}

TEST_P(DataRecord, ABlobWithoutItsMaximumImagesIsAcceptedAndTheyAreRebuilt) {
  TAcqui a;
  Prepare(a, *db().plates, 9, 1, 4);
  // Only the four recorded images are kept, so the blob written below ends where the maximum
  // images would begin.
  const TStream recorded(a.Images.begin(), a.Images.begin() + 4 * 2304);
  const int32_t key = a.AppendToDB(*db().data);
  db().Update("Data", key, {{"Data", Value(recorded)}});

  TAcqui loaded;
  ASSERT_EQ(Load(loaded, key), 4);
  TAcqui built;
  built.NbImages = 4;
  built.DimImage = 2304;
  built.Images = recorded;
  built.Images.resize(6 * 2304);
  BuildTwoFeetMaxImages(built);
  EXPECT_EQ(loaded.Images, built.Images) << "room made for the maximum images, then built";
  EXPECT_EQ(loaded.Results.size(), 6u) << "the foot results of the load";
  // Makes sure the rebuilt images are not blank; the comparison above would also pass if both
  // sides had been left at zero.
  EXPECT_NE(std::vector<uint8_t>(loaded.Images.begin() + 4 * 2304, loaded.Images.end()),
            TStream(2 * 2304, 0));
}

TEST_P(DataRecord, SaveModifiedKeepsTheRecordsStorageMarksAndVideoMark) {
  TAcqui a;
  Prepare(a, *db().plates, 9, 0, 1);
  a.VP = 3;
  const int32_t key = a.AppendToDB(*db().data);
  // Both values are set in the row only. One image would be stored raw by size, so a compressed
  // blob after the save shows that the row's mark decides, and the 9 shows that the save leaves
  // the phase marks alone.
  db().Update("Data", key, {{"zipped", Value(1)}, {"I2", Value(9)}});

  a.Images[0] = 200;
  // A rate of 0 is written as it stands and does not keep the old value.
  a.Frequence = 0;
  a.Poids = 80;
  ASSERT_EQ(a.SaveModified(*db().data), 1);
  EXPECT_EQ(db().Stored("Data", key, "Data").asBytes(), ZlibCompress(a.Images))
      << "compressed because the record says so, whatever the size";
  EXPECT_EQ(db().Stored("Data", key, "zipped").asInt(), 1);
  EXPECT_EQ(db().Stored("Data", key, "I2").asInt(), 9);
  EXPECT_EQ(db().Stored("Data", key, "VP").asInt(), 3);
  EXPECT_EQ(db().Stored("Data", key, "Poids").asDouble(), 80.0);
  EXPECT_EQ(db().Stored("Data", key, "Frequence").asInt(), 0);

  a.IdAcq = key + 100;
  EXPECT_EQ(a.SaveModified(*db().data), -1);
}

TEST_P(DataRecord, PhaseMarksAreStoredAndCountedAtLoad) {
  TAcqui a;
  Prepare(a, *db().plates, 9, 1, 4);
  const int32_t key = a.AppendToDB(*db().data);
  // The zero in second place ends the count for the left foot at 1, although 7 and 8 follow; those
  // later marks are still stored and loaded.
  a.I1 = 5, a.I2 = 0, a.I3 = 7, a.I4 = 8;
  a.I5 = 1, a.I6 = 2, a.I7 = 3, a.I8 = 4;
  a.SavePhaseMarks(*db().data);
  EXPECT_EQ(db().Stored("Data", key, "I3").asInt(), 7);

  TAcqui loaded;
  ASSERT_EQ(Load(loaded, key), 4);
  EXPECT_EQ(loaded.NbMarksLeft, 1) << "the count stops at the first mark that is not positive";
  EXPECT_EQ(loaded.NbMarksRight, 4);
  EXPECT_EQ(loaded.I3, 7);

  a.IdAcq = key + 100;
  a.SavePhaseMarks(*db().data);  // no record: nothing written
  // The record written earlier keeps its 5, so a save under an unknown key does not fall on
  // another row.
  EXPECT_EQ(db().Stored("Data", key, "I1").asInt(), 5);
}

TEST_P(DataRecord, TheLoadedPlateChoosesTheSensorThreshold) {
  // Three different values, so the threshold found after a load tells which filter was chosen.
  // Models 9, 10, 13 and 14 take the third, model 7 the second, and 1 and 8 the first.
  FilterStd = 11;
  FilterUsb = 22;
  FilterZpd = 33;
  const struct {
    int32_t model;
    uint8_t threshold;
  } cases[] = {{1, 11}, {7, 22}, {9, 33}, {10, 33}, {13, 33}, {14, 33}, {8, 11}};
  for (const auto& c : cases) {
    TAcqui a;
    Prepare(a, *db().plates, c.model, 0, 1);
    const int32_t key = a.AppendToDB(*db().data);
    // Cleared before each load, as a value left from the previous case could otherwise pass for
    // the right one.
    SensorThreshold = 0;
    TAcqui loaded;
    ASSERT_EQ(Load(loaded, key), 1) << c.model;
    EXPECT_EQ(SensorThreshold, c.threshold) << c.model;
  }
}

// A static record of one image holding 0, 5, 100 and 255, the rest empty.
class AgeingAtLoad : public DataRecord {
 protected:
  int32_t StoreStatic(uint8_t type = 0) {
    TAcqui a;
    Prepare(a, *db().plates, 9, type, 1);
    // The whole buffer is cleared, maximum image included, so the four values set next are the
    // only ones that can affect the rescaling.
    std::fill(a.Images.begin(), a.Images.end(), 0);
    a.Images[0] = 0, a.Images[1] = 5, a.Images[2] = 100, a.Images[3] = 255;
    return a.AppendToDB(*db().data);
  }
  std::vector<int> FirstValues(const TAcqui& a) {
    return {a.Images[0], a.Images[1], a.Images[2], a.Images[3]};
  }
};

TEST_P(AgeingAtLoad, AppliesTheSquareRootToTheCopyInMemoryOnly) {
  // The record uses plate model 9, which takes this filter, so 5 lies below the threshold and 100
  // and 255 above it.
  FilterZpd = 30;
  // Either the mark in the record or a stage reached by the recording date is enough to
  // compensate, and AgeingOff overrules both.
  const struct {
    const char* name;
    int i1;
    bool enabled, off;
    int daysAfter;  // the acquisition date relative to the first ageing stage
    bool compensated;
  } cases[] = {
      {"a record marked I1 = 1, ageing flag off", 1, false, false, 0, true},
      {"a record marked I1 = 1 with NoF set", 1, true, true, 0, false},
      {"the first stage reached before the recording", 0, true, false, 3, true},
      {"a recording on the day of the first stage", 0, true, false, 0, true},
      {"a recording before the first stage", 0, true, false, -1, false},
      {"no stage and no mark", 0, false, false, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t key = StoreStatic();
    db().Update("Data", key, {{"I1", Value(c.i1)}});
    AgeingEnabled = c.enabled;
    AgeingOff = c.off;
    AgeingDate = QDate(2024, 3, 10);
    TAcqui loaded;
    // AcqDate counts days from 30 December 1899, with the time as a fraction, so 0.25 is six in
    // the morning. The date is given to the loading object, and a recording on the very day of the
    // stage counts as after it.
    loaded.AcqDate = QDate(1899, 12, 30).daysTo(AgeingDate.addDays(c.daysAfter)) + 0.25;
    ASSERT_EQ(Load(loaded, key), 1);
    EXPECT_EQ(loaded.AgeingComp, c.compensated);
    // 5 is below the threshold and keeps its value before rescaling. With 16 as the largest, 5 x
    // 255 / 16 = 79.7 gives 80 and 10 x 255 / 16 = 159.4 gives 159.
    if (c.compensated) {
      // 0 and 5 are not loaded; 100 and 255 become 10 and 16, then all is rescaled to 255.
      EXPECT_EQ(FirstValues(loaded), (std::vector<int>{0, 80, 159, 255}));
      EXPECT_EQ(db().Stored("Data", key, "I1").asInt(), 1) << "the record remembers it";
    } else {
      EXPECT_EQ(FirstValues(loaded), (std::vector<int>{0, 5, 100, 255}));
    }
    // The blob has to stay raw because the mark makes the next load compensate again; storing the
    // result would take the root twice.
    EXPECT_EQ(db().Stored("Data", key, "Data").asBytes()[2], 100) << "the stored image stays raw";
  }
}

TEST_P(AgeingAtLoad, ACoupledRecordRunsTheAgeingCheckWithoutStoring) {
  AgeingEnabled = true;
  AgeingDate = QDate(2024, 3, 10);
  // In the first stage, with any difference of the two centres above the first threshold.
  home_.write("Vardbox.ini", "[Old]\nflag1=1\nseuil1=-1000\nseuil2=1000\nidx=3\n");
  // The posture part is stored first, as the Data row needs its key in VP.
  TAcqui samples;
  samples.Taille = 170;
  samples.Samples = Singles(std::vector<float>(8, 1.0f));
  TThreadTiming thread;
  const int32_t posturoKey = samples.AppendPosturoRecord(*db().posturo, thread);
  const int32_t key = StoreStatic(4);
  db().Update("Data", key, {{"VP", Value(posturoKey)}});

  TAcqui loaded;
  // One day after the first stage, so the date alone would allow the compensation.
  loaded.AcqDate = QDate(1899, 12, 30).daysTo(AgeingDate) + 1;
  ASSERT_EQ(Load(loaded, key), 1);
  EXPECT_TRUE(loaded.AgeingComp);
  EXPECT_EQ(loaded.VP, posturoKey);
  EXPECT_EQ(loaded.Samples, samples.Samples);
  EXPECT_EQ(db().Stored("Data", key, "I1").asInt(), 1);
  const platform::IniFile ini(SettingsFilePath());
  // The settings file starts with idx=3, so one load moves it to 4.
  EXPECT_EQ(ini.readInteger("Old", "idx", 0), 4) << "the load advances the ring";
  EXPECT_FALSE(ini.valueExists("Old", "4")) << "but writes no slot";
  EXPECT_FALSE(home_.exists("_kelmo.log")) << "nor the log";
}

TEST_P(AgeingAtLoad, AppendingACompensatedAcquisitionStoresTheRawImages) {
  FilterZpd = 30;
  TAcqui a;
  Prepare(a, *db().plates, 9, 0, 1);
  std::fill(a.Images.begin(), a.Images.end(), 0);
  a.Images[0] = 100;
  // Set by hand to stand for an acquisition already marked as compensated while its images are
  // still raw.
  a.AgeingComp = true;
  const int32_t key = a.AppendToDB(*db().data);
  // The raw 100 is in the table while memory holds the compensated image, so the blob is taken
  // before the root is applied. With one loaded sensor, 10 is also the largest value and becomes
  // 255.
  EXPECT_EQ(db().Stored("Data", key, "Data").asBytes()[0], 100);
  EXPECT_EQ(a.Images[0], 255) << "10, rescaled";
}

INSTANTIATE_TEST_SUITE_P(Engines, DataRecord, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         EngineCaseName);
// A derived fixture is a suite of its own, so its tests need their own list of engines; the one
// for DataRecord does not cover them.
INSTANTIATE_TEST_SUITE_P(Engines, AgeingAtLoad, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         EngineCaseName);

}  // namespace
}  // namespace vardbox
