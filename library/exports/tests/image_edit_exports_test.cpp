// The edit exports on the loaded acquisition: moves and their refusals, quarter
// turns, the flips of a model-13 sequence, centrings, the raw images of a compensated
// record, and the rewrite of the record.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "settings/dictionary.h"
#include "acquisition/tests/stored_acquisition_fixture.h"
#include "numeric/zlib_stream.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using namespace vardbox::testing;

constexpr uint8_t kLoaded = 100;

// Fixture for edits of the loaded acquisition. SetUp runs the base first, so the 10 put in
// FilterZpd afterwards is the value the tests run with.
class EditExports : public StoredAcquisitions {
 protected:
  void SetUp() override {
    StoredAcquisitions::SetUp();
    FilterZpd = 10;
  }
  // Sets fields of a stored Data row.
  void Update(int32_t key, const std::vector<std::pair<const char*, platform::db::Value>>& v) {
    // The row is edited through a local table, apart from the library's own Data cursor. An ASSERT
    // that fails in this helper leaves only the helper; the calling test goes on.
    platform::db::Table t(database_->db());
    ASSERT_TRUE(t.open(kDataTable).ok());
    ASSERT_TRUE(t.findKey({platform::db::Value(key)}));
    ASSERT_TRUE(t.edit().ok());
    for (const auto& [field, value] : v) ASSERT_TRUE(t.setValue(field, value).ok()) << field;
    ASSERT_TRUE(t.post().ok());
  }
};

TEST_F(EditExports, WithNothingLoadedEveryEditIsRefused) {
  EXPECT_EQ(VDMove(0, 1), -1);
  EXPECT_EQ(VDRotateLeft(0), -1);
  EXPECT_EQ(VDRotateRight(0), -1);
  // No load precedes this call: VDCenter takes a key and loads the record itself, so the refusal
  // here concerns key 77, for which this test stores nothing.
  EXPECT_EQ(VDCenter(77, 0), -1);
  EXPECT_EQ(VDSaveModif(), -1);
}

