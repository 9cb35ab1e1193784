// The data module's creation at start: the alias, the data folders, the vocabulary of
// a new interface language and the refusal of a database that cannot be reached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "maintenance/schema/create_database.h"
#include "maintenance/schema/test_database.h"
#include "platform/db/alias.h"
#include "platform/ini.h"
#include "shell/app_log.h"
#include "shell/bilan_param_file.h"
#include "shell/configuration.h"
#include "shell/database_check.h"
#include "shell/tests/program_home.h"
#include "shell/tf_data.h"

namespace vard99 {
namespace {

namespace db = platform::db;
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kAliasNotFound = "Information BDE : alias VARDPEL introuvable !";

class TfDataStart : public ::testing::Test {
 protected:
  void SetUp() override {
    config_.ProgramFolder = home_.folder();
    config_.SettingsFileName = kMainSettingsFile;
    config_.DatabaseAlias = kMainAlias;
    config_.CreateAlias = false;
    OpenAppLog(home_.folder());
  }
  bool changeLanguage() {
    return platform::IniFile(config_.ProgramSettings()).readBool("Main", "ChangeLanguage", true);
  }

  testing::ProgramHome home_;
  Configuration config_;
};

// The same on both engines, on a database of its own.
class TfDataStartOnEngine : public TfDataStart, public ::testing::WithParamInterface<db::Engine> {
 protected:
  void SetUp() override {
    TfDataStart::SetUp();
    std::string why;
    database_ = schema::TestDatabase::create(GetParam(), true, &why);
    if (!database_) GTEST_SKIP() << why;
    ASSERT_TRUE(database_->writeAlias(kMainAlias, home_.folder()));
  }
  std::vector<std::string> words(TF_Data& data) {
    std::vector<std::string> out;
    EXPECT_TRUE(data.tBilanParam.first().ok());
    while (!data.tBilanParam.eof()) {
      out.push_back(data.tBilanParam.field("NOM").asString());
      EXPECT_TRUE(data.tBilanParam.next().ok());
    }
    return out;
  }
  // Where the database's files are: beside an SQLite file, under the home for a server.
  fs::path dataFolder() {
    return GetParam() == db::Engine::Sqlite ? database_->alias().dataFolder
                                            : home_.folder() / "DATA";
  }
  void writeItalian(const std::string& text) {
    const fs::path file = dataFolder() / "BilanParamIT" / "BilanParam.csv";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  std::unique_ptr<schema::TestDatabase> database_;
};

// After a language switch the new language's words are in the table before the
// cursors open (they show them at once); a missing or empty file changes nothing; the
// flag is cleared either way, and without it the file is left alone.
TEST_P(TfDataStartOnEngine, TheVocabularyOfANewLanguageComesInAtStart) {
  struct Case {
    const char* name;
    const char* settings;
    const char* file;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"three rows",
       "[Main]\nChangeLanguage=1\n",
       "TYPE;COTE;NOM\r\n1;1;Piatto\r\n1;2;Cavo\r\n2;1;Valgo\r\n",
       {"Piatto", "Cavo", "Valgo"}},
      {"an empty file", "[Main]\nChangeLanguage=1\n", "", {"Plat", "Creux"}},
      {"no file", "[Main]\nChangeLanguage=1\n", nullptr, {"Plat", "Creux"}},
      {"no flag", "[Main]\nChangeLanguage=0\n", "1;1;Piatto\r\n", {"Plat", "Creux"}},
  };
  config_.Language = 16;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ReplaceBilanParamTable(database_->db(), {{1, 1, "Plat"}, {1, 2, "Creux"}}).ok());
    home_.write(kMainSettingsFile, c.settings);
    fs::remove(dataFolder() / "BilanParamIT" / "BilanParam.csv");
    if (c.file) writeItalian(c.file);
    TF_Data data(config_);
    EXPECT_FALSE(config_.TerminateRequested);
    EXPECT_EQ(data.tBilanParam.recordCount(), static_cast<int>(c.words.size()));
    EXPECT_EQ(words(data), c.words);
    EXPECT_FALSE(changeLanguage());
  }
}

// A server keeps no files: the workstation's data folders are under the home folder.
TEST_P(TfDataStartOnEngine, TheDataFoldersAreMadeBesideTheDatabase) {
  TF_Data data(config_);
  const fs::path expected =
      GetParam() == db::Engine::Sqlite ? database_->alias().dataFolder : home_.folder() / "DATA";
  EXPECT_EQ(data.DataFolder, expected);
  EXPECT_EQ(config_.DataFolder, expected);
  EXPECT_EQ(config_.DocumentsFolder, expected / "Documents");
  EXPECT_EQ(config_.AttachedFolder, expected / "Documents" / "Attached");
  EXPECT_EQ(config_.MailsFolder, expected / "Documents" / "Mails");
  EXPECT_EQ(config_.MoviesFolder, expected / "Movies");
  for (const fs::path& folder : {config_.AttachedFolder, config_.MailsFolder, config_.MoviesFolder})
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
  EXPECT_TRUE(data.tPat.isOpen());
  EXPECT_TRUE(data.tDocs.isOpen());
}

// A server's alias is never written over by the re-creation the settings ask for.
TEST_P(TfDataStartOnEngine, ReCreatingTheAliasLeavesAServersAlias) {
  if (GetParam() != db::Engine::Postgres) GTEST_SKIP() << "a server's alias";
  config_.CreateAlias = true;
  TF_Data data(config_);
  EXPECT_FALSE(config_.TerminateRequested);
  EXPECT_EQ(db::findAlias(kMainAlias, home_.folder())->engine, db::Engine::Postgres);
  EXPECT_EQ(data.DataFolder, home_.folder() / "DATA");
  EXPECT_TRUE(data.tPat.isOpen());
}

