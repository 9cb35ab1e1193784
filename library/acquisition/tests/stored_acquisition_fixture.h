// What the read-back, edit and foot-result export tests share: the library's data
// module on a fresh SQLite database, records stored from images built sensor by sensor,
// and the module state put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "settings/data_module.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/unit_table.h"
#include "acquisition/acquisition.h"
#include "settings/drawing_state.h"
#include "acquisition/tests/acquisition_fixture.h"
#include "maintenance/schema/test_database.h"
#include "platform/db/table.h"

namespace vardbox::testing {

using Bytes = std::vector<uint8_t>;

// Plate models of the shipped plate table.
constexpr int32_t kPlate48 = 9;   // 48 x 48 sensors of 7.62 mm
constexpr int32_t kPlate64 = 14;  // 64 x 64 sensors
constexpr int32_t kPlate13 = 13;  // 64 x 64, the plate whose sequences are flipped whole

// One sensor of a picture: line and column from 0.
struct Cell {
  int line;
  int column;
  uint8_t value;
};

// An image of side x side sensors holding `cells`.
inline Bytes Picture(const std::vector<Cell>& cells, int side = 48) {
  Bytes b(std::size_t(side) * side, 0);
  for (const Cell& c : cells) b[std::size_t(c.line) * side + c.column] = c.value;
  return b;
}

// A block of loaded sensors, lines [top, bottom] and columns [left, right].
inline std::vector<Cell> Block(int top, int bottom, int left, int right, uint8_t value) {
  std::vector<Cell> cells;
  for (int l = top; l <= bottom; ++l)
    for (int c = left; c <= right; ++c) cells.push_back({l, c, value});
  return cells;
}

// The images one after the other.
inline Bytes Join(const std::vector<Bytes>& images) {
  Bytes s;
  for (const Bytes& i : images) s.insert(s.end(), i.begin(), i.end());
  return s;
}

// `count` copies of one image.
inline Bytes Repeat(const Bytes& image, int count) {
  return Join(std::vector<Bytes>(count, image));
}

class StoredAcquisitions : public ::testing::Test {
 protected:
  StoredAcquisitions() : units_(Units), rect_(Drawing.DrawRect), window_(DrawWindow) {}
  ~StoredAcquisitions() override {
    DataModule.reset();
    Units = units_;
    Drawing.DrawRect = rect_;
    DrawWindow = window_;
  }

  void SetUp() override {
    std::string whyNot;
    database_ = schema::TestDatabase::create(platform::db::Engine::Sqlite, true, &whyNot);
    ASSERT_TRUE(database_) << whyNot;
    ASSERT_TRUE(database_->writeAlias("VARDREAD", home_.folder()));
    DataModule = std::make_unique<TfmMain>();
    DataModule->OpenDatabase("VARDREAD");
    DataModule->OpenMainTables();
    DataModule->OpenPosturo();
  }

  // A Data record of plate `model` holding `stream` (the recorded images, then the
  // maximum images when given): its key.
  int32_t Store(uint8_t type, uint16_t images, const Bytes& stream, int32_t model = kPlate48,
                int32_t frequency = 50, int32_t vp = 0) {
    TAcqui a;
    EXPECT_TRUE(a.Plate.LoadById(model, DataModule->TPla));
    a.TypeAcq = AcqTypeOf(type);
    a.NbImages = images;
    a.DimImage = a.Plate.SensorCount;
    a.Frequence = frequency;
    a.Poids = 70;
    a.VP = vp;
    a.Images = stream;
    const int32_t key = a.AppendToDB(DataModule->TAcq);
    EXPECT_GT(key, 0);
    return key;
  }

  // A posture record of `frames` frames of PairsPerFrame pairs of singles: its key.
  int32_t StorePosturo(const std::vector<float>& singles, int32_t frequency = 10) {
    TAcqui record;
    record.Samples = Singles(singles);
    record.Taille = 170;
    record.Pointure = 40;
    record.Situation = "0";
    const auto frames = static_cast<int32_t>(singles.size() / (2 * PairsPerFrame));
    const int32_t key =
        record.AppendPosturoRecord(DataModule->TPosturo, {frequency, 1000 * frames / frequency});
    EXPECT_GT(key, 0);
    return key;
  }

  // Whether the table holds a row with the key, read through a cursor of its own.
  bool Exists(const char* table, int32_t key) {
    platform::db::Table t(database_->db());
    EXPECT_TRUE(t.open(table).ok());
    return t.findKey({platform::db::Value(key)});
  }
  Bytes StoredImages(int32_t key) {
    platform::db::Table t(database_->db());
    EXPECT_TRUE(t.open(kDataTable).ok());
    EXPECT_TRUE(t.findKey({platform::db::Value(key)}));
    return t.value("Data").asBytes();
  }

  // Image n (from 0) of the current acquisition.
  Bytes Current(int n) const {
    const auto i = CurrentAcqui->Image(n);
    return Bytes(i.begin(), i.end());
  }

  TAcqui& Acqui() { return *CurrentAcqui; }

  LibraryHome home_;
  EngineState state_;
  std::unique_ptr<schema::TestDatabase> database_;

 private:
  TUnitTable units_;
  TRect rect_;
  VDWindow window_;
};

}  // namespace vardbox::testing
