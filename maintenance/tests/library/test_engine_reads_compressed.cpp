// What the compression writes, the measurement engine loads as it loaded the row before:
// the same images, the same sizes. (A test only: Harvel itself never links the library.)
#include "acquisition/acquisition.h"
#include "maintenance/tests/harvel_test_fixture.h"
#include "maintenance/tfm_compress.h"

namespace harvel::testing {
namespace {

constexpr int kModel = 14;  // a plate of 64 x 64 sensors
constexpr int kImages = 10;

class EngineReadsCompressedTest : public HarvelTest {
 protected:
  // The images as the engine loads them from the row `key`.
  std::vector<uint8_t> load(int32_t key) {
    platform::db::Table data(db()), plates(db()), posturo(db());
    EXPECT_TRUE(data.open("Data").ok() && plates.open("Plates").ok() &&
                posturo.open("Posturo").ok());
    vardbox::TAcqui acquisition;
    vardbox::TThreadTiming thread;
    EXPECT_EQ(acquisition.LoadFromDB(key, data, plates, posturo, thread), kImages);
    return acquisition.Images;
  }
};

TEST_P(EngineReadsCompressedTest, ACompressedRowLoadsAsBefore) {
  platform::db::Table data(db()), plates(db());
  ASSERT_OK(data.open("Data"));
  ASSERT_OK(plates.open("Plates"));
  vardbox::TAcqui recorded;
  recorded.Plate.LoadById(kModel, plates);
  recorded.TypeAcq = vardbox::TAcqType::Sequence;
  recorded.NbImages = kImages;
  recorded.DimImage = recorded.Plate.SensorCount;
  recorded.Frequence = 50;
  recorded.Images = pressureImages(kImages, recorded.DimImage);
  // Below the engine's own compression size, so stored as it is.
  const int32_t key = recorded.AppendToDB(data);
  ASSERT_GT(key, 0);
  ASSERT_TRUE(data.findKey({Value(int64_t{key})}));
  ASSERT_EQ(data.field("Data").asBytes(), recorded.Images);
  const std::vector<uint8_t> before = load(key);

  const auto module = openData();
  TfmCompress window(*module);
  window.KompressClick();

  ASSERT_OK(data.refresh());
  ASSERT_TRUE(data.findKey({Value(int64_t{key})}));
  EXPECT_EQ(data.field("Zipped").asInt(), 1);
  EXPECT_LT(data.field("Data").asBytes().size(), recorded.Images.size());
  const std::vector<uint8_t> after = load(key);
  EXPECT_EQ(after, before);
  EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + recorded.Images.size()),
            recorded.Images);
}

HARVEL_BOTH_ENGINES(EngineReadsCompressedTest);

}  // namespace
}  // namespace harvel::testing
