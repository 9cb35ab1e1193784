/*
 * Makes databases for tests and the templates they are copied from. makeTestTemplates builds one
 * database per engine and leaves the PostgreSQL one's name in a text file; TestDatabase::create
 * looks for these, copies one when it can and otherwise builds the database itself. Making and
 * dropping on the server goes through one shared session behind a lock, while each test database
 * has a connection of its own. The templates must be complete before the first test starts.
 */
#include "maintenance/schema/test_database.h"

#include <unistd.h>

#include <QRandomGenerator>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>

#include "maintenance/schema/create_database.h"
#include "maintenance/schema/test_template_files.h"

namespace schema {

namespace {

using platform::db::Alias;
using platform::db::Engine;

// An unset variable and an empty one read the same, so callers test only for empty.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

namespace fs = std::filesystem;

// A schema or database name no other test of any process uses at the same time.
std::string freshSchemaName() {
  // The counter separates databases within a process and the process number those of different
  // processes. The random part helps where process numbers repeat, as on two machines sharing a
  // server.
  static std::atomic<int> counter{0};
  return "vard_t" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
         std::to_string(QRandomGenerator::global()->bounded(1000000));
}

platform::db::Status fileFailure(const std::string& what) {
  return platform::db::Status(platform::db::ErrorCode::Engine, what);
}

constexpr const char* kSqliteTemplateFolder = "sqlite";
constexpr const char* kPostgresTemplateFile = "postgres.txt";

Alias serverAlias() {
  Alias a;
  a.engine = Engine::Postgres;
  a.host = env("VARD_PG_HOST");
  a.port = std::atoi(env("VARD_PG_PORT").c_str());
  // atoi gives 0 for an unset or non-numeric port, which then becomes PostgreSQL's usual 5432.
  if (a.port <= 0) a.port = 5432;
  a.user = env("VARD_PG_USER");
  a.database = env("VARD_PG_DATABASE");
  return a;
}

// One session on the test server per process, for making and dropping the tests'
// schemas and databases: a connection costs more than what it is used for.
// Never destroyed, so that a test database that outlives main still drops its own.
platform::db::Database* serverSession(platform::db::Status* status) {
  static auto* session = new platform::db::Database();
  // The session is shared by all threads, so callers hold serverLock from here until they are done
  // with the pointer. A session that is not open is opened again at the next call.
  if (!session->isOpen()) {
    *status = session->open(serverAlias());
    if (!*status) return nullptr;
  }
  *status = {};
  return session;
}

// Never destroyed either, as a late TestDatabase destructor still locks it.
std::mutex& serverLock() {
  static auto* lock = new std::mutex();
  return *lock;
}

// Takes the lock for opening and running together. The mutex is not recursive, so this must not be
// called with serverLock held.
platform::db::Status onServer(const std::string& sql) {
  std::lock_guard<std::mutex> hold(serverLock());
  platform::db::Status s;
  platform::db::Database* server = serverSession(&s);
  return server ? server->execute(sql) : s;
}

// The copy of a template: file by file where the server can (version 15 on), which
// writes far less than copying through the log.
std::string copyStrategy() {
  std::lock_guard<std::mutex> hold(serverLock());
  platform::db::Status s;
  platform::db::Database* server = serverSession(&s);
  platform::db::ResultSet rs;
  // Version 15.0 reports 150000 and 14.11 reports 140011. Any failure on the way also ends in the
  // empty string, a plain copy that every version accepts.
  if (server && server->query("SELECT current_setting('server_version_num')::int", {}, &rs) &&
      !rs.rows.empty() && !rs.rows[0].empty() && rs.rows[0][0].asInt() >= 150000)
    return " STRATEGY FILE_COPY";
  return "";
}

std::string sameServerLine(const Alias& server) {
  return server.host + " " + std::to_string(server.port) + " " + server.database;
}

// The run's template folder, or empty when the tests were started without one.
fs::path templateFolder() {
  const std::string folder = env(kTestTemplatesVariable);
  return folder.empty() ? fs::path() : fs::path(folder);
}

// The template database the run made on this test server, or empty.
std::string postgresTemplateName(const fs::path& folder) {
  // A missing or short file, or one written for another server, gives an empty name, and the test
  // then builds its database itself.
  std::ifstream in(folder / kPostgresTemplateFile);
  std::string server, name;
  if (!std::getline(in, server) || !std::getline(in, name)) return {};
  return server == sameServerLine(serverAlias()) ? name : std::string();
}

// One template database per build folder, so that runs of several trees can share a
// server.
std::string postgresTemplateNameFor(const fs::path& folder) {
  std::ostringstream hex;
  // The mask keeps 32 bits, at most 8 hex digits, so the name has no more than 17 characters.
  hex << std::hex << (std::hash<std::string>{}(fs::absolute(folder).string()) & 0xffffffffu);
  return "vard_tpl_" + hex.str();
}

platform::db::Status makePostgresTemplate(const fs::path& folder) {
  const std::string name = postgresTemplateNameFor(folder);
  const std::string quoted = platform::db::Database::quote(name);
  // Two calls, because PostgreSQL refuses DROP DATABASE and CREATE DATABASE inside a transaction
  // block, and several statements sent as one string run as one.
  platform::db::Status s = onServer("DROP DATABASE IF EXISTS " + quoted + " WITH (FORCE)");
  if (s) s = onServer("CREATE DATABASE " + quoted);
  if (!s) return s;
  {
    Alias a = serverAlias();
    a.database = name;
    platform::db::Database db;
    s = db.open(a);
    if (s) s = createDatabase(db);
  }  // closed before anyone copies it: a template must have no session open
  if (!s) return s;
  // Written last, through a rename, so that a test never reads half a name.
  const fs::path part = folder / (std::string(kPostgresTemplateFile) + ".part");
  {
    // The inner block closes the file before it is renamed.
    std::ofstream out(part, std::ios::trunc);
    out << sameServerLine(serverAlias()) << "\n" << name << "\n";
    if (!out) return fileFailure("cannot write " + part.string());
  }
  std::error_code ec;
  fs::rename(part, folder / kPostgresTemplateFile, ec);
  if (ec) return fileFailure("cannot write " + part.string());
  return {};
}

platform::db::Status makeSqliteTemplate(const fs::path& folder) {
  const fs::path dir = folder / kSqliteTemplateFolder;
  std::error_code ec;
  // The old folder has to go first, since a directory cannot be renamed onto one that is not
  // empty. The new database grows under the .part name, so the final name appears only when it is
  // complete.
  fs::remove_all(dir, ec);
  const fs::path part = folder / (std::string(kSqliteTemplateFolder) + ".part");
  fs::remove_all(part, ec);
  fs::create_directories(part, ec);
  if (ec) return fileFailure("cannot make " + part.string());
  const platform::db::Status s = createSqliteDatabase(part / Alias::kSqliteFileName);
  if (!s) return s;
  fs::rename(part, dir, ec);
  if (ec) return fileFailure("cannot make " + dir.string());
  return {};
}

}  // namespace

bool makeTestTemplates(const fs::path& folder, std::string* whyNot) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The old name file goes before anything is built. If the PostgreSQL part is then skipped or
  // fails, tests find no name and do not copy a database left by an earlier run.
  fs::remove(folder / kPostgresTemplateFile, ec);
  platform::db::Status s = makeSqliteTemplate(folder);
  if (!s) {
    if (whyNot) *whyNot = std::string("SQLite: ") + s.message();
    return false;
  }
  if (!postgresConfigured()) return true;
  s = makePostgresTemplate(folder);
  if (!s) {
    if (whyNot) *whyNot = std::string("PostgreSQL: ") + s.message();
    return false;
  }
  return true;
}

