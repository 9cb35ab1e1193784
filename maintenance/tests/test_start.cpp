// Start-up: the refusal to run beside the main program, the data module's settings
// file and alias, and the program run from a command line.
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <fstream>
#include <functional>
#include <QProcessEnvironment>

#include "maintenance/harvel_app.h"
#include "maintenance/schema/create_database.h"
#include "maintenance/schema/schema.h"
#include "maintenance/tests/harvel_test_fixture.h"
#include "maintenance/tfm_main.h"
#include "platform/db/alias.h"
#include "platform/local_bus.h"

namespace harvel::testing {
namespace {

namespace fs = std::filesystem;

// A program on the local bus under the given name, for as long as the object lives.
class BusPeer {
 public:
  // Waits up to five seconds for the helper to print a line starting with "ready", so that the
  // test does not look at the bus before the name is there.
  explicit BusPeer(const std::string& name) {
    process_.start(BUS_PEER_PATH, {QString::fromStdString(name), "nobody"});
    started_ = process_.waitForReadyRead(5000) && process_.readLine().startsWith("ready");
  }
  // Waiting for the process to end keeps its name from still being on the bus when the next
  // program in a loop is tried.
  ~BusPeer() {
    process_.kill();
    process_.waitForFinished();
  }
  // A constructor cannot use ASSERT, so the result is kept for the test to check.
  bool started() const { return started_; }

