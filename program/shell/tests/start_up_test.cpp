// The program body with real vard99 processes: the database check at start, the first
// start on an empty home, the single-instance rule and the sibling programs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <memory>

#include "maintenance/schema/create_database.h"
#include "maintenance/schema/test_database.h"
#include "platform/db/alias.h"
#include "platform/db/database.h"
#include "platform/local_bus.h"
#include "vard99_process.h"

namespace vard99 {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using platform::db::Database;
using platform::db::Engine;
using platform::db::Value;
using testing::InstallHome;
using testing::ProgramHome;
using testing::Vard99Process;

// Starts real program processes on temporary home folders and judges them from outside, by exit
// code, error output, the log and the pictures they leave. A test first installs the home with one
// of these settings texts, then puts the alias and its database in place, and only then starts the
// process, which looks at them while starting. OneShot governs the rule of a single copy,
// CreateAlias whether a practice database may be made. A process given a picture folder is
// expected to end by itself; one without it stays open for the tests of several copies.
constexpr const char* kSingleCopy = "[Main]\nOneShot=1\nCreateAlias=0\n";
constexpr const char* kManyCopies = "[Main]\nOneShot=0\nCreateAlias=0\n";

// Handed to Vard99Process when a run is to picture its windows and then end by itself.
std::string Shots(const ProgramHome& home) {
  return (home.folder() / "shots").string();
}

// The picture is the evidence that a start got past its checks. It stays on disk, so the answer is
// meaningful only while no earlier run on the same home has shown the window.
bool ShowedMainWindow(const ProgramHome& home) {
  return std::filesystem::exists(home.folder() / "shots" / "main_window.png");
}

// A failed assertion returns from this helper only; the calling test is marked as failed but goes
// on.
void RunVersionUpdate(Database& db, const std::string& sql, const std::vector<Value>& values) {
  ASSERT_TRUE(db.execute(sql, values).ok()) << db.lastError();
}

class DatabaseAtStart : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    std::string whyNot;
    database_ = schema::TestDatabase::create(GetParam(), true, &whyNot);
    if (!database_) GTEST_SKIP() << whyNot;
    // With OneShot=0 neither another copy nor a sibling program stops the start, so that the
    // database check alone decides the outcome.
    InstallHome(home_, kManyCopies);
    // The process gets no database directly: it finds this one through the alias file in its home.
    ASSERT_TRUE(database_->writeAlias("VARDPEL", home_.folder()));
  }
  Database& db() { return database_->db(); }
  // PostgreSQL folds unquoted names to lower case, so names such as "NomTable" are found only when
  // quoted.
  std::string quoted(const char* name) { return Database::quote(name); }

  ProgramHome home_;
  std::unique_ptr<schema::TestDatabase> database_;
};

TEST_P(DatabaseAtStart, ACurrentDatabasePassesAndTheMainWindowShows) {
  Vard99Process vard(home_, Shots(home_));
  ASSERT_TRUE(vard.finishes()) << vard.errors();
  EXPECT_EQ(vard.exitCode(), 0) << vard.errors();
  EXPECT_TRUE(ShowedMainWindow(home_));
  EXPECT_TRUE(std::filesystem::exists(home_.folder() / "shots" / "splash.png"));
  // An uneventful start logs nothing. ProgramHome::read also gives an empty text when the file
  // does not exist, so both count as quiet.
  EXPECT_EQ(home_.read("_appli.log"), "");
}

TEST_P(DatabaseAtStart, AnOldSchemaStopsTheProgramWithTheVersionMessage) {
  // Only the row of "Data" goes back to 3.0 while the others keep their level, so one outdated
  // table is enough to stop the start.
  RunVersionUpdate(db(),
                   "UPDATE " + quoted("Version") + " SET " + quoted("Version") + " = ? WHERE " +
                       quoted("NomTable") + " = ?",
                   {Value(3.0), Value("Data")});
  Vard99Process vard(home_, Shots(home_));
  ASSERT_TRUE(vard.finishes()) << vard.errors();
  EXPECT_EQ(vard.exitCode(), 1);
  EXPECT_THAT(vard.errors(),
              HasSubstr("Version des tables incompatible ! Veuillez faire la mise à jour de la "
                        "base de données."));
  EXPECT_FALSE(ShowedMainWindow(home_));
  EXPECT_THAT(home_.read("_appli.log"), HasSubstr("code -4"));
}

