// Databases made as they stood at an older schema level.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "maintenance/schema/create_database.h"
#include "maintenance/schema/schema.h"
#include "maintenance/schema/tests/schema_test_fixture.h"

namespace schema::testing {
namespace {

using platform::db::FieldType;
using platform::db::Table;
using ::testing::Contains;
using ::testing::Not;

class OlderLevelTest : public ::testing::TestWithParam<Engine> {
 protected:
  // Skipped here rather than in make(): a skip there would only leave make() and the
  // test would go on without a database.
  void SetUp() override {
    std::string why;
    if (GetParam() == Engine::Postgres && !postgresConfigured(&why)) GTEST_SKIP() << why;
  }
  // TestDatabase::create gives a database without tables here, which createDatabaseAtLevel then
  // fills as it stood at `level`, the version times 100: 90 stands for 0.9. db() may be used only
  // after this call.
  void make(int level) {
    std::string why;
    database_ = TestDatabase::create(GetParam(), false, &why);
    ASSERT_TRUE(database_) << why;
    ASSERT_OK(createDatabaseAtLevel(db(), level));
  }
  platform::db::Database& db() { return database_->db(); }
  // The names in stored order; a table that does not exist gives an empty list, not a failure.
  std::vector<std::string> fields(const std::string& table) {
    std::vector<std::string> out;
    const auto def = db().describeTable(table);
    if (def)
      for (const auto& f : def->fields) out.push_back(f.name);
    return out;
  }
  std::vector<std::string> indexes(const std::string& table) {
    std::vector<std::string> out;
    const auto def = db().describeTable(table);
    if (def)
      for (const auto& i : def->indexes) out.push_back(i.name);
    return out;
  }

  std::unique_ptr<TestDatabase> database_;
};

TEST_P(OlderLevelTest, TheFirstSchemaHasNoneOfTheLaterColumns) {
  make(90);
  EXPECT_EQ(schemaLevel(db()), 90);
  EXPECT_THAT(fields("Patient"), Contains("DATE"));
  EXPECT_THAT(fields("Patient"), Not(Contains("DATE_PAT")));
  EXPECT_THAT(fields("Patient"), Not(Contains("CLASSE")));
  EXPECT_THAT(fields("Examen"), Contains("DATE"));
  EXPECT_THAT(indexes("Examen"), Contains("IDDate"));
  EXPECT_THAT(fields("Type"), Not(Contains("FK_NORM_1")));
  EXPECT_THAT(indexes("Type"), Contains("Protocole existant"));
  EXPECT_THAT(fields("Data"), Not(Contains("Zipped")));
  EXPECT_THAT(fields("Docs"), Not(Contains("FK_EXA")));
  EXPECT_THAT(indexes("Jeu"), Not(Contains("IDJeu")));
  // At this level the accounts are in User, with a key and a name alone; Users does not exist yet.
  EXPECT_FALSE(db().tableExists("Users"));
  EXPECT_THAT(fields("User"), ::testing::ElementsAre("PK_USE", "NOM"));
  EXPECT_THAT(indexes("User"), Contains("Utilisateur existant"));
  Table u(db());
  ASSERT_OK(u.open("User"));
  EXPECT_TRUE(u.isEmpty()) << "no administrator before the expiry dates";
  // The rows the upgrade window adds are not there yet.
  Table v(db());
  ASSERT_OK(v.open("Version"));
  EXPECT_FALSE(v.findKey({"Docs"}));
  EXPECT_FALSE(v.findKey({"Norme"}));
  EXPECT_TRUE(v.findKey({"User"}));
  // Read from the row findKey has just found, User's; 0.9 times 100 is the level 90 expected
  // above.
  EXPECT_DOUBLE_EQ(v.field("Version").asDouble(), 0.9);
}

// Level 250 is held in from both sides: LIMIT_D, IDJeu and the Norme row must already be there,
// while MOBILE, the FK_EXA of Docs and the Bilan row must not.
TEST_P(OlderLevelTest, EachLevelHasWhatItsStepAdded) {
  make(250);
  EXPECT_EQ(schemaLevel(db()), 250);
  EXPECT_THAT(fields("Patient"), Contains("LIMIT_D"));
  EXPECT_THAT(fields("Patient"), Not(Contains("MOBILE")));
  EXPECT_THAT(fields("Users"), Contains("EXPIRE_DATE"));
  // The password column still has its old width here; at the current level the last test of this
  // suite expects kPassWdWidth.
  EXPECT_EQ(db().describeTable("Users")->field("PASS_WD")->width, kOldPassWdWidth);
  EXPECT_THAT(fields("Docs"), Not(Contains("FK_EXA")));
  EXPECT_THAT(indexes("Jeu"), Contains("IDJeu"));
  Table u(db());
  ASSERT_OK(u.open("Users"));
  EXPECT_TRUE(u.locate("NOM", platform::db::Value("ADMIN")));
  Table v(db());
  ASSERT_OK(v.open("Version"));
  EXPECT_TRUE(v.findKey({"Norme"}));
  EXPECT_FALSE(v.findKey({"Bilan"}));
}

// Building at kCurrentLevel has to end in the same tables as tables() defines. Only the numbers of
// fields and indexes are compared here; names and types are compared on a new installation in
// test_new_installation.cpp.
TEST_P(OlderLevelTest, TheCurrentLevelIsANewInstallation) {
  make(kCurrentLevel);
  for (const auto& want : tables()) {
    const auto got = db().describeTable(want.name);
    ASSERT_TRUE(got) << want.name;
    EXPECT_EQ(got->fields.size(), want.fields.size()) << want.name;
    EXPECT_EQ(got->indexes.size(), want.indexes.size()) << want.name;
  }
  EXPECT_EQ(db().describeTable("Users")->field("PASS_WD")->width, kPassWdWidth);
  // Level 0 is what schemaLevel gives for an empty Version table; asked for as a level to create,
  // it must come back as a failed status.
  EXPECT_FALSE(createDatabaseAtLevel(db(), 0));
}

INSTANTIATE_TEST_SUITE_P(Engines, OlderLevelTest,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const ::testing::TestParamInfo<Engine>& i) {
                           return std::string(engineName(i.param));
                         });

}  // namespace
}  // namespace schema::testing