 private:
  QProcess process_;
  bool started_ = false;
};

class StartTest : public HarvelTest {};

TEST_P(StartTest, RefusesToRunBesideTheMainProgramOrItsSiblings) {
  for (const char* program : kProgramsInTheWay) {
    SCOPED_TRACE(program);
    BusPeer peer(program);
    ASSERT_TRUE(peer.started());
    // The refusal must come before the database is looked for, so it has to hold with no alias
    // file there. On later passes fs::remove finds nothing and returns false without an error.
    fs::remove(home() / platform::db::kAliasFileName);
    HarvelApp app;
    EXPECT_FALSE(app.start(home(), {}));
    EXPECT_TRUE(wasTold("Veuillez fermer toutes les applications Quillomar !"));
    EXPECT_EQ(app.data(), nullptr) << "nothing is opened";
    EXPECT_EQ(app.mainWindow(), nullptr);
    // A refused start must not leave its own name on the bus.
    EXPECT_FALSE(platform::isProgramRunning(kBusName));
  }
}

TEST_P(StartTest, RefusesToRunOnABusFolderThatIsNotPrivate) {
  const struct {
    // Each case breaks one condition: the first folder belongs to the user but is open to
    // everyone, the second has the right mode but the wrong owner.
    const char* name;
    mode_t mode;
    bool otherOwner;  // only root can give a folder away
  } cases[] = {{"world-writable", 0777, false}, {"made by another user", 0700, true}};
  const fs::path folder = platform::runtimeFolder();
  ASSERT_FALSE(folder.empty());
  // The message names the folder, since the user is asked to delete it.
  const std::string told = "Le dossier " + folder.string() +
                           " n'est pas réservé à votre compte : impossible de vérifier que les "
                           "applications Quillomar sont fermées. Supprimez ce dossier puis "
                           "relancez Harvel.";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without root the owner cannot be changed, so that case is passed over and the other one
    // still runs.
    if (c.otherOwner && ::geteuid() != 0) continue;
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    if (c.otherOwner) {
      ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    }
    HarvelApp app;
    // The result is kept and checked after the folder has its owner and mode back, so that a
    // failed expectation does not leave it changed for the tests that follow.
    const bool started = app.start(home(), {});
    if (c.otherOwner) {
      ASSERT_EQ(::chown(folder.c_str(), ::getuid(), ::getgid()), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    EXPECT_FALSE(started);
    EXPECT_TRUE(wasTold(told));
    EXPECT_EQ(app.data(), nullptr) << "nothing is opened";
    EXPECT_FALSE(platform::isProgramRunning(kBusName));
  }
}

TEST_P(StartTest, StartsOnTheDatabaseAndListensAsHarvel) {
  HarvelApp app;
  ASSERT_TRUE(app.start(home(), {}));
  ASSERT_NE(app.data(), nullptr);
  EXPECT_TRUE(app.data()->DB.isOpen());
  // 310 is the level that the upgrade tests below also reach, so nothing is left to upgrade here.
  EXPECT_EQ(app.data()->VersionTables(), 310);
  ASSERT_NE(app.mainWindow(), nullptr);
  EXPECT_EQ(app.mainWindow()->windowTitle(), "Harvel");
  // The program sees its own name on the bus, the same check by which other programs would find
  // it.
  EXPECT_TRUE(platform::isProgramRunning(kBusName));
  EXPECT_TRUE(prompts.asked().empty());
}

TEST_P(StartTest, AnUnknownAliasEndsTheProgramWithItsName) {
  writeFile(home() / "Vard.INI", "[Main]\nCreateAlias=0\nNomAlias=CABINET\n");
  HarvelApp app;
  // A switch is given as well: the missing alias must end the start before the compression gets a
  // window.
  EXPECT_FALSE(app.start(home(), {"zip_data"}));
  EXPECT_TRUE(wasTold("Information BDE : alias CABINET non trouvé !"));
  // The data module outlives the failed start and carries the request to end, so it can be asked
  // why there is no window.
  ASSERT_NE(app.data(), nullptr);
  EXPECT_TRUE(app.data()->endRequested());
  EXPECT_FALSE(app.data()->DB.isOpen());
  EXPECT_EQ(app.mainWindow(), nullptr) << "no window works on the database";
}

TEST_P(StartTest, ASettingThatRecreatesTheAliasLeavesAServersAlias) {
  if (GetParam() != Engine::Postgres) GTEST_SKIP() << "a server's alias";
  writeFile(home() / "Vard.INI",
            std::string("[Main]\nCreateAlias=1\nNomAlias=") + kTestAlias + "\n");
  // CreateAlias=1 asks for the alias to be made again. Had that been done with a local folder, the
  // engine read back below would no longer be Postgres.
  const auto data = openData();
  EXPECT_TRUE(data->DB.isOpen());
  const auto alias = platform::db::findAlias(kTestAlias, home());
  ASSERT_TRUE(alias.has_value());
  EXPECT_EQ(alias->engine, Engine::Postgres);
}

TEST_P(StartTest, SettingsFileIsFoundWhateverItsCaseAndGivesTheAdultAge) {
  // The old file goes first, so that vard.ini is the one that is read. Its section and key names
  // are in lower case too, which must not matter either.
  fs::remove(home() / "Vard.INI");
  writeFile(home() / "vard.ini", std::string("[main]\ncreatealias=0\nnomalias=") + kTestAlias +
                                     "\nLanguage=9\n[Options]\nAgeAdulte=18\n");
  const auto data = openData();
  EXPECT_TRUE(data->DB.isOpen());
  EXPECT_EQ(data->aliasName(), kTestAlias);
  EXPECT_EQ(data->adultAge(), 18);
  // Language 9 is neither of the two values that the next test expects to mean French.
  EXPECT_FALSE(data->french());
}

TEST_P(StartTest, LanguageTwelveOrThreeIsFrench) {
  for (const char* language : {"12", "3"}) {
    // The settings are read when the data module opens, so each value gets a rewritten file and a
    // new module.
    writeFile(home() / "Vard.INI", std::string("[Main]\nCreateAlias=0\nNomAlias=") + kTestAlias +
                                       "\nLanguage=" + language + "\n");
    EXPECT_TRUE(openData()->french()) << language;
  }
}

TEST_P(StartTest, TheFirstSettingsFileInOrderWins) {
  // Kostra.INI comes before Vard.INI; its alias does not exist.
  writeFile(home() / "KOSTRA.ini", "[Main]\nCreateAlias=0\nNomAlias=AUTRE\n");
  // Made directly and not through openData, because the false result of DataModuleCreate is what
  // is tested.
  TF_Data data(home());
  EXPECT_FALSE(data.DataModuleCreate());
  EXPECT_TRUE(wasTold("Information BDE : alias AUTRE non trouvé !"));
}

// Run as an installer would: "harvel NO_IHM zip_data" compresses and ends with 0.
TEST_P(StartTest, CommandLineCompressesThenEnds) {
  // 23040 bytes, above the limit of 20000, so the run has a row to compress.
  const Bytes images = pressureImages(10, 2304);
  const int64_t key = addAcquisition(db(), 10, 2304, images, Value());
  ASSERT_GT(key, 0);
  QProcess harvel;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child process finds the test's folder through this variable. The rest of the environment
  // is passed on unchanged, and the offscreen platform lets Qt run without a display.
  env.insert("VARD_HOME", QString::fromStdString(home().string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  harvel.setProcessEnvironment(env);
  harvel.start(HARVEL_PATH, {"NO_IHM", "zip_data"});
  // The limit turns a program that hangs into a failed test.
  ASSERT_TRUE(harvel.waitForFinished(30000));
  // Checked before the exit code, which means nothing when the process crashed.
  EXPECT_EQ(harvel.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(harvel.exitCode(), 0) << harvel.readAllStandardError().toStdString();

  // The table is opened after the other process has ended, so it shows what that process stored.
  platform::db::Table data(db());
  ASSERT_OK(data.open("Data"));
  ASSERT_TRUE(data.findKey({Value(key)}));
  EXPECT_EQ(data.field("Zipped").asInt(), 1);
  EXPECT_LT(data.field("Data").asBytes().size(), images.size());
  EXPECT_TRUE(fs::exists(home() / "COMPRESS.log"));
}

// "harvel update_bd_kostra no_ihm" on a database of level 200: upgraded, ended, logged.
TEST_P(StartTest, CommandLineUpgradesThenEnds) {
  // The fixture's tables make way for those of the older level in the same database. The list of
  // names is fetched once, before the first one is dropped.
  for (const std::string& table : db().tableNames()) ASSERT_OK(db().dropTable(table));
  ASSERT_OK(schema::createDatabaseAtLevel(db(), 200));
  QProcess harvel;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VARD_HOME", QString::fromStdString(home().string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  harvel.setProcessEnvironment(env);
  harvel.start(HARVEL_PATH, {"update_bd_kostra", "no_ihm"});
  ASSERT_TRUE(harvel.waitForFinished(30000));
  EXPECT_EQ(harvel.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(harvel.exitCode(), 0) << harvel.readAllStandardError().toStdString();

  EXPECT_EQ(schema::schemaLevel(db()), 310);
  // The log is read from the program's folder once the process has ended, so its last lines are
  // there.
  std::ifstream log(home() / "UPGRADE.log");
  std::vector<std::string> texts;
  // The first " : " ends the stamp; the colons within the time have no spaces around them and do
  // not match. Adding 3 steps over the separator, and lines without one are left out.
  for (std::string line; std::getline(log, line);)
    if (const auto colon = line.find(" : "); colon != std::string::npos)
      texts.push_back(line.substr(colon + 3));
  const std::string p = "Mise à jour de la table ";
  // ElementsAre checks the number of entries and their order. Both steps of the Version table come
  // first, so its V2.8 stands before the V2.1 of Posturo: the list does not simply follow the
  // version numbers.
  EXPECT_THAT(texts, ::testing::ElementsAre(
                         p + "Version - V2", p + "Version - V2.8", p + "Posturo - V2.1",
                         p + "Jeu - V2.1", p + "Users - V2.3", p + "Ville - V2.3",
                         p + "Type - V2.4", p + "Patient - V2.5", p + "Mesure - V2.5",
                         p + "Users - V2.8", p + "Docs - V2.9", p + "Docs - V3.0",
                         p + "Patient - V3.0", p + "Users - PASS_WD"));
}

// Run as an installer would, on a database that refuses the writes: the run ends with a
// code that is not 0 and the engine's message on its error output.
TEST_P(StartTest, AFailedCompressionOrUpgradeEndsWithItsMessageAndNotZero) {
  // Puts a trigger on the table that makes each write of the given kind fail with a known text,
  // which the tests then look for in the program's error output. The trigger is stored in the
  // database, so it also acts on the child process. The table must exist beforehand.
  const auto refuse = [&](const char* table, const char* event) {
    const std::string name = std::string("refuse_") + event;
    if (GetParam() == Engine::Sqlite) {
      // SQLite takes the refusal directly in the trigger's body, where ABORT undoes the statement
      // and returns the text as its error.
      ASSERT_OK(db().execute("CREATE TRIGGER " + name + " BEFORE " + event + " ON \"" + table +
                             "\" BEGIN SELECT RAISE(ABORT, 'database is locked'); END"));
      return;
    }
    // PostgreSQL needs a function that the trigger calls. The dollar quotes let its body hold the
    // single quotes of the message.
    ASSERT_OK(db().execute("CREATE FUNCTION " + name + "() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'database is locked'; END $$"));
    ASSERT_OK(db().execute("CREATE TRIGGER " + name + " BEFORE " + event + " ON \"" + table +
                           "\" FOR EACH ROW EXECUTE FUNCTION " + name + "()"));
  };
  // Returns true only when the program ended by itself within 30 seconds. The process belongs to
  // the caller, who reads its exit code and error output afterwards.
  const auto run = [&](const QStringList& switches, QProcess& harvel) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VARD_HOME", QString::fromStdString(home().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    harvel.setProcessEnvironment(env);
    harvel.start(HARVEL_PATH, switches);
    return harvel.waitForFinished(30000) && harvel.exitStatus() == QProcess::NormalExit;
  };
  {
    SCOPED_TRACE("zip_data");
    // The row must be above the size limit: with nothing to compress there would be no UPDATE, the
    // trigger would not fire and the run would succeed.
    const int64_t key = addAcquisition(db(), 10, 2304, pressureImages(10, 2304), Value());
    ASSERT_GT(key, 0);
    refuse("Data", "UPDATE");
    QProcess harvel;
    ASSERT_TRUE(run({"NO_IHM", "zip_data"}, harvel));
    // Reading empties the error output, so the text is kept once for the three checks below.
    const std::string told = harvel.readAllStandardError().toStdString();
    EXPECT_EQ(harvel.exitCode(), kSwitchFailedExitCode) << told;
    // After the prefix comes the line of the compression report, a star, the key of the row and a
    // dash, so the user learns which row failed.
    EXPECT_THAT(told, ::testing::HasSubstr("Compression de la base incomplète : *" +
                                           std::to_string(key) + "- "));
    EXPECT_THAT(told, ::testing::HasSubstr("database is locked"));
  }
  {
    SCOPED_TRACE("update_bd_kostra");
    for (const std::string& table : db().tableNames()) ASSERT_OK(db().dropTable(table));
    ASSERT_OK(schema::createDatabaseAtLevel(db(), 200));
    // Set once the tables of level 200 exist, since a trigger needs its table.
    refuse("Users", "INSERT");  // the upgrade adds the administrator
    QProcess harvel;
    ASSERT_TRUE(run({"update_bd_kostra", "no_ihm"}, harvel));
    const std::string told = harvel.readAllStandardError().toStdString();
    EXPECT_EQ(harvel.exitCode(), kSwitchFailedExitCode) << told;
    EXPECT_THAT(told, ::testing::HasSubstr("database is locked"));
    // The level must not read 310 after a failed upgrade, or the database would pass for an
    // up-to-date one.
    EXPECT_LT(schema::schemaLevel(db()), 310);
  }
}

// "no_ihm" as an installer's script runs it: no display, and a box that would wait for a
// user (here: the Noxel import's missing DataBackup folder) goes to the error output and
// HARVEL.log; the exit code tells it.
TEST_P(StartTest, UnattendedItNeedsNoDisplayAndWaitsOnNoBox) {
  QProcess harvel;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VARD_HOME", QString::fromStdString(home().string()));
  // QT_QPA_PLATFORM goes as well as the display variables: a value inherited from the test's own
  // environment would hide a program that cannot manage without a display by itself.
  for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(display);
  harvel.setProcessEnvironment(env);
  harvel.start(HARVEL_PATH, {"import_noxel", "no_ihm"});
  // A box waiting for an answer would use up the whole minute, and the test fails here instead of
  // hanging.
  ASSERT_TRUE(harvel.waitForFinished(60000)) << "it waited";
  const std::string told = harvel.readAllStandardError().toStdString();
  EXPECT_EQ(harvel.exitStatus(), QProcess::NormalExit) << told;
  EXPECT_EQ(harvel.exitCode(), kSwitchFailedExitCode) << told;
  EXPECT_THAT(told, ::testing::HasSubstr("DataBackup"));
  // The same message has to be in the log too, for an installer that throws the error output away.
  std::ifstream in(home() / kUnattendedLogName);
  const std::string logged{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_THAT(logged, ::testing::HasSubstr("DataBackup"));
}

// Gives the suite its engines; the tests that concern one engine alone skip themselves on the
// other.
HARVEL_BOTH_ENGINES(StartTest);

// Without a settings file the alias is made again on the program folder's DATA.
TEST(StartWithoutSettings, AliasVardpelOnTheDataFolderAndAdultAge14) {
  // A plain TEST has no HarvelTest fixture behind it, so it sets up the Qt application itself.
  platform::testing::qtApp();
  QTemporaryDir dir;
  const fs::path home = dir.path().toStdString();
  fs::create_directories(home / "DATA");
  // The database must be there before the module starts, which has to make the alias but expects
  // to find the file.
  ASSERT_OK(schema::createSqliteDatabase(home / "DATA" / platform::db::Alias::kSqliteFileName));
  // An older alias of that name, pointing elsewhere, is replaced.
  platform::db::Alias old;
  old.name = "VARDPEL";
  old.dataFolder = "/nowhere";
  // Had this alias been kept, the module would look in /nowhere and the folder checks below would
  // fail.
  ASSERT_TRUE(platform::db::writeAlias(old, home));

  TF_Data data(home);
  ASSERT_TRUE(data.DataModuleCreate());
  EXPECT_EQ(data.aliasName(), "VARDPEL");
  EXPECT_EQ(data.adultAge(), 14);
  EXPECT_EQ(data.dataFolder(), home / "DATA");
  EXPECT_TRUE(data.french());
  // Read back from the program folder, which shows that the new alias was written there and not
  // just held by the module.
  const auto alias = platform::db::findAlias("VARDPEL", home);
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->engine, Engine::Sqlite);
  EXPECT_EQ(alias->dataFolder, home / "DATA");
  EXPECT_EQ(data.VersionTables(), 310);
}

// "harvel update_bd_kostra no_ihm" on a file that holds no database of this system: told
// why, ended with a code that is not 0, and the file left byte for byte.
TEST(StartOnAForeignFile, IsRefusedWithItsReasonAndTheFileStaysAsItWas) {
  platform::testing::qtApp();
  platform::testing::useTestRuntimeFolder();
  // Reads in binary mode, so that the comparison covers the bytes exactly as they are stored.
  const auto bytesOf = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  };
  // make builds the file at the given path and told is a part of the expected message. The first
  // two files can be read but lack the Version table, while the third cannot be read properly, so
  // it must be called damaged and not foreign.
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* told;
  } cases[] = {
      {"an empty file", [](const fs::path& f) { std::ofstream{f}; }, "n'a pas de table Version"},
      {"another program's database",
       [](const fs::path& f) {
         platform::db::Database db;
         ASSERT_OK(db.openSqlite(f, true));
         ASSERT_OK(db.execute("CREATE TABLE clients (id INTEGER)"));
         // The connection is closed before its side files are removed, since SQLite may still use
         // them while it is open.
         db.close();
         // As another program leaves it: no WAL of ours.
         std::error_code ec;
         // SQLite usually removes these files itself on the last close. The error_code form keeps
         // a failed removal from throwing.
         fs::remove(fs::path(f.string() + "-wal"), ec);
         fs::remove(fs::path(f.string() + "-shm"), ec);
       },
       "n'a pas de table Version"},
      {"a database with damaged pages",
       [](const fs::path& f) {
         ASSERT_OK(schema::createSqliteDatabase(f));
         // Opening for both reading and writing does not cut the file, so just the bytes written
         // below change.
         std::fstream out(f, std::ios::binary | std::ios::in | std::ios::out);
         // Page 1's tree header, past the file header: the schema table no longer reads.
         out.seekp(100);
         out.write("\x0d\xff\xff\xff\xff\xff\xff\xff", 8);
       },
       "Base de données endommagée : "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new folder, so no file or log of an earlier one can play a part.
    QTemporaryDir dir;
    const fs::path home = dir.path().toStdString();
    fs::create_directories(home / "DATA");
    const fs::path file = home / "DATA" / platform::db::Alias::kSqliteFileName;
    c.make(file);
    // Taken after the file is built and before the program runs, so any write by the program shows
    // as a difference.
    const std::string before = bytesOf(file);
    QProcess harvel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VARD_HOME", QString::fromStdString(home.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    harvel.setProcessEnvironment(env);
    harvel.start(HARVEL_PATH, {"update_bd_kostra", "no_ihm"});
    ASSERT_TRUE(harvel.waitForFinished(30000));
    EXPECT_EQ(harvel.exitStatus(), QProcess::NormalExit);
    // The exact code is left open here; the tests on damaged pages further down do check it.
    EXPECT_NE(harvel.exitCode(), 0);
    EXPECT_THAT(harvel.readAllStandardError().toStdString(), ::testing::HasSubstr(c.told));
    EXPECT_EQ(bytesOf(file), before);
  }
}

// Switches on a database whose pages are damaged past its first: each ends with 2, the
// damage named, and the file left byte for byte; a read-only folder is named as such.
class DamagedOrReadOnlyDatabase : public ::testing::Test {
 protected:
  // Starts from a sound database, which each test then spoils in its own way.
  void SetUp() override {
    platform::testing::qtApp();
    platform::testing::useTestRuntimeFolder();
    home_ = dir_.path().toStdString();
    fs::create_directories(home_ / "DATA");
    file_ = home_ / "DATA" / platform::db::Alias::kSqliteFileName;
    ASSERT_OK(schema::createSqliteDatabase(file_));
  }
  std::string bytes() const {
    std::ifstream in(file_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Runs the program on the test's folder and gives its exit code, or -1 when it hangs or crashes.
  // In that case told is left as it was; -1 cannot be a real exit code here, since those run from
  // 0 to 255.
  int run(const QStringList& switches, std::string* told) {
    QProcess harvel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VARD_HOME", QString::fromStdString(home_.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    harvel.setProcessEnvironment(env);
    harvel.start(HARVEL_PATH, switches);
    if (!harvel.waitForFinished(30000) || harvel.exitStatus() != QProcess::NormalExit) return -1;
    *told = harvel.readAllStandardError().toStdString();
    return harvel.exitCode();
  }

  QTemporaryDir dir_;
  fs::path home_, file_;
};

TEST_F(DamagedOrReadOnlyDatabase, EverySwitchOnDamagedPagesEndsWithTwoAndChangesNothing) {
  int64_t root = 0, pageSize = 0;
  {
    // The connection lives in this block alone, so it is gone before the file is changed by hand.
    platform::db::Database db;
    ASSERT_OK(db.openSqlite(file_));
    platform::db::ResultSet rs;
    // rootpage is the number of the page where the table's tree starts. It is asked for and not
    // assumed, as it depends on how the tables were created.
    ASSERT_OK(db.query("SELECT rootpage FROM sqlite_master WHERE name = 'Patient'", {}, &rs));
    ASSERT_EQ(rs.rows.size(), 1u);
    root = rs.rows[0][0].asInt64();
    ASSERT_OK(db.query("PRAGMA page_size", {}, &rs));
    pageSize = rs.rows[0][0].asInt64();
  }
  // The page must not be the first, which holds the list of tables: damage there is a different
  // case, tested above.
  ASSERT_GT(root, 1);
  {
    // The patients' tree page gets a type no page has: page 1, the list of tables,
    // still reads.
    std::fstream out(file_, std::ios::binary | std::ios::in | std::ios::out);
    // SQLite counts its pages from 1, so page 5 of a file with pages of 4096 bytes starts at 4 x
    // 4096 = 16384.
    out.seekp((root - 1) * pageSize);
    out.write("\x01\xff\xff\xff", 4);
  }
  const std::string before = bytes();
  // The three switches run one after another on the same file. That works because each has to
  // leave it unchanged, which is checked at the end of every pass.
  for (const QStringList& switches :
       {QStringList{"zip_data", "no_ihm"}, QStringList{"update_bd_kostra", "no_ihm"},
        QStringList{"synchro_taldor", "no_ihm"}}) {
    SCOPED_TRACE(switches.join(' ').toStdString());
    std::string told;
    EXPECT_EQ(run(switches, &told), kSwitchFailedExitCode) << told;
    EXPECT_THAT(told, ::testing::HasSubstr("Base de données endommagée : " + file_.string()));
    // The message must name the page that was spoiled, which shows that the damage was really
    // found and not just some failure reported.
    EXPECT_THAT(told, ::testing::HasSubstr("Page " + std::to_string(root)));
    EXPECT_EQ(bytes(), before);
  }
}

TEST_F(DamagedOrReadOnlyDatabase, AReadOnlyFolderIsNamedAsSuch) {
  fs::permissions(home_ / "DATA", fs::perms::owner_read | fs::perms::owner_exec);
  // Asks the system instead of trusting the mode just set, because root may write whatever the
  // mode says.
  const bool readOnly = ::access((home_ / "DATA").c_str(), W_OK) != 0;
  if (!readOnly) {
    // The right to write is given back before the skip, since the temporary folder could not be
    // emptied without it. The same holds after the run below, where it comes before the checks.
    fs::permissions(home_ / "DATA", fs::perms::owner_all);
    GTEST_SKIP() << "the folder stays writable to this account (root)";
  }
  std::string told;
  const int code = run({"update_bd_kostra", "no_ihm"}, &told);
  fs::permissions(home_ / "DATA", fs::perms::owner_all);
  // A code of its own: the damaged database above ends with kSwitchFailedExitCode.
  EXPECT_EQ(code, 1) << told;
  EXPECT_THAT(told, ::testing::HasSubstr("Le dossier " + (home_ / "DATA").string() +
                                         " est en lecture seule"));
  // The database itself is sound, so the user must not be told that the file is not one.
  EXPECT_THAT(told, ::testing::Not(::testing::HasSubstr("n'est pas une base")));
}

}  // namespace
}  // namespace harvel::testing