TEST_P(DatabaseAtStart, ATableListedInVersionButMissingStopsTheProgram) {
  // "Ghost" is registered at the current level 3.1, so the version check has nothing to object to
  // and only the missing table can stop the program.
  RunVersionUpdate(db(),
                   "INSERT INTO " + quoted("Version") + " (" + quoted("NomTable") + ", " +
                       quoted("Version") + ") VALUES (?, ?)",
                   {Value("Ghost"), Value(3.1)});
  Vard99Process vard(home_, Shots(home_));
  ASSERT_TRUE(vard.finishes()) << vard.errors();
  EXPECT_EQ(vard.exitCode(), 1);
  EXPECT_THAT(vard.errors(),
              HasSubstr("Tables de la base de données absentes. Le logiciel ne peut être lancé."));
  EXPECT_FALSE(ShowedMainWindow(home_));
}

TEST_P(DatabaseAtStart, ADatabaseOfAnotherProgramStopsTheProgramWithItsOwnMessage) {
  const struct {
    const char* name;
    bool ourTables;  // made with the schema, then spoilt
    std::string sql;
    const char* code;
  } cases[] = {
      {"only another program's tables", false,
       "CREATE TABLE " + quoted("Clients") + " (" + quoted("Numero") + " INTEGER)", "code -7"},
      {"a Version table without the acquisitions' row", true,
       "DELETE FROM " + quoted("Version") + " WHERE " + quoted("NomTable") + " = 'Data'",
       "code -3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string whyNot;
    auto other = schema::TestDatabase::create(GetParam(), c.ourTables, &whyNot);
    ASSERT_TRUE(other) << whyNot;
    ASSERT_TRUE(other->db().execute(c.sql).ok()) << other->db().lastError();
    // Written under the same alias name as in SetUp, so that the process opens this case's
    // database and not the fixture's.
    ASSERT_TRUE(other->writeAlias("VARDPEL", home_.folder()));
    // The log outlives a start, so it is emptied for the code found below to come from this case.
    home_.write("_appli.log", "");
    Vard99Process vard(home_, Shots(home_));
    ASSERT_TRUE(vard.finishes()) << vard.errors();
    EXPECT_EQ(vard.exitCode(), 1);
    EXPECT_THAT(vard.errors(),
                HasSubstr("La base de données de l'alias VARDPEL n'a pas les tables de Vard : "
                          "c'est la base d'un autre logiciel. Le logiciel ne peut être lancé."));
    // "introuvable" belongs to the message for an unknown alias and "absentes" to the one for
    // missing tables; the user must get a single diagnosis.
    EXPECT_THAT(vard.errors(), Not(HasSubstr("introuvable")));
    EXPECT_THAT(vard.errors(), Not(HasSubstr("absentes")));
    EXPECT_FALSE(ShowedMainWindow(home_));
    EXPECT_THAT(home_.read("_appli.log"), HasSubstr(c.code));
  }
}

// Nobody can type a password in a test process: the screenshot mode pictures the login
// and cancels it, as a person pressing "Annuler" would.
TEST_P(DatabaseAtStart, ACancelledLoginOnAFrenchInstallationEndsWithoutTheMainWindow) {
  // The settings file is replaced as a whole, so OneShot and CreateAlias have to be given again
  // beside the language.
  home_.write("kostra.ini", "[Main]\nLanguage=12\nOneShot=0\nCreateAlias=0\n");
  Vard99Process vard(home_, Shots(home_));
  ASSERT_TRUE(vard.finishes()) << vard.errors();
  // Cancelling the login is a normal end with code 0, unlike the refusals of a database, which end
  // with 1.
  EXPECT_EQ(vard.exitCode(), 0) << vard.errors();
  EXPECT_TRUE(std::filesystem::exists(home_.folder() / "shots" / "login.png"));
  EXPECT_FALSE(ShowedMainWindow(home_));
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseAtStart,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) { return schema::engineName(info.param); });