TEST_P(TfDataStartOnEngine, ATableOfAnotherSchemaIsNamedAndEndsTheProgram) {
  // A Patient table without the fields of ours, as another program would have made it.
  ASSERT_TRUE(database_->db().dropTable("Patient").ok());
  ASSERT_TRUE(database_->db()
                  .execute("CREATE TABLE " + db::Database::quote("Patient") + " (" +
                           db::Database::quote("Numero") + " INTEGER)")
                  .ok());
  TF_Data data(config_);
  EXPECT_THAT(home_.messages(),
              ElementsAre("La base de données de l'alias VARDPEL n'a pas les tables de Vard : "
                          "c'est la base d'un autre logiciel. Le logiciel ne peut être lancé."));
  EXPECT_TRUE(config_.TerminateRequested);
}

INSTANTIATE_TEST_SUITE_P(Engines, TfDataStartOnEngine,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         [](const auto& info) { return schema::engineName(info.param); });

TEST_F(TfDataStart, AReCreatedAliasIsAnSqliteDatabaseInDataOfTheHome) {
  config_.CreateAlias = true;
  fs::create_directories(home_.folder() / "DATA");
  ASSERT_TRUE(schema::createSqliteDatabase(home_.folder() / "DATA" / "vard.sqlite").ok());
  TF_Data data(config_);
  EXPECT_FALSE(config_.TerminateRequested);
  const auto alias = db::findAlias(kMainAlias, home_.folder());
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->engine, db::Engine::Sqlite);
  EXPECT_EQ(alias->dataFolder, home_.folder() / "DATA");
  EXPECT_EQ(data.DataFolder, home_.folder() / "DATA");
  EXPECT_TRUE(data.tPat.isOpen());
}

TEST_F(TfDataStart, ANewInstallationsDatabaseNamesTheElevenAssessmentItems) {
  // In item order, as the examination page labels them: the vocabulary window names its
  // buttons after these rows.
  config_.CreateAlias = true;
  CreateFirstDatabase(config_);
  db::Alias alias;
  alias.engine = db::Engine::Sqlite;
  alias.dataFolder = home_.folder() / "DATA";
  db::Database base;
  ASSERT_TRUE(base.open(alias).ok());
  db::ResultSet rows;
  ASSERT_TRUE(base.query("SELECT \"TYPE\", \"NOM\" FROM \"BilanParam\" WHERE \"COTE\" = 0 "
                         "ORDER BY \"PK_PARAM\"",
                         {}, &rows)
                  .ok());
  std::vector<std::string> names;
  for (size_t r = 0; r < rows.rows.size(); ++r) {
    EXPECT_EQ(rows.rows[r][0].asInt(), static_cast<int>(r) + 1);
    names.push_back(rows.rows[r][1].asString());
  }
  EXPECT_THAT(names, ElementsAre("Pied", "Ar. pied", "Av. pied", "Memb. inf.", "Genou", "Bassin",
                                 "Bassin", "Epaule", "L. jambes", "Orthèses", "Pointure"));
}

TEST_F(TfDataStart, AnUnknownAliasIsReportedAndEndsTheProgram) {
  TF_Data data(config_);
  EXPECT_THAT(home_.messages(), ElementsAre(kAliasNotFound));
  EXPECT_TRUE(config_.TerminateRequested);
  EXPECT_FALSE(data.tPat.isOpen());
}

TEST_F(TfDataStart, AnUnreachableServerIsReportedAndItsErrorLogged) {
  db::Alias server;
  server.name = kMainAlias;
  server.engine = db::Engine::Postgres;
  server.host = "127.0.0.1";
  server.port = 1;  // nothing listens there
  server.database = "vard";
  server.user = "vard";
  ASSERT_TRUE(db::writeAlias(server, home_.folder()));
  TF_Data data(config_);
  // The alias is there: what is wrong is the server.
  EXPECT_THAT(home_.messages(),
              ElementsAre("Le serveur de la base de données de l'alias VARDPEL ne répond pas ou "
                          "refuse la connexion. Le logiciel ne peut être lancé."));
  EXPECT_TRUE(config_.TerminateRequested);
  EXPECT_THAT(home_.read(kAppLogName), HasSubstr("VARDPEL"));
  EXPECT_GT(home_.read(kAppLogName).size(), 40u);  // the engine's own words follow
}

TEST_F(TfDataStart, AFileThatIsNotADatabaseIsNamedAndEndsTheProgram) {
  const fs::path file = home_.folder() / "DATA" / db::Alias::kSqliteFileName;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "Nom;Prénom\r\nDupont;Jean\r\n" << std::string(4096, 'x');
  db::Alias alias;
  alias.name = kMainAlias;
  alias.dataFolder = file.parent_path();
  ASSERT_TRUE(db::writeAlias(alias, home_.folder()));
  TF_Data data(config_);
  EXPECT_THAT(home_.messages(),
              ElementsAre("Le fichier " + file.string() +
                          " ne peut être ouvert comme base de données. Le logiciel ne peut être "
                          "lancé."));
  EXPECT_TRUE(config_.TerminateRequested);
  EXPECT_FALSE(data.tPat.isOpen());
  EXPECT_THAT(home_.read(kAppLogName), HasSubstr("not a database"));
}

}  // namespace
}  // namespace vard99
