// Fresh databases for tests: an SQLite file in a temporary folder, or a schema of its
// own in the PostgreSQL test server named by VARD_PG_HOST, VARD_PG_PORT, VARD_PG_USER
// and VARD_PG_DATABASE. Each is removed when its TestDatabase goes.
//
// Building the schema and the shipped rows costs more than most tests do, so a run makes
// them once per engine (makeTestTemplates, run by the test run's set-up) and names the
// folder in VARD_TEST_TEMPLATES: a test then gets a copy, a file copy on SQLite and a
// database made from the template on PostgreSQL. Without that folder (a test program run
// by hand) each database is built as before.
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
  bool ownDatabase_ = false;  // a PostgreSQL database of its own, dropped at the end
};

// Environment variable naming the folder of the run's templates.
inline constexpr const char* kTestTemplatesVariable = "VARD_TEST_TEMPLATES";

// Makes the templates in `folder`: the SQLite file always, the PostgreSQL database when
// the test server is configured. Replaces what an earlier run left there.
bool makeTestTemplates(const std::filesystem::path& folder, std::string* whyNot);
// Drops the PostgreSQL template made for `folder` (the folder itself is the caller's).
void removeTestTemplates(const std::filesystem::path& folder);

// Whether the PostgreSQL test server is configured; else the reason.
bool postgresConfigured(std::string* whyNot = nullptr);
// "SQLite" / "PostgreSQL", for test names.
const char* engineName(platform::db::Engine engine);

}  // namespace schema