// The plain tests from here on share the suite's name but not its fixture: the parameterized ones
// are registered under the prefix "Engines/". Each therefore builds its own home.
TEST(DatabaseAtStart, AnUnknownAliasStopsTheProgramAndLogsWhy) {
  ProgramHome home;
  InstallHome(home, kManyCopies);
  Vard99Process vard(home, Shots(home));
  ASSERT_TRUE(vard.finishes()) << vard.errors();
  EXPECT_EQ(vard.exitCode(), 1);
  EXPECT_THAT(vard.errors(), HasSubstr("Information BDE : alias VARDPEL introuvable !"));
  EXPECT_FALSE(ShowedMainWindow(home));
  EXPECT_THAT(home.read("_appli.log"), HasSubstr("VARDPEL : code -1 : alias absent"));
  EXPECT_FALSE(home.exists("DATA/vard.sqlite")) << "no database without CreateAlias";
}

TEST(DatabaseAtStart, AFileThatIsNotADatabaseStopsTheProgramWithItsOwnMessage) {
  ProgramHome home;
  InstallHome(home, kManyCopies);
  // Plain text lacks the header an SQLite file begins with, so the file exists but cannot be read
  // as a database.
  home.write("DATA/vard.sqlite", "Nom;Prénom\r\nDupont;Jean\r\n" + std::string(4096, 'x'));
  platform::db::Alias alias;
  alias.name = "VARDPEL";
  // The alias gives only the folder; the program looks for vard.sqlite in it.
  alias.dataFolder = home.folder() / "DATA";
  ASSERT_TRUE(platform::db::writeAlias(alias, home.folder()));
  Vard99Process vard(home, Shots(home));
  ASSERT_TRUE(vard.finishes()) << vard.errors();
  EXPECT_EQ(vard.exitCode(), 1);
  EXPECT_THAT(vard.errors(), HasSubstr("Le fichier " + (home.folder() / "DATA" / "vard.sqlite").string() +
                                       " ne peut être ouvert comme base de données."));
  EXPECT_THAT(vard.errors(), Not(HasSubstr("absentes")));
  EXPECT_FALSE(ShowedMainWindow(home));
  EXPECT_THAT(home.read("_appli.log"), HasSubstr("code -6"));
  EXPECT_THAT(home.read("DATA/vard.sqlite"), HasSubstr("Dupont;Jean")) << "the file is left alone";
}

TEST(DatabaseAtStart, TheFirstStartOnAnEmptyHomeCreatesTheDatabaseOnce) {
  ProgramHome home;
  // No alias is written here, and CreateAlias=1 lets the program make both the alias and the
  // database.
  InstallHome(home, "[Main]\nOneShot=0\nCreateAlias=1\n");
  {
    // The braces end the first process object before the database file is read and the second copy
    // starts.
    Vard99Process first(home, Shots(home));
    ASSERT_TRUE(first.finishes()) << first.errors();
    EXPECT_EQ(first.exitCode(), 0) << first.errors();
  }
  EXPECT_TRUE(ShowedMainWindow(home));
  ASSERT_TRUE(home.exists("DATA/vard.sqlite"));
  EXPECT_THAT(home.read("_appli.log"), HasSubstr("Base de données créée"));
  // The whole file is kept as bytes, so that a change made anywhere in it by the second start
  // shows up.
  const std::string created = home.read("DATA/vard.sqlite");

  Vard99Process second(home, Shots(home));
  ASSERT_TRUE(second.finishes()) << second.errors();
  EXPECT_EQ(second.exitCode(), 0) << second.errors();
  EXPECT_EQ(home.read("DATA/vard.sqlite"), created) << "an existing database is left alone";
  // The log keeps the first start's lines: the creation is told once, by the first.
  const std::string log = home.read("_appli.log");
  // The first and last positions agree only when the word occurs once. They would also agree if it
  // were absent, which the check after the first start has ruled out.
  EXPECT_EQ(log.find("créée"), log.rfind("créée")) << log;
}

TEST(DatabaseAtStart, AnAliasOnADatabaseServerIsNeverReplaced) {
  std::string whyNot;
  auto database = schema::TestDatabase::create(Engine::Postgres, true, &whyNot);
  if (!database) GTEST_SKIP() << whyNot;
  ProgramHome home;
  // CreateAlias=1 is the setting under which an empty home gets a local database, so it is the one
  // that could displace the server's alias.
  InstallHome(home, "[Main]\nOneShot=0\nCreateAlias=1\n");
  ASSERT_TRUE(database->writeAlias("VARDPEL", home.folder()));
  Vard99Process vard(home, Shots(home));
  ASSERT_TRUE(vard.finishes()) << vard.errors();
  EXPECT_EQ(vard.exitCode(), 0) << vard.errors();
  // Read back from the home folder after the run, to see what the program left there.
  const auto alias = platform::db::findAlias("VARDPEL", home.folder());
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->engine, Engine::Postgres);
  EXPECT_FALSE(home.exists("DATA/vard.sqlite"));
}

