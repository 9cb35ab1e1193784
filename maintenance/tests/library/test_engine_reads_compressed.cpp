// What the compression writes, the measurement engine loads as it loaded the row before:
// the same images, the same sizes. (A test only: Harvel itself never links the library.)
#include "acquisition/acquisition.h"
#include "maintenance/tests/harvel_test_fixture.h"
#include "maintenance/tfm_compress.h"

namespace harvel::testing {
namespace {

constexpr int kCompressedModel = 14;  // a plate of 64 x 64 sensors
constexpr int kCompressedImages = 10;

class EngineReadsCompressedTest : public HarvelTest {
 protected:
  // The images as the engine loads them from the row `key`.
  std::vector<uint8_t> load(int32_t key) {
    platform::db::Table data(db()), plates(db()), posturo(db());
    EXPECT_TRUE(data.open("Data").ok() && plates.open("Plates").ok() &&
                posturo.open("Posturo").ok());
    vardbox::TAcqui acquisition;
    vardbox::TThreadTiming thread;
    EXPECT_EQ(acquisition.LoadFromDB(key, data, plates, posturo, thread), kCompressedImages);
    return acquisition.Images;
  }
};

TEST_P(EngineReadsCompressedTest, ACompressedRowLoadsAsBefore) {
  platform::db::Table data(db()), plates(db());
  ASSERT_OK(data.open("Data"));
  ASSERT_OK(plates.open("Plates"));
  vardbox::TAcqui recorded;
  recorded.Plate.LoadById(kCompressedModel, plates);
  recorded.TypeAcq = vardbox::TAcqType::Sequence;
  recorded.NbImages = kCompressedImages;
  recorded.DimImage = recorded.Plate.SensorCount;
  recorded.Frequence = 50;
  recorded.Images = pressureImages(kCompressedImages, recorded.DimImage);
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

// Raw rows of every layout the engine meets: the recorded images alone, with their
// maximum images, and with bytes beyond them (one, 64 KB). Each loads after the
// compression exactly as it loaded before; a row that would not is left raw and logged.
TEST_P(EngineReadsCompressedTest, EveryRowLoadsAfterTheCompressionAsBefore) {
  platform::db::Table data(db()), plates(db());
  ASSERT_OK(data.open("Data"));
  ASSERT_OK(plates.open("Plates"));
  struct Row {
    vardbox::TAcqType type;
    int maxImages;
    std::size_t beyond;
    int64_t key = 0;
  };
  std::vector<Row> rows;
  for (const auto& [type, maxImages] : {std::pair{vardbox::TAcqType::Static, 0},
                                        {vardbox::TAcqType::TwoFeet, 2},
                                        {vardbox::TAcqType::Sequence, 1}}) {
    if (maxImages > 0) rows.push_back({type, 0, 0});  // stored without its maximum images
    for (const std::size_t beyond : {std::size_t{0}, std::size_t{1}, std::size_t{65536}})
      rows.push_back({type, maxImages, beyond});
  }
  for (Row& row : rows) {
    vardbox::TAcqui recorded;
    recorded.Plate.LoadById(kCompressedModel, plates);
    recorded.TypeAcq = row.type;
    recorded.NbImages = kCompressedImages;
    recorded.DimImage = recorded.Plate.SensorCount;
    recorded.Frequence = 50;
    recorded.Images = pressureImages(kCompressedImages, recorded.DimImage);
    row.key = recorded.AppendToDB(data);
    ASSERT_GT(row.key, 0);
    Bytes blob = pressureImages(kCompressedImages + row.maxImages, recorded.DimImage);
    blob.resize(blob.size() + row.beyond, 0x5A);
    ASSERT_OK(db().execute("UPDATE \"Data\" SET \"Data\" = ?, \"Zipped\" = 0 WHERE \"ID_Acq\" = ?",
                           {Value(blob), Value(row.key)}));
  }
  struct Loaded {
    int32_t result;
    std::vector<uint8_t> images;
  };
  const auto loadAll = [&] {
    std::vector<Loaded> all;
    platform::db::Table d(db()), p(db()), posturo(db());
    EXPECT_TRUE(d.open("Data").ok() && p.open("Plates").ok() && posturo.open("Posturo").ok());
    for (const Row& row : rows) {
      vardbox::TAcqui acquisition;
      vardbox::TThreadTiming thread;
      const int32_t result =
          acquisition.LoadFromDB(static_cast<int32_t>(row.key), d, p, posturo, thread);
      all.push_back({result, acquisition.Images});
    }
    return all;
  };
  const std::vector<Loaded> before = loadAll();
  for (const Loaded& l : before) ASSERT_EQ(l.result, kCompressedImages) << "every raw row loads";

  const auto module = openData();
  TfmCompress window(*module);
  EXPECT_TRUE(window.KompressClick()) << window.failure();

  const std::vector<Loaded> after = loadAll();
  const std::string log = readFile(home() / TfmCompress::kLogName);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "type " << int(rows[i].type) << ", "
                                    << rows[i].maxImages << " maximum images, "
                                    << rows[i].beyond << " bytes beyond");
    EXPECT_EQ(after[i].result, before[i].result);
    EXPECT_EQ(after[i].images, before[i].images);
    const std::string line = "*" + std::to_string(rows[i].key) + "- " +
                             std::to_string(rows[i].beyond) + " octets au-delà des images";
    EXPECT_EQ(log.find(line) != std::string::npos, rows[i].beyond > 0) << log;
  }
}

HARVEL_BOTH_ENGINES(EngineReadsCompressedTest);

}  // namespace
}  // namespace harvel::testing
