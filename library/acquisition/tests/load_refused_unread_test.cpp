// A Data row the load refuses on its header or its blob's length alone is refused
// without the cursor reading it (a damaged row's blob may be far larger than its
// images); a sound row loads as the cursor's load reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/stored_header.h"
#include "acquisition/tests/acquisition_fixture.h"
#include "numeric/zlib_stream.h"

namespace vardbox {
namespace {

using namespace vardbox::testing;

// Far larger than the four images of the rows below (4 x 2304 bytes and two maximum images).
const TStream kFarLarger(1 << 20, 7);

class LoadRefusedUnread : public OnEngines {
 protected:
  // The load through the cursor alone, as every load read the row before.
  int32_t CursorLoad(TAcqui& into, int32_t key) {
    TThreadTiming thread;
    return into.LoadFromDB(key, *db().data, *db().plates, *db().posturo, thread);
  }
  // The load that looks at the header first.
  int32_t Load(TAcqui& into, int32_t key) {
    TThreadTiming thread;
    return into.LoadFromDB(key, db().database->db(), *db().data, *db().plates, *db().posturo,
                           thread);
  }
  // A two-feet row of four images on the 48 x 48 plate: its key.
  int32_t StoreTwoFeet() {
    TAcqui a;
    Prepare(a, *db().plates, 9, 1, 4);
    return a.AppendToDB(*db().data);
  }
};

TEST_P(LoadRefusedUnread, ADamagedRowIsRefusedWithItsCodeAndItsBlobLeftUnread) {
  // Written past the database layer, as a damaged file or another program leaves them.
  const struct {
    const char* name;
    const char* assignment;
    int32_t code;
    bool sqliteOnly;  // a PostgreSQL short integer cannot hold the value
  } cases[] = {
      {"no images", "\"NbImages\" = 0", kLoadDamaged, false},
      {"a negative image count and size", "\"NbImages\" = -1, \"DimImage\" = -1", kLoadDamaged,
       false},
      {"an image count beyond what a record holds", "\"NbImages\" = 70000", kLoadDamaged, true},
      {"an image size that is not the plate's", "\"DimImage\" = 2000", kLoadDamaged, false},
      {"a plate model that is not in the Plates table", "\"ID_Pla\" = 15", kLoadNoPlate, false},
      {"more images than the blob holds", "\"NbImages\" = 30000", kLoadEmpty, false},
      {"no blob", "\"Data\" = NULL", kLoadEmpty, false},
  };
  const int32_t sound = StoreTwoFeet();
  for (const auto& c : cases) {
    if (c.sqliteOnly && GetParam() != Engine::Sqlite) continue;
    SCOPED_TRACE(c.name);
    const int32_t key = StoreTwoFeet();
    db().Update("Data", key, {{"Data", Value(kFarLarger)}});
    ASSERT_TRUE(
        db().database->db()
            .execute(std::string("UPDATE \"Data\" SET ") + c.assignment + " WHERE \"ID_Acq\" = ?",
                     {Value(key)})
            .ok());
    // What the load answered before, the blob read with the row.
    TAcqui before;
    ASSERT_EQ(CursorLoad(before, sound), 4);
    ASSERT_EQ(CursorLoad(before, key), c.code);

    TAcqui loaded;
    ASSERT_EQ(Load(loaded, sound), 4);
    for (int attempt = 1; attempt <= 2; ++attempt) {
      SCOPED_TRACE(attempt);
      EXPECT_EQ(Load(loaded, key), c.code);
      EXPECT_FALSE(loaded.Loaded);
      EXPECT_EQ(loaded.IdAcq, -1);
      EXPECT_EQ(loaded.RowReadCount, 1) << "only the sound row was read";
      EXPECT_EQ(db().data->field("ID_Acq").asInt(), sound) << "the cursor did not move";
    }
    // The header is taken as the load took it.
    EXPECT_EQ(CodeOf(loaded.TypeAcq), CodeOf(before.TypeAcq));
    EXPECT_EQ(loaded.NbImages, before.NbImages);
    EXPECT_EQ(loaded.DimImage, before.DimImage);
    EXPECT_EQ(CodeOf(loaded.Plate.Model), CodeOf(before.Plate.Model));
    EXPECT_EQ(loaded.Plate.SensorCount, before.Plate.SensorCount);
  }
}

TEST_P(LoadRefusedUnread, ASoundRowLoadsAsTheCursorsLoadReadsIt) {
  const struct {
    const char* name;
    int zipped;
    std::size_t imagesKept;  // bytes of the stored images kept, 0: all
    std::size_t extra;       // bytes added after them
  } cases[] = {
      {"raw, with its maximum images", 0, 0, 0},
      {"raw, without its maximum images", 0, 4 * 2304, 0},
      {"raw, with 64 KB after its maximum images", 0, 0, 64 * 1024},
      {"compressed", 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAcqui a;
    Prepare(a, *db().plates, 9, 1, 4);
    const int32_t key = a.AppendToDB(*db().data);
    TStream stored = a.Images;
    if (c.imagesKept) stored.resize(c.imagesKept);
    stored.insert(stored.end(), c.extra, 9);
    db().Update(
        "Data", key,
        {{"Data", Value(c.zipped ? ZlibCompress(stored) : stored)}, {"zipped", Value(c.zipped)}});

    TAcqui before, loaded;
    ASSERT_EQ(CursorLoad(before, key), 4);
    EXPECT_EQ(Load(loaded, key), 4);
    EXPECT_TRUE(loaded.Loaded);
    EXPECT_EQ(loaded.IdAcq, key);
    EXPECT_EQ(loaded.Images, before.Images);
    EXPECT_EQ(loaded.Results.size(), before.Results.size());
    EXPECT_EQ(loaded.RowReadCount, 1);
    EXPECT_EQ(db().data->field("ID_Acq").asInt(), key) << "the cursor stands on the row";
  }
  TAcqui none;
  EXPECT_EQ(Load(none, 99999), kLoadNoRecord);
}

TEST_P(LoadRefusedUnread, TheHeaderQueryTellsTheBlobsLength) {
  const int32_t key = StoreTwoFeet();
  db().Update("Data", key, {{"Data", Value(kFarLarger)}, {"Poids", Value(81.5)}});
  const auto header = ReadStoredHeader(db().database->db(), *db().data, key);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->BlobLength, 1 << 20);
  EXPECT_EQ(header->NbImages, 4);
  EXPECT_EQ(header->DimImage, 2304);
  EXPECT_EQ(header->TypeAcq, 1);
  EXPECT_EQ(header->IdPla, 9);
  EXPECT_EQ(header->Frequence, 50);
  EXPECT_DOUBLE_EQ(header->Poids, 81.5);
  EXPECT_FALSE(header->Zipped);
  EXPECT_FALSE(ReadStoredHeader(db().database->db(), *db().data, key + 100));
}

INSTANTIATE_TEST_SUITE_P(Engines, LoadRefusedUnread,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineCaseName);

}  // namespace
}  // namespace vardbox
