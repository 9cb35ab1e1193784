// The workstation's scratch tables and the creation of an SQLite installation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "maintenance/schema/create_database.h"
#include "maintenance/schema/schema.h"
#include "maintenance/schema/scratch_tables.h"
#include "maintenance/schema/tests/schema_test_fixture.h"

namespace schema::testing {
namespace {

using platform::db::Database;
using platform::db::ErrorCode;
using platform::db::Table;
using ::testing::ElementsAre;

// The folder is new for each test and removed with the fixture, so file names can be reused
// between tests.
class ScratchTest : public ::testing::Test {
 protected:
  std::filesystem::path file(const char* name) const {
    return std::filesystem::path(dir_.path().toStdString()) / name;
  }
  QTemporaryDir dir_;
};

// A missing table gives an empty list.
std::vector<std::string> fieldNames(Database& db, const std::string& table) {
  std::vector<std::string> names;
  if (const auto def = db.describeTable(table))
    for (const auto& f : def->fields) names.push_back(f.name);
  return names;
}

TEST_F(ScratchTest, TmpStepIsCreatedOnceAndKeepsItsSteps) {
  const auto f = file("local.sqlite");
  ASSERT_OK(createTmpStep(f));
  {
    // The inner block destroys this connection and its cursor before createTmpStep is called on
    // the same file again.
    Database db;
    ASSERT_OK(db.openSqlite(f));
    EXPECT_THAT(fieldNames(db, "TmpStep"), ElementsAre("ID_Acq", "NbImages", "Pied", "Data"));
    Table t(db);
    ASSERT_OK(t.open(kTmpStepTable));
    ASSERT_OK(t.append());
    ASSERT_OK(t.field("Pied").setInt(2));
    ASSERT_OK(t.post());
    EXPECT_EQ(t.lastInsertId(), 1);
  }
  ASSERT_OK(createTmpStep(f));
  Database db;
  ASSERT_OK(db.openSqlite(f));
  Table t(db);
  ASSERT_OK(t.open(kTmpStepTable));
  // A second createTmpStep that made the table anew would lose the step and give 0 rows.
  EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(ScratchTest, ExchangeTablesHaveTheFieldsOfTheFileInItsOrder) {
  Database db;
  ASSERT_OK(db.openSqlite(file("exchange.sqlite"), true));
  ASSERT_OK(createExchangeTables(db));
  ASSERT_OK(createExchangeTables(db));  // twice is harmless
  // ElementsAre compares in order, so tableNames() has to give exactly these seven, sorted by
  // name.
  EXPECT_THAT(db.tableNames(), ElementsAre("TmpBilan", "TmpData", "TmpDocs", "TmpExa", "TmpMes",
                                           "TmpPat", "TmpPosturo"));
  const auto pat = fieldNames(db, "TmpPat");
  // The count is asserted because pat is indexed next; positions count from 0, so 21 is the
  // twenty-second of 28 fields.
  ASSERT_EQ(pat.size(), 28u);
  EXPECT_EQ(pat[2], "NOM");
  EXPECT_EQ(pat[21], "DATE_PAT");  // after CLASSE, unlike Patient
  EXPECT_THAT(fieldNames(db, "TmpPosturo"),
              ElementsAre("ID_Acq", "TypeAcq", "ID_Pla", "CodeType", "Frequence", "Duree",
                          "TypePatient", "Situation", "Data", "Pointure", "Taille", "FK_Norm"));
  const auto bilan = fieldNames(db, "TmpBilan");
  // The number comes from the definition of Bilan, so a field added there is expected in TmpBilan
  // as well.
  EXPECT_EQ(bilan.size(), tableDef("Bilan")->fields.size());
  EXPECT_EQ(bilan.back(), "DETAIL_AUTRE");
  // at(0) throws when a table has no index, which fails the test instead of reading past the list.
  EXPECT_EQ(db.describeTable("TmpExa")->indexes.at(0).name, "FK_PAT");
  EXPECT_EQ(db.describeTable("TmpMes")->indexes.at(0).name, "FK_EXA");
  EXPECT_EQ(db.describeTable("TmpBilan")->indexes.at(0).name, "FK_EXA");
  EXPECT_THAT(db.describeTable("TmpData")->primaryKey, ElementsAre("ID_Acq"));
}

TEST_F(ScratchTest, AnSqliteInstallationIsMadeOnceAtTheCurrentLevel) {
  const auto f = file("vard.sqlite");
  ASSERT_OK(createSqliteDatabase(f));
  Database db;
  ASSERT_OK(db.openSqlite(f));
  EXPECT_EQ(schemaLevel(db), kCurrentLevel);
  EXPECT_EQ(db.tableNames().size(), tables().size());
  // Closed before the second creation is tried, then opened again: the refusal must leave the
  // installation at its level.
  db.close();
  EXPECT_EQ(createSqliteDatabase(f).code(), ErrorCode::BadValue);  // never over a database
  ASSERT_OK(db.openSqlite(f));
  EXPECT_EQ(schemaLevel(db), kCurrentLevel);
}

}  // namespace
}  // namespace schema::testing
