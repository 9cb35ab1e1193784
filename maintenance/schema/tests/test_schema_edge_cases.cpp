// The edge cases of the schema, each on a new database of each engine.
#include <gtest/gtest.h>

#include <functional>

#include "maintenance/schema/schema.h"
#include "maintenance/schema/tests/schema_test_fixture.h"

namespace schema::testing {
namespace {

using platform::db::Database;
using platform::db::ErrorCode;
using platform::db::Status;
using platform::db::Table;

// The three fields that together must be unique among patients.
struct Patient {
  const char* nom;
  const char* prenom;
  QDate birth;
};

// Each step runs only while the status is good, so the first failure is what the caller gets. A
// duplicate is reported through this return value, which lets a case expect KeyViolation instead
// of ending.
Status addPatient(Database& db, const Patient& p) {
  Table t(db);
  Status s = t.open("Patient", "Patient_Existant");
  if (s) s = t.append();
  if (s) s = t.field("NOM").setString(p.nom);
  if (s) s = t.field("PRENOM").setString(p.prenom);
  if (s) s = t.field("BIRTHDT").setDate(p.birth);
  return s ? t.post() : s;
}

Status addType(Database& db, const char* code) {
  Table t(db);
  Status s = t.open("Type", "Protocole existant");
  if (s) s = t.append();
  if (s) s = t.field("CODE").setString(code);
  return s ? t.post() : s;
}

// The name becomes part of the GoogleTest name, so it has to be unique and made of letters, digits
// and underscores. The check gets a new database each time and may change or delete rows freely.
struct EdgeCase {
  const char* name;
  std::function<void(Database&)> check;
};

const QDate kBirth(1980, 5, 4);

// The list is built on the first call and then kept, so the range, the test names and the checks
// below all index the same cases. An entry added here is run without any other change.
const std::vector<EdgeCase>& edgeCases() {
  static const std::vector<EdgeCase> cases = {
      {"AllRowsAtTheCurrentVersionGiveLevel310",
       [](Database& db) { EXPECT_EQ(schemaLevel(db), 310); }},
      {"RowsAt31WithOneAt28GiveLevel280",
       [](Database& db) {
         // The smallest version decides: one row at 2.8 among rows at 3.1 gives 2.8 times 100,
         // which is 280.
         ASSERT_OK(db.execute("UPDATE \"Version\" SET \"Version\" = ? WHERE \"NomTable\" = ?",
                              {2.8, "Docs"}));
         EXPECT_EQ(schemaLevel(db), 280);
       }},
      {"AnEmptyVersionTableGivesLevel0",
       [](Database& db) {
         ASSERT_OK(db.execute("DELETE FROM \"Version\""));
         EXPECT_EQ(schemaLevel(db), 0);
       }},
      {"AnEmptyVersionValueGivesLevel0",
       [](Database& db) {
         // A null version counts as 0, and as the minimum it pulls the level to 0 although the
         // other rows stay at 3.1.
         ASSERT_OK(db.execute("UPDATE \"Version\" SET \"Version\" = NULL WHERE \"NomTable\" = ?",
                              {"Patient"}));
         EXPECT_EQ(schemaLevel(db), 0);
       }},
      {"TheSamePatientInAnotherLetterCaseOrWithoutAccentsIsRefused",
       [](Database& db) {
         ASSERT_OK(addPatient(db, {"Dupré", "Élodie", kBirth}));
         for (const Patient& again :
              {Patient{"DUPRÉ", "ÉLODIE", kBirth}, Patient{"dupré", "élodie", kBirth},
               Patient{"Dupre", "Elodie", kBirth}}) {
           const Status s = addPatient(db, again);
           EXPECT_EQ(s.code(), ErrorCode::KeyViolation) << again.nom << " " << again.prenom;
         }
         // Only the three fields together are unique.
         ASSERT_OK(addPatient(db, {"Dupré", "Élodie", kBirth.addDays(1)}));
         ASSERT_OK(addPatient(db, {"Dupré", "Élise", kBirth}));
         Table t(db);
         ASSERT_OK(t.open("Patient"));
         // The first patient, the one born a day later and Élise; the three refused spellings left
         // no row behind.
         EXPECT_EQ(t.recordCount(), 3);
       }},
      {"ATypeCodeDifferingOnlyInCaseIsRefused",
       [](Database& db) {
         ASSERT_OK(addType(db, "Romberg"));
         EXPECT_EQ(addType(db, "ROMBERG").code(), ErrorCode::KeyViolation);
         EXPECT_EQ(addType(db, "romberg").code(), ErrorCode::KeyViolation);
         ASSERT_OK(addType(db, "Romberg 2"));
       }},
      {"ADataRowWithAnEmptyZippedReadsAsUncompressed",
       [](Database& db) {
         Table t(db);
         ASSERT_OK(t.open("Data"));
         ASSERT_OK(t.append());
         ASSERT_OK(t.field("NbImages").setInt(1));
         ASSERT_OK(t.field("Data").setBytes({1, 2, 3}));
         ASSERT_OK(t.post());
         ASSERT_OK(t.refresh());
         EXPECT_TRUE(t.field("Zipped").isNull());
         EXPECT_EQ(t.field("Zipped").asInt(), 0);  // 0: the images as they are
         ASSERT_OK(t.edit());
         // The field is named in lower case here and read back as Zipped: field names are found
         // without regard to case.
         ASSERT_OK(t.field("zipped").setInt(1));
         ASSERT_OK(t.post());
         EXPECT_EQ(t.field("Zipped").asInt(), 1);
       }},
  };
  return cases;
}

class SchemaEdgeCaseTest : public NewInstallationTest<std::tuple<Engine, size_t>> {
 protected:
  void SetUp() override { makeDatabase(std::get<0>(GetParam())); }
};

TEST_P(SchemaEdgeCaseTest, Holds) {
  edgeCases()[std::get<1>(GetParam())].check(db());
}

// Combine pairs both engines with each index, so a case runs once per engine. The parameter holds
// the index, not the case; Holds and the name function look it up in edgeCases().
INSTANTIATE_TEST_SUITE_P(Engines, SchemaEdgeCaseTest,
                         ::testing::Combine(::testing::Values(Engine::Sqlite, Engine::Postgres),
                                            ::testing::Range<size_t>(0, edgeCases().size())),
                         [](const ::testing::TestParamInfo<std::tuple<Engine, size_t>>& info) {
                           return std::string(engineName(std::get<0>(info.param))) + "_" +
                                  edgeCases()[std::get<1>(info.param)].name;
                         });

}  // namespace
}  // namespace schema::testing