TEST(DatabaseAtStart, AnEmptyServerDatabaseBecomesThePracticeAtTheFirstStart) {
  std::string whyNot;
  // `false` asks for a database without tables, the state in which the program may create the
  // practice.
  auto empty = schema::TestDatabase::create(Engine::Postgres, false, &whyNot);
  if (!empty) GTEST_SKIP() << whyNot;
  ProgramHome home;
  InstallHome(home, "[Main]\nOneShot=0\nCreateAlias=1\n");
  ASSERT_TRUE(empty->writeAlias("VARDPEL", home.folder()));
  Vard99Process vard(home, Shots(home));
  ASSERT_TRUE(vard.finishes()) << vard.errors();
  EXPECT_EQ(vard.exitCode(), 0) << vard.errors();
  EXPECT_TRUE(ShowedMainWindow(home));
  EXPECT_THAT(home.read("_appli.log"), HasSubstr("Base de données créée"));
  EXPECT_TRUE(empty->db().tableExists("Version"));
  EXPECT_FALSE(home.exists("DATA/vard.sqlite")) << "the alias still names the server";
}

TEST(DatabaseAtStart, AServerDatabaseOfAnotherProgramIsRefusedUntouchedWithWhatItHolds) {
  std::string whyNot;
  auto other = schema::TestDatabase::create(Engine::Postgres, false, &whyNot);
  if (!other) GTEST_SKIP() << whyNot;
  // One table of another program is enough to forbid the creation, even though CreateAlias=1 would
  // allow it on an empty database.
  ASSERT_TRUE(other->db().execute("CREATE TABLE \"factures\" (\"id\" INTEGER)").ok());
  ProgramHome home;
  InstallHome(home, "[Main]\nOneShot=0\nCreateAlias=1\n");
  ASSERT_TRUE(other->writeAlias("VARDPEL", home.folder()));
  Vard99Process vard(home, Shots(home));
  ASSERT_TRUE(vard.finishes()) << vard.errors();
  EXPECT_EQ(vard.exitCode(), 1);
  EXPECT_THAT(vard.errors(), HasSubstr("autre logiciel"));
  EXPECT_THAT(vard.errors(), HasSubstr("Tables trouvées : factures."));
  EXPECT_FALSE(ShowedMainWindow(home));
  // An exact comparison: it fails if the foreign table is gone and also if a table was added
  // beside it.
  EXPECT_EQ(other->db().tableNames(), std::vector<std::string>{"factures"});
}

// A program named "Harvel" on the bus, as the maintenance program runs.
class HarvelPeer {
 public:
  HarvelPeer() {
    // Comes before the start, so that the peer is launched with the test's runtime folder already
    // in force.
    platform::testing::useTestRuntimeFolder();
    process_.start(QString(BUS_PEER_PATH), {"Harvel", "nobody"});
  }
  ~HarvelPeer() {
    // The peer is stopped by force, and the wait lets it be gone before the QProcess object is
    // destroyed.
    process_.kill();
    process_.waitForFinished(5000);
  }
  bool ready() {
    // A started process need not be on the bus yet, so its first complete line of output is
    // awaited as the sign that it is ready.
    return process_.waitForStarted(5000) &&
           platform::testing::waitUntil([this] { return process_.canReadLine(); });
  }

 private:
  QProcess process_;
};

// A home whose database passes, for the tests of several copies.
class RunningCopies : public ::testing::Test {
 protected:
  void install(const char* kostra) {
    InstallHome(home_, kostra);
    // The folder must exist before the database file can be made in it. create_directories returns
    // false for a folder already there, so install may run only once per home.
    ASSERT_TRUE(
        std::filesystem::create_directories(home_.folder() / "DATA") &&
        schema::createSqliteDatabase(home_.folder() / "DATA" / "vard.sqlite").ok());
    platform::db::Alias alias;
    alias.name = "VARDPEL";
    alias.dataFolder = home_.folder() / "DATA";
    ASSERT_TRUE(platform::db::writeAlias(alias, home_.folder()));
  }

