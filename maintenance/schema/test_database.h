// Fresh databases for tests: an SQLite file in a temporary folder, or a schema of its
// own in the PostgreSQL test server named by VARD_PG_HOST, VARD_PG_PORT, VARD_PG_USER
// and VARD_PG_DATABASE. Each is removed when its TestDatabase goes.
#pragma once

#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/db/alias.h"
#include "platform/db/database.h"

namespace schema {

class TestDatabase {
 public:
  // `withSchema`: the tables and shipped rows of a new installation; else empty.
  // nullptr when the engine cannot be reached; `whyNot` then says why (for GTEST_SKIP).
  static std::unique_ptr<TestDatabase> create(platform::db::Engine engine, bool withSchema,
                                              std::string* whyNot);
  ~TestDatabase();

  platform::db::Database& db() { return db_; }
  // What a second connection (or the library, through aliases.ini) opens.
  const platform::db::Alias& alias() const { return alias_; }
  // Writes the alias under `name` into aliases.ini of `home`.
  bool writeAlias(const std::string& name, const std::filesystem::path& home) const;
  // A folder for the test's own files, removed with the database.
  std::filesystem::path folder() const;

 private:
  TestDatabase() = default;
  QTemporaryDir dir_;
  platform::db::Alias alias_;
  platform::db::Database db_;
};

// Whether the PostgreSQL test server is configured; else the reason.
bool postgresConfigured(std::string* whyNot = nullptr);
// "SQLite" / "PostgreSQL", for test names.
const char* engineName(platform::db::Engine engine);

}  // namespace schema
