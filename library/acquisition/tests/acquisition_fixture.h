// What the acquisition tests share: a database with the schema (SQLite or the
// PostgreSQL test server) with the Data, Posturo and Plates tables open, the
// workstation's step store, and the module state they change, restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/tests/library_home.h"
#include "acquisition/acquisition.h"
#include "acquisition/walkway_acquisition.h"
#include "maintenance/schema/scratch_tables.h"
#include "maintenance/schema/test_database.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

namespace vardbox::testing {

using platform::db::Engine;
using platform::db::Table;
using platform::db::Value;

// The settings the acquisition reads, set for the test (each test starts from the
// settings at load), and the module state it reads, saved and put back.
class EngineState {
 public:
  EngineState()
      : postureMode_(PostureMode),
        posturePlate_(PosturePlatePresent),
        pairs_(PairsPerFrame),
        offset_(PostureSampleOffset) {
    SensorThreshold = 0;
    AgeingEnabled = false;
    AgeingOff = false;
    SaveSensor = false;
    PostureMode = false;
    PosturePlatePresent = false;
    PairsPerFrame = 4;
    PostureSampleOffset = 6;
  }
  ~EngineState() {
    PostureMode = postureMode_;
    PosturePlatePresent = posturePlate_;
    PairsPerFrame = pairs_;
    PostureSampleOffset = offset_;
    CurrentWalk.reset();  // a walkway record's load makes one
  }

 private:
  bool postureMode_, posturePlate_;
  uint8_t pairs_, offset_;
};

// A database of the given engine with the main tables open. `database` is null
// when the engine cannot be reached (whyNot says why).
class AcquisitionDb {
 public:
  explicit AcquisitionDb(Engine engine) {
    database = schema::TestDatabase::create(engine, true, &whyNot);
    if (!database) return;
    data = std::make_unique<Table>(database->db());
    posturo = std::make_unique<Table>(database->db());
    plates = std::make_unique<Table>(database->db());
    EXPECT_TRUE(data->open("Data").ok());
    EXPECT_TRUE(posturo->open("Posturo").ok());
    EXPECT_TRUE(plates->open("Plates").ok());
  }

  // The step store in a local SQLite file, as the workstation keeps it.
  Table& StepStore() {
    if (!tmpStep) {
      const auto file = database->folder() / "TmpStep.sqlite";
      EXPECT_TRUE(schema::createTmpStep(file).ok());
      EXPECT_TRUE(stepDb.openSqlite(file).ok());
      tmpStep = std::make_unique<Table>(stepDb);
      EXPECT_TRUE(tmpStep->open(schema::kTmpStepTable).ok());
    }
    return *tmpStep;
  }

  // One field of a stored row, read through a cursor of its own.
  Value Stored(const char* table, int32_t key, const char* field) {
    Table t(database->db());
    EXPECT_TRUE(t.open(table).ok());
    EXPECT_TRUE(t.findKey({Value(key)})) << table << " " << key;
    return t.value(field);
  }
  // Sets fields of a stored row.
  void Update(const char* table, int32_t key, const std::vector<std::pair<const char*, Value>>& v) {
    Table t(database->db());
    ASSERT_TRUE(t.open(table).ok());
    ASSERT_TRUE(t.findKey({Value(key)}));
    ASSERT_TRUE(t.edit().ok());
    for (const auto& [field, value] : v) ASSERT_TRUE(t.setValue(field, value).ok()) << field;
    ASSERT_TRUE(t.post().ok());
  }

  std::string whyNot;
  std::unique_ptr<schema::TestDatabase> database;
  std::unique_ptr<Table> data, posturo, plates, tmpStep;
  platform::db::Database stepDb;
};

// A parameterised suite over both engines; a missing server skips the case.
class OnEngines : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    db_ = std::make_unique<AcquisitionDb>(GetParam());
    if (!db_->database) {
      if (GetParam() == Engine::Sqlite) FAIL() << db_->whyNot;
      GTEST_SKIP() << db_->whyNot;
    }
  }
  AcquisitionDb& db() { return *db_; }

  LibraryHome home_;
  EngineState state_;
  std::unique_ptr<AcquisitionDb> db_;
};

inline std::string EngineCaseName(const ::testing::TestParamInfo<Engine>& info) {
  return schema::engineName(info.param);
}

// `count` images of `size` bytes whose content depends on the image and the sensor
// and leaves room for zeros, as footprints do.
inline TStream ImageStream(std::size_t count, std::size_t size) {
  TStream s(count * size);
  for (std::size_t k = 0; k < count; ++k)
    for (std::size_t i = 0; i < size; ++i)
      s[k * size + i] = static_cast<uint8_t>((i % 7 < 3) ? 0 : (i * 31 + k * 17) % 251 + 1);
  return s;
}

// An acquisition of `model`'s description with `images` recorded images and room for
// the maximum images of its type.
inline void Prepare(TAcqui& a, Table& plates, int32_t model, uint8_t type, uint16_t images) {
  ASSERT_TRUE(a.Plate.LoadById(model, plates)) << model;
  a.TypeAcq = AcqTypeOf(type);
  a.NbImages = images;
  a.DimImage = a.Plate.SensorCount;
  a.Frequence = 50;
  a.Poids = 72.5;
  a.Images = ImageStream(std::size_t{images} + a.MaxImageCount(), a.DimImage);
}

// Singles as the bytes of a sample stream.
inline TStream Singles(const std::vector<float>& v) {
  TStream s(v.size() * sizeof(float));
  std::memcpy(s.data(), v.data(), s.size());
  return s;
}
inline std::vector<float> AsSingles(const TStream& s) {
  std::vector<float> v(s.size() / sizeof(float));
  std::memcpy(v.data(), s.data(), v.size() * sizeof(float));
  return v;
}

}  // namespace vardbox::testing
