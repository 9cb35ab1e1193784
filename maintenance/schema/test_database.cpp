#include "maintenance/schema/test_database.h"

#include <unistd.h>

#include <QRandomGenerator>
#include <atomic>
#include <cstdlib>

#include "maintenance/schema/create_database.h"

namespace schema {

namespace {

using platform::db::Alias;
using platform::db::Engine;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// A schema name no other test of any process uses at the same time.
std::string freshSchemaName() {
  static std::atomic<int> counter{0};
  return "vard_t" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
         std::to_string(QRandomGenerator::global()->bounded(1000000));
}

Alias serverAlias() {
  Alias a;
  a.engine = Engine::Postgres;
  a.host = env("VARD_PG_HOST");
  a.port = std::atoi(env("VARD_PG_PORT").c_str());
  if (a.port <= 0) a.port = 5432;
  a.user = env("VARD_PG_USER");
  a.database = env("VARD_PG_DATABASE");
  return a;
}

}  // namespace

bool postgresConfigured(std::string* whyNot) {
  if (!env("VARD_PG_HOST").empty() && !env("VARD_PG_DATABASE").empty()) return true;
  if (whyNot)
    *whyNot =
        "no PostgreSQL test server: VARD_PG_HOST and VARD_PG_DATABASE are not set "
        "(scripts/test starts one; or eval \"$(scripts/pg-cluster start DIR)\")";
  return false;
}

const char* engineName(Engine engine) {
  return engine == Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

std::unique_ptr<TestDatabase> TestDatabase::create(Engine engine, bool withSchema,
                                                   std::string* whyNot) {
  std::unique_ptr<TestDatabase> t(new TestDatabase());
  if (!t->dir_.isValid()) {
    if (whyNot) *whyNot = "cannot make a temporary folder";
    return nullptr;
  }
  platform::db::Status s;
  if (engine == Engine::Sqlite) {
    t->alias_.engine = Engine::Sqlite;
    t->alias_.dataFolder = t->folder();
    s = t->db_.openSqlite(t->alias_.sqliteFile(), true);
  } else {
    if (!postgresConfigured(whyNot)) return nullptr;
    platform::db::Database admin;
    s = admin.open(serverAlias());
    const std::string schemaName = freshSchemaName();
    if (s) s = admin.execute("CREATE SCHEMA " + platform::db::Database::quote(schemaName));
    if (s) {
      t->alias_ = serverAlias();
      t->alias_.schema = schemaName;
      s = t->db_.open(t->alias_);
    }
  }
  if (s && withSchema) s = createDatabase(t->db_);
  if (!s) {
    if (whyNot) *whyNot = std::string(engineName(engine)) + ": " + s.message();
    return nullptr;
  }
  return t;
}

TestDatabase::~TestDatabase() {
  db_.close();
  if (alias_.engine == Engine::Postgres && !alias_.schema.empty()) {
    platform::db::Database admin;
    if (admin.open(serverAlias()))
      (void)admin.execute("DROP SCHEMA " + platform::db::Database::quote(alias_.schema) +
                          " CASCADE");
  }
}

bool TestDatabase::writeAlias(const std::string& name, const std::filesystem::path& home) const {
  Alias a = alias_;
  a.name = name;
  return platform::db::writeAlias(a, home);
}

std::filesystem::path TestDatabase::folder() const {
  return std::filesystem::path(dir_.path().toStdString());
}

}  // namespace schema
