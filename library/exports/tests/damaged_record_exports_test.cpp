// The exports that take a key refuse a damaged Data row with the load's code at every
// call without the library's cursor reading the row, whose blob may be far larger than
// its images; on both engines.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "acquisition/current_acquisition.h"
#include "acquisition/tests/acquisition_fixture.h"
#include "settings/data_module.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using namespace vardbox::testing;

class DamagedRecordExports : public OnEngines {
 protected:
  void SetUp() override {
    OnEngines::SetUp();
    if (IsSkipped() || HasFailure()) return;
    ASSERT_TRUE(db().database->writeAlias("VARDDAMAGED", home_.folder()));
    DataModule = std::make_unique<TfmMain>();
    DataModule->OpenDatabase("VARDDAMAGED");
    DataModule->OpenMainTables();
    DataModule->OpenPosturo();
    CurrentAcqui = std::make_unique<TAcqui>();
  }
  void TearDown() override {
    CurrentAcqui = std::make_unique<TAcqui>();
    DataModule.reset();
  }
  // A two-feet row of four images on the 48 x 48 plate: its key.
  int32_t StoreTwoFeet() {
    TAcqui a;
    Prepare(a, *db().plates, 9, 1, 4);
    return a.AppendToDB(*db().data);
  }
  int32_t LibraryCursorKey() { return DataModule->TAcq.field("ID_Acq").asInt(); }
};

TEST_P(DamagedRecordExports, ARowRefusedOnItsHeaderIsRefusedAtEveryCallWithoutBeingRead) {
  using Fields = std::vector<std::pair<const char*, Value>>;
  const struct {
    const char* name;
    Fields spoil;
    int32_t load;        // what VDLoadData answers
    bool countsRefused;  // VDSize and VDNbImg refuse the row too
  } cases[] = {
      {"a negative image count", {{"NbImages", Value(-1)}}, -3, true},
      {"no images", {{"NbImages", Value(0)}}, -3, true},
      {"an image size that is not the plate's", {{"DimImage", Value(2000)}}, -3, false},
      {"more images than the blob holds", {{"NbImages", Value(30000)}}, -4, false},
  };
  const int32_t sound = StoreTwoFeet();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t key = StoreTwoFeet();
    db().Update("Data", key, {{"Data", Value(TStream(1 << 20, 7))}});  // far beyond its images
    db().Update("Data", key, c.spoil);

    ASSERT_EQ(VDLoadData(sound, nullptr), 4);
    const int reads = CurrentAcqui->RowReadCount;
    ASSERT_EQ(LibraryCursorKey(), sound);
    for (int call = 1; call <= 2; ++call) {
      SCOPED_TRACE(call);
      EXPECT_EQ(VDLoadData(key, nullptr), c.load);
      EXPECT_EQ(VDGetDelaiImage(key), -1.0);
      EXPECT_EQ(CurrentAcqui->RowReadCount, reads) << "the row was not read";
      EXPECT_EQ(LibraryCursorKey(), sound) << "the library's cursor did not move to it";
    }
    if (c.countsRefused) {
      EXPECT_EQ(VDSize(key), -1);
      EXPECT_EQ(VDNbImg(key), -1);
      EXPECT_EQ(LibraryCursorKey(), sound) << "nor did the counting exports";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, DamagedRecordExports,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineCaseName);

}  // namespace
}  // namespace vardbox
