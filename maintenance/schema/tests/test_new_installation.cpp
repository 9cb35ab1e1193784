// A new database holds every table of the schema as defined, and the shipped rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "maintenance/schema/plates.h"
#include "maintenance/schema/schema.h"
#include "maintenance/schema/tests/schema_test_fixture.h"

namespace schema::testing {
namespace {

using platform::db::FieldType;
using platform::db::IndexDef;
using platform::db::Table;
using platform::db::TableDef;
using ::testing::ElementsAre;

class NewDatabaseTest : public NewInstallationTest<Engine> {
 protected:
  // makeDatabase skips or fails by returning from itself alone, so it has to stay the last step
  // here: anything after it would still run, without a database. GoogleTest then leaves out the
  // test body.
  void SetUp() override { makeDatabase(GetParam()); }
};

// Reads each table back with describeTable and compares it with its definition. The checks a later
// step relies on, such as equal field counts before both lists are indexed, end the test; the
// others let it go on and report further mismatches.
TEST_P(NewDatabaseTest, EveryTableIsStoredAsDefined) {
  for (const TableDef& want : tables()) {
    const auto got = db().describeTable(want.name);
    ASSERT_TRUE(got) << want.name;
    EXPECT_EQ(got->name, want.name);
    ASSERT_EQ(got->fields.size(), want.fields.size()) << want.name;
    // Fields are compared by position, so a column stored in another order fails even when all the
    // names are there.
    for (size_t i = 0; i < want.fields.size(); ++i) {
      const auto& w = want.fields[i];
      const auto& g = got->fields[i];
      EXPECT_EQ(g.name, w.name) << want.name;
      EXPECT_EQ(g.type, w.type) << want.name << "." << w.name;
      if (w.type == FieldType::Alpha) {
        EXPECT_EQ(g.width, w.width) << want.name << "." << w.name;
      }
    }
    // A definition may leave its key out: a first field of type AutoInc is then expected as the
    // key, and a table with neither is expected to have none.
    const std::vector<std::string> key = !want.primaryKey.empty() ? want.primaryKey
                                         : want.fields.front().type == FieldType::AutoInc
                                             ? std::vector<std::string>{want.fields.front().name}
                                             : std::vector<std::string>{};
    EXPECT_EQ(got->primaryKey, key) << want.name;
    ASSERT_EQ(got->indexes.size(), want.indexes.size()) << want.name;
    for (const IndexDef& w : want.indexes) {
      const auto it = std::find_if(got->indexes.begin(), got->indexes.end(),
                                   [&](const IndexDef& g) { return g.name == w.name; });
      ASSERT_NE(it, got->indexes.end()) << want.name << " " << w.name;
      EXPECT_EQ(it->fields, w.fields) << w.name;
      EXPECT_EQ(it->unique, w.unique) << w.name;
      // Case matters only on text fields: Docs' "Examen" is on a number.
      const bool onText =
          db().describeTable(want.name)->field(w.fields.front())->type == FieldType::Alpha;
      if (onText) {
        EXPECT_EQ(it->caseInsensitive, w.caseInsensitive) << w.name;
      }
    }
  }
}

// The rows are checked both ways: each row must name a table that exists, and each defined table
// but Version itself must have a row. The set gathers the names in the first pass for the second.
TEST_P(NewDatabaseTest, VersionHoldsOneRowAtTheCurrentLevelPerExistingTable) {
  Table v(db());
  ASSERT_OK(v.open("Version"));
  std::set<std::string> named;
  for (auto s = v.first(); s && !v.eof(); s = v.next()) {
    const std::string table = v.field("NomTable").asString();
    EXPECT_TRUE(db().tableExists(table)) << table;
    EXPECT_DOUBLE_EQ(v.field("Version").asDouble(), 3.1) << table;
    named.insert(table);
  }
  for (const TableDef& t : tables()) {
    if (t.name != "Version") {
      EXPECT_TRUE(named.count(t.name)) << t.name << " has no Version row";
    }
  }
  EXPECT_EQ(schemaLevel(db()), kCurrentLevel);
  // The library's check reads the Data row times 10, rounded.
  ASSERT_TRUE(v.findKey({"Data"}));
  EXPECT_EQ(static_cast<int>(std::lround(v.field("Version").asDouble() * 10)), 31);
}

TEST_P(NewDatabaseTest, PlatesHoldTheFourteenModelsInCodeOrderReadByPosition) {
  Table p(db());
  ASSERT_OK(p.open("Plates", "ID_Pla"));
  ASSERT_EQ(p.recordCount(), 14);
  std::vector<std::string> names;
  for (auto s = p.first(); s && !p.eof(); s = p.next()) {
    // The code expected is one more than the names gathered so far: the first row is read with
    // none and must be 1, the fourteenth with thirteen and must be 14. A gap in the codes fails
    // here.
    EXPECT_EQ(p.field(0).asInt(), static_cast<int>(names.size()) + 1);
    names.push_back(p.field(1).asString());
    EXPECT_EQ(p.field(2).asInt(), 255);
    EXPECT_GT(p.field(3).asInt(), 0);
    EXPECT_GT(p.field(4).asInt(), 0);
    EXPECT_GT(p.field(5).asDouble(), 0.0);
    EXPECT_GT(p.field(6).asDouble(), 0.0);
  }
  EXPECT_THAT(names, ElementsAre("ORNA", "ORBI", "TALO", "TALOPCI", "ORNAPCI", "ORBIPCI", "VESKA",
                                 "DUNE", "LOVRA", "PASSO", "MELKA", "DROVAN", "PASSOX", "MELKAX"));
  struct Grid {
    int code, x, y;
  };
  for (const Grid g :
       {Grid{7, 48, 48}, Grid{9, 48, 48}, Grid{11, 40, 40}, Grid{12, 64, 64}, Grid{14, 64, 64}}) {
    // findKey searches the index the table is open on, here ID_Pla, so these lookups by code have
    // to come before the change to the index Name.
    ASSERT_TRUE(p.findKey({g.code}));
    EXPECT_EQ(p.field("NbCapX").asInt(), g.x) << g.code;
    EXPECT_EQ(p.field("NbCapY").asInt(), g.y) << g.code;
  }
  ASSERT_OK(p.setIndexName("Name"));
  ASSERT_TRUE(p.findKey({"MELKAX"}));
  EXPECT_EQ(p.field("ID_Pla").asInt(), 14);
  // A model added later gets the next code.
  ASSERT_OK(p.append());
  ASSERT_OK(p.field("Name").setString("NEW"));
  ASSERT_OK(p.post());
  // Fourteen rows are shipped, so the automatic code has to go on at 15; one that started again at
  // 1 would meet the code of ORNA.
  EXPECT_EQ(p.lastInsertId(), 15);
}

TEST_P(NewDatabaseTest, TheAdministratorIsThereWithoutPassword) {
  Table u(db());
  ASSERT_OK(u.open("Users", "Utilisateur existant"));
  ASSERT_EQ(u.recordCount(), 1);
  EXPECT_EQ(u.field("NOM").asString(), "ADMIN");
  EXPECT_TRUE(u.field("PASS_WD").isNull());
  EXPECT_EQ(u.field("EXPIRE_DATE").asDate(), QDate(2050, 1, 1));
}

TEST_P(NewDatabaseTest, TheMasterDetailChainOfTheProgramsWorks) {
  Table pat(db()), exa(db()), mes(db());
  ASSERT_OK(pat.open("Patient", "Patient_Existant"));
  ASSERT_OK(exa.open("Examen", "IDDate"));
  ASSERT_OK(mes.open("Mesure", "IDHeure"));
  // The links are made before the detail rows are added: append in a detail takes the key of the
  // master's current row, which is why no line here sets FK_PAT or FK_EXA.
  ASSERT_OK(exa.setMaster(&pat, {"PK_PAT"}, {"FK_PAT"}));
  ASSERT_OK(mes.setMaster(&exa, {"PK_EXA"}, {"FK_EXA"}));
  ASSERT_OK(pat.append());
  ASSERT_OK(pat.field("NOM").setString("MARTIN"));
  ASSERT_OK(pat.post());
  // The days go in as 3, 1, 2 and must come back as 1, 2, 3, which shows that IDDate sorts the
  // exams by date.
  for (int day : {3, 1, 2}) {
    ASSERT_OK(exa.append());
    ASSERT_OK(exa.field("DATE_EXA").setDate(QDate(2024, 1, day)));
    ASSERT_OK(exa.post());
  }
  std::vector<int> days;
  for (auto s = exa.first(); s && !exa.eof(); s = exa.next())
    days.push_back(exa.field("DATE_EXA").asDate().day());
  EXPECT_THAT(days, ElementsAre(1, 2, 3));
  ASSERT_OK(mes.append());
  ASSERT_OK(mes.field("TYPE").setString("S"));
  ASSERT_OK(mes.post());
  EXPECT_EQ(mes.field("FK_EXA").asInt(), exa.field("PK_EXA").asInt());
  // The measure belongs to the exam that was current when it was added. Moving exa to its first
  // exam makes mes follow, and it holds no row there.
  ASSERT_OK(exa.first());
  EXPECT_TRUE(mes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, NewDatabaseTest,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const ::testing::TestParamInfo<Engine>& i) {
                           return std::string(engineName(i.param));
                         });

}  // namespace
}  // namespace schema::testing