void removeTestTemplates(const fs::path& folder) {
  // Without a name file for this server there is nothing to drop here, and no connection is
  // opened.
  if (postgresTemplateName(folder).empty()) return;
  (void)onServer("DROP DATABASE IF EXISTS " +
                 platform::db::Database::quote(postgresTemplateNameFor(folder)) + " WITH (FORCE)");
}

fs::path sqliteTemplateFile(const fs::path& folder) {
  return folder / kSqliteTemplateFolder / Alias::kSqliteFileName;
}

std::optional<Alias> postgresTemplateAlias(const fs::path& folder) {
  const std::string name = postgresTemplateName(folder);
  if (name.empty()) return std::nullopt;
  Alias a = serverAlias();
  a.database = name;
  return a;
}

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

// Takes one of four ways: a copied SQLite file, a new SQLite file, a database copied from the
// PostgreSQL template, or a new schema in the server's database. The two copies return from their
// own branch; the others go on to createDatabase when tables are wanted.
std::unique_ptr<TestDatabase> TestDatabase::create(Engine engine, bool withSchema,
                                                   std::string* whyNot) {
  std::unique_ptr<TestDatabase> t(new TestDatabase());
  if (!t->dir_.isValid()) {
    if (whyNot) *whyNot = "cannot make a temporary folder";
    return nullptr;
  }
  platform::db::Status s;
  // An empty database gains nothing from a template, so the folder is then left empty and the
  // building branches are taken.
  const fs::path templates = withSchema ? templateFolder() : fs::path();
  if (engine == Engine::Sqlite) {
    t->alias_.engine = Engine::Sqlite;
    t->alias_.dataFolder = t->folder();
    const fs::path copy = templates / kSqliteTemplateFolder / Alias::kSqliteFileName;
    std::error_code ec;
    // When the copy fails, for instance because the template is missing, control falls through and
    // the database is built in place. A copy that cannot be opened is reported instead.
    if (!templates.empty() && fs::copy_file(copy, t->alias_.sqliteFile(), ec)) {
      s = t->db_.openSqlite(t->alias_.sqliteFile(), false);
      if (!s && whyNot) *whyNot = std::string("SQLite template: ") + s.message();
      return s ? std::move(t) : nullptr;
    }
    s = t->db_.openSqlite(t->alias_.sqliteFile(), true);
  } else if (const std::string tpl = templates.empty() ? std::string()
                                                       : postgresTemplateName(templates);
             !tpl.empty() && postgresConfigured()) {
    // Asked once per process, and before onServer is called, because copyStrategy takes the same
    // lock.
    static const std::string strategy = copyStrategy();
    const std::string name = freshSchemaName();
    s = onServer("CREATE DATABASE " + platform::db::Database::quote(name) + " TEMPLATE " +
                 platform::db::Database::quote(tpl) + strategy);
    if (s) {
      // Set before the connection is tried, so that the destructor drops the new database even if
      // opening it fails.
      t->ownDatabase_ = true;
      t->alias_ = serverAlias();
      t->alias_.database = name;
      s = t->db_.open(t->alias_);
    }
    if (!s && whyNot) *whyNot = std::string("PostgreSQL template: ") + s.message();
    return s ? std::move(t) : nullptr;
  } else {
    if (!postgresConfigured(whyNot)) return nullptr;
    const std::string schemaName = freshSchemaName();
    s = onServer("CREATE SCHEMA " + platform::db::Database::quote(schemaName));
    if (s) {
      t->alias_ = serverAlias();
      // The destructor knows the schema to drop by this name, so it too is set before opening.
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
  // The test's own connection closes before the drop. On SQLite nothing more is needed, as the
  // file lies in the temporary folder that goes with dir_.
  db_.close();
  if (ownDatabase_) {
    // FORCE: a connection the library or the test left open must not keep it.
    (void)onServer("DROP DATABASE " + platform::db::Database::quote(alias_.database) +
                   " WITH (FORCE)");
  } else if (alias_.engine == Engine::Postgres && !alias_.schema.empty()) {
    (void)onServer("DROP SCHEMA " + platform::db::Database::quote(alias_.schema) + " CASCADE");
  }
}

bool TestDatabase::writeAlias(const std::string& name, const std::filesystem::path& home) const {
  // The name goes into a copy, so one database can be written under several names.
  Alias a = alias_;
  a.name = name;
  return platform::db::writeAlias(a, home);
}

std::filesystem::path TestDatabase::folder() const {
  return std::filesystem::path(dir_.path().toStdString());
}

}  // namespace schema
