// Harvel's tests: a program folder of its own, a database as an installation ships it
// on each engine (the PostgreSQL cases skipped when no server is configured), the
// scripted prompt service, and helpers that write the rows the cases need.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "maintenance/schema/test_database.h"
#include "maintenance/schema/tests/schema_test_fixture.h"  // ASSERT_OK
#include "maintenance/tf_data.h"
#include "platform/db/db.h"
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"

namespace harvel::testing {

using platform::db::Bytes;
using platform::db::Engine;
using platform::db::Value;

inline constexpr const char* kTestAlias = "VARDTEST";

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets every row of Version, so that the schema level is version x 100.
inline platform::db::Status setSchemaVersion(platform::db::Database& db, double version) {
  return db.execute("UPDATE \"Version\" SET \"Version\" = ?", {version});
}

// Appends a Data row; `zipped` may be null (an empty field). Returns its key.
inline int64_t addAcquisition(platform::db::Database& db, int images, int dimImage,
                              const Bytes& blob, const Value& zipped) {
  platform::db::Table t(db);
  if (!t.open("Data").ok() || !t.append().ok()) return -1;
  platform::db::Status written = t.setValues({{"TypeAcq", Value(int64_t{2})},
                                              {"NbImages", Value(int64_t{images})},
                                              {"Frequence", Value(int64_t{50})},
                                              {"DimImage", Value(int64_t{dimImage})},
                                              {"ID_Pla", Value(int64_t{1})},
                                              {"Data", Value(blob)}});
  if (written && t.fieldIndex("Zipped") >= 0) written = t.setValue("Zipped", zipped);
  if (!t.postOrCancel(written).ok()) return -1;
  return t.lastInsertId();
}

// Appends a row with the given values through a cursor of its own; its key, -1 when refused.
inline int64_t addRow(platform::db::Database& db, const char* table,
                      const std::map<std::string, Value>& values) {
  platform::db::Table t(db);
  if (!t.open(table).ok() || !t.append().ok()) return -1;
  platform::db::Status written;
  for (const auto& [field, value] : values) {
    if (written.ok()) written = t.field(field).setValue(value);
  }
  if (!t.postOrCancel(written).ok()) return -1;
  return t.lastInsertId();
}

// Images that compress as pressure images do: a smooth patch on an empty plate.
inline Bytes pressureImages(int images, int dimImage) {
  Bytes bytes(static_cast<size_t>(images) * dimImage, 0);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const size_t cell = i % dimImage;
    if (cell % 48 > 10 && cell % 48 < 30 && cell / 48 > 8 && cell / 48 < 40) {
      bytes[i] = static_cast<uint8_t>((cell * 7 + i / dimImage) % 200 + 20);
    }
  }
  return bytes;
}

class HarvelTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    platform::testing::useTestRuntimeFolder();
    platform::setResponderForTests(&prompts);
    ASSERT_TRUE(homeDir_.isValid());
    std::string why;
    if (GetParam() == Engine::Postgres && !schema::postgresConfigured(&why)) GTEST_SKIP() << why;
    database_ = schema::TestDatabase::create(GetParam(), true, &why);
    ASSERT_TRUE(database_) << why;
    // Harvel finds the database through a settings file that keeps the alias as written.
    ASSERT_TRUE(database_->writeAlias(kTestAlias, home()));
    writeFile(home() / "Vard.INI",
              std::string("[Main]\nCreateAlias=0\nNomAlias=") + kTestAlias + "\n");
  }
  void TearDown() override { platform::setResponderForTests(nullptr); }

  std::filesystem::path home() const { return homeDir_.path().toStdString(); }
  platform::db::Database& db() { return database_->db(); }

  // The data module on the test's database, created as at start.
  std::unique_ptr<TF_Data> openData() {
    auto data = std::make_unique<TF_Data>(home());
    EXPECT_TRUE(data->DataModuleCreate());
    return data;
  }

  bool wasTold(const std::string& text) const {
    for (const auto& request : prompts.asked()) {
      if (request.text == text) return true;
    }
    return false;
  }

  platform::ScriptedResponder prompts;

 private:
  QTemporaryDir homeDir_;
  std::unique_ptr<schema::TestDatabase> database_;
};

inline std::string engineTestName(const ::testing::TestParamInfo<Engine>& info) {
  return schema::engineName(info.param);
}

#define HARVEL_BOTH_ENGINES(suite)                                                         \
  INSTANTIATE_TEST_SUITE_P(                                                                \
      Engines, suite,                                                                      \
      ::testing::Values(::platform::db::Engine::Sqlite, ::platform::db::Engine::Postgres), \
      ::harvel::testing::engineTestName)

}  // namespace harvel::testing