TEST_F(EditExports, AMoveTowardsALoadedBorderIsNotMadeAndStillAnswers1) {
  // Directions 0 and 2 change the column by -1 and +1, directions 1 and 3 the line by -1 and +1. A
  // foot on columns 44 to 47 cannot take direction 2, while direction 0 brings its first sensor
  // from column 44 to 43.
  const struct {
    const char* name;
    uint8_t direction;
    std::vector<Cell> foot;  // touches the border of the direction
    uint8_t opposite;
    int line, column;  // where the foot's first sensor lands after the opposite move
  } cases[] = {
      {"towards column 0", 0, Block(10, 12, 0, 3, kLoaded), 2, 10, 1},
      {"towards line 0", 1, Block(0, 3, 10, 12, kLoaded), 3, 1, 10},
      {"towards the last column", 2, Block(10, 12, 44, 47, kLoaded), 0, 10, 43},
      {"towards the last line", 3, Block(44, 47, 10, 12, kLoaded), 1, 43, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t key = Store(0, 1, Picture(c.foot));
    ASSERT_EQ(VDLoadData(key, nullptr), 1);
    // The answer is 1 even when nothing moved, so only the comparison of the pictures tells a
    // blocked move from one that was made.
    EXPECT_EQ(VDMove(0, c.direction), 1);
    EXPECT_EQ(Current(0), Picture(c.foot));
    EXPECT_EQ(VDMove(0, c.opposite), 1);
    EXPECT_EQ(Current(0)[c.line * 48 + c.column], kLoaded);
    EXPECT_EQ(StoredImages(key), Picture(c.foot)) << "in memory only";
  }
}

TEST_F(EditExports, AnAnticlockwiseThenAClockwiseTurnGiveTheFootBack) {
  std::vector<Bytes> images;
  // Four images with the maximum images behind them. The blocks differ in size, and the first, 16
  // lines by 7 columns, cannot look the same after a quarter turn.
  for (int k = 0; k < 6; ++k) images.push_back(Picture(Block(5 + k, 20, 3, 9 + k, kLoaded)));
  const int32_t key = Store(1, 4, Join(images));
  ASSERT_EQ(VDLoadData(key, nullptr), 4);
  Acqui().BuildMaxImages();  // the stored maximum images were not built from the images
  // The snapshot covers the maximum images too, so it is taken once they agree with the images
  // they are built from.
  const Bytes before = Acqui().Images;
  ASSERT_EQ(VDRotateLeft(1), 1);
  EXPECT_NE(Current(0), images[0]);
  EXPECT_EQ(Current(2), images[2]) << "the right foot stays";
  ASSERT_EQ(VDRotateRight(1), 1);
  EXPECT_EQ(Acqui().Images, before);
}

TEST_F(EditExports, ATurnOnAGridThatIsNotSquareIsRefused) {
  const int32_t key = Store(0, 1, Picture(Block(5, 9, 5, 9, kLoaded)));
  ASSERT_EQ(VDLoadData(key, nullptr), 1);
  // A quarter turn exchanges lines and columns, so the grid needs as many of one as of the other.
  // The count is changed after the load, which itself still sees the stored plate.
  Acqui().Plate.NbCapY = 40;
  const Bytes before = Acqui().Images;
  EXPECT_EQ(VDRotateLeft(0), -1);
  EXPECT_EQ(VDRotateRight(0), -1);
  EXPECT_EQ(Acqui().Images, before);
}

TEST_F(EditExports, AModel13SequenceIsTurnedWholeOrMirroredInLanguage7) {
  Bytes image(4096, 0);
  image[2 * 64 + 5] = kLoaded;  // line 2, column 5
  const int32_t key = Store(2, 1, Repeat(image, 2), kPlate13);
  ASSERT_EQ(VDLoadData(key, nullptr), 1);
  VDTranslate(12);  // French: dictionary index 3
  ASSERT_EQ(VDRotateLeft(0), 1);
  EXPECT_EQ(Current(0)[61 * 64 + 58], kLoaded) << "half turn";
  EXPECT_EQ(Current(1)[61 * 64 + 58], kLoaded) << "maximum image";

  VDTranslate(17);
  ASSERT_EQ(DictionaryIndex(), 7);
  ASSERT_EQ(VDRotateRight(0), 1);
  EXPECT_EQ(Current(0)[61 * 64 + 5], kLoaded) << "mirrored";
  // The chosen language outlives the test, so it is moved off 17 before another test runs.
  VDTranslate(9);
}

TEST_F(EditExports, CentringThenSavingStoresTheCentredImages) {
  const Bytes foot = Picture(Block(10, 29, 30, 37, kLoaded));
  const int32_t key = Store(2, 2, Repeat(foot, 3));
  EXPECT_EQ(VDCenter(key, 0), 1);
  EXPECT_EQ(Acqui().IdAcq, key);
  EXPECT_EQ(Acqui().ShiftY, 4);
  EXPECT_EQ(Acqui().ShiftX, -10) << "e = (47 + 30 - 37) div 2 = 20";
  const Bytes centred = Picture(Block(14, 33, 20, 27, kLoaded));
  EXPECT_EQ(Current(0), centred);
  EXPECT_EQ(Current(2), centred) << "maximum image";
  EXPECT_EQ(StoredImages(key), Repeat(foot, 3)) << "not stored yet";

  EXPECT_EQ(VDSaveModif(), 1);
  EXPECT_EQ(StoredImages(key), Repeat(centred, 3));
}

TEST_F(EditExports, ACoupledRecordIsCentredVerticallyOnly) {
  const int32_t posture = StorePosturo(std::vector<float>(2 * 8, 0.0f));
  const Bytes foot = Picture(Block(10, 29, 30, 37, kLoaded));
  // The posture record is stored first because its key goes into this one. The same foot in a type
  // 2 record shifts by -10 columns; here columns 30 to 37 stay.
  const int32_t key = Store(4, 2, Repeat(foot, 3), kPlate48, 10, posture);
  EXPECT_EQ(VDCenter(key, 0), 1);
  EXPECT_EQ(Acqui().ShiftY, 4);
  EXPECT_EQ(Acqui().ShiftX, 0);
  EXPECT_EQ(Current(0), Picture(Block(14, 33, 30, 37, kLoaded)));
}

TEST_F(EditExports, AnEditOfACompensatedRecordWorksOnItsRawImages) {
  // The values have whole square roots: 10 is scaled to 255, and 8 then gives 8 * 255 / 10 = 204.
  const Bytes raw = Picture({{10, 10, 100}, {11, 10, 64}});
  const int32_t key = Store(0, 1, raw);
  const int32_t other = Store(0, 1, Picture({}));
  Update(key, {{"I1", platform::db::Value(1)}});  // the record is compensated at each load
  ASSERT_EQ(VDLoadData(key, nullptr), 1);
  ASSERT_TRUE(Acqui().AgeingComp);
  EXPECT_EQ(Current(0), Picture({{10, 10, 255}, {11, 10, 204}})) << "square roots, rescaled";

  EXPECT_EQ(VDSize(other), 2304);  // the Data cursor now stands on another record
  // The edit has to find the loaded record's row again. Raw images taken from wherever the cursor
  // stands would be the other record's empty picture, and the comparison below would fail.
  EXPECT_EQ(VDMove(0, 3), 1);
  const Bytes moved = Picture({{11, 10, 100}, {12, 10, 64}});
  EXPECT_EQ(Current(0), moved) << "the raw images, moved";

  // The raw values are stored, not the 255 and 204 held in memory after a load; otherwise the next
  // load would compensate images that were compensated already.
  EXPECT_EQ(VDSaveModif(), 1);
  EXPECT_EQ(StoredImages(key), moved);
  EXPECT_EQ(Current(0), Picture({{11, 10, 255}, {12, 10, 204}})) << "compensated again";
}

TEST_F(EditExports, ACompensatedRecordWithoutRawImagesIsLeftAsItIs) {
  const struct {
    const char* name;
    Bytes blob;
    int32_t zipped;
    int32_t move, rotate;
  } cases[] = {
      {"an empty blob", {}, 0, -1, -2},
      {"a zipped blob that inflates to nothing", ZlibCompress(Bytes{}), 1, -1, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t key = Store(0, 1, Picture({{10, 10, 100}}));
    Update(key, {{"I1", platform::db::Value(1)}});
    ASSERT_EQ(VDLoadData(key, nullptr), 1);
    // The load above had a good blob. Replacing it afterwards makes the edit's own reading of the
    // raw images fail while the acquisition stays loaded.
    Update(key, {{"Data", platform::db::Value(c.blob)}, {"zipped", platform::db::Value(c.zipped)}});
    const Bytes before = Acqui().Images;
    EXPECT_EQ(VDMove(0, 3), c.move);
    // VDMove answers -1 for both failures, while the turn and the centring tell an empty blob (-2)
    // from one that inflates to nothing (-3).
    EXPECT_EQ(VDRotateLeft(0), c.rotate);
    EXPECT_EQ(VDCenter(key, 0), c.rotate);
    EXPECT_EQ(Acqui().Images, before);
  }
}

TEST_F(EditExports, SavingARecordThatIsGoneFails) {
  const int32_t key = Store(0, 1, Picture({}));
  ASSERT_EQ(VDLoadData(key, nullptr), 1);
  ASSERT_EQ(VDDelete(key), 1);
  // The delete took away the row that the save would rewrite, and the answer is the same -1 as
  // with nothing loaded.
  EXPECT_EQ(VDSaveModif(), -1);
}

}  // namespace
}  // namespace vardbox