  // The first copy has reached its main window's loop and answers on the bus.
  static bool onTheBus() {
    // The long limit of 30 seconds covers a complete start of the program, database check
    // included.
    return platform::testing::waitUntil([] { return platform::isProgramRunning("TfmVardMain"); },
                                        30000);
  }

  ProgramHome home_;
};

TEST_F(RunningCopies, WithOneShotASecondCopyRaisesTheFirstAndEnds) {
  install(kSingleCopy);
  // Started without a picture folder, so it stays open while the second copy tries to start.
  Vard99Process first(home_);
  ASSERT_TRUE(onTheBus()) << first.errors();
  Vard99Process second(home_, Shots(home_));
  ASSERT_TRUE(second.finishes()) << second.errors();
  // Giving way to the open copy is not an error, hence code 0; the message and the missing picture
  // tell that it did not open.
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_FALSE(ShowedMainWindow(home_));
  EXPECT_THAT(second.errors(), HasSubstr("Le programme est déjà ouvert"))
      << "the second copy says why it does not open";
  // The first copy handles the request in a process of its own, perhaps after the second has
  // ended, so its log is polled instead of being read once.
  EXPECT_TRUE(platform::testing::waitUntil(
      [&] { return home_.read("_appli.log").find("premier plan") != std::string::npos; }))
      << "the first copy is asked to come to the front";
  EXPECT_TRUE(first.running());
}

TEST_F(RunningCopies, WithOneShotABusFolderOpenToOthersKeepsTheProgramFromStarting) {
  install(kSingleCopy);
  // This test's own runtime folder, the one its copy of the program is given: the
  // shared one serves the programs of the other tests running beside it.
  platform::testing::useTestRuntimeFolder();
  const std::filesystem::path folder = platform::runtimeFolder();
  ASSERT_FALSE(folder.empty());
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  Vard99Process vard(home_, Shots(home_));
  // Kept in a variable so that the folder gets its permissions back before an assertion can leave
  // the test.
  const bool finished = vard.finishes();
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  ASSERT_TRUE(finished) << vard.errors();
  EXPECT_THAT(vard.errors(), HasSubstr("Le dossier " + folder.string() +
                                       " n'est pas réservé à votre compte"));
  EXPECT_FALSE(ShowedMainWindow(home_));
  EXPECT_THAT(home_.read("_appli.log"), HasSubstr("not private"));
}

TEST_F(RunningCopies, WithoutOneShotBothCopiesRun) {
  install(kManyCopies);
  Vard99Process first(home_);
  ASSERT_TRUE(onTheBus()) << first.errors();
  Vard99Process second(home_, Shots(home_));
  ASSERT_TRUE(second.finishes()) << second.errors();
  EXPECT_EQ(second.exitCode(), 0) << second.errors();
  EXPECT_TRUE(ShowedMainWindow(home_)) << "the second copy ran up to its main window";
  // The first copy is already on the bus; the second reports that it does without and carries on.
  EXPECT_THAT(second.errors(), HasSubstr("runs without the local bus"));
  EXPECT_TRUE(first.running());
}

TEST_F(RunningCopies, TheMaintenanceProgramRunningKeepsTheProgramFromStarting) {
  install(kSingleCopy);
  HarvelPeer harvel;
  // The peer has to be on the bus before the program starts, or the program could look for it too
  // early and open.
  ASSERT_TRUE(harvel.ready());
  Vard99Process vard(home_, Shots(home_));
  ASSERT_TRUE(vard.finishes()) << vard.errors();
  // This refusal ends with 0, unlike those of a database, so the exit code alone does not show
  // that the start was given up.
  EXPECT_EQ(vard.exitCode(), 0);
  EXPECT_THAT(vard.errors(), HasSubstr("Veuillez fermer les autres applications Quillomar !"));
  EXPECT_FALSE(ShowedMainWindow(home_));
}

TEST_F(RunningCopies, WithoutOneShotTheSiblingProgramsAreNotLookedFor) {
  // The peer is the same as in the test before; only OneShot differs, so that setting accounts for
  // the main window showing here.
  install(kManyCopies);
  HarvelPeer harvel;
  ASSERT_TRUE(harvel.ready());
  Vard99Process vard(home_, Shots(home_));
  ASSERT_TRUE(vard.finishes()) << vard.errors();
  EXPECT_EQ(vard.exitCode(), 0);
  EXPECT_TRUE(ShowedMainWindow(home_));
}

}  // namespace
}  // namespace vard99
