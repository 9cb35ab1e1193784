// The driver on databases of later levels, the Version rows and the summary.
#include <gmock/gmock.h>

#include "maintenance/schema/schema.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"
#include "platform/db/table.h"
#include "platform/text.h"

namespace harvel::testing {
namespace {

using platform::db::Table;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Each;
using ::testing::DoubleEq;
using ::testing::Not;

using LevelTest = UpgradeTest;

// The Patient row at 2.8 is the starting point, so the steps up to V2.8 are skipped and leave no
// line. The widening of PASS_WD is logged without a level because it goes by the width of the
// column, not by a Version row.
TEST_P(LevelTest, AtLevel280OnlyTheLastTwoStepsRun) {
  make(280);
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone) << upgrade().lastError();
  EXPECT_THAT(stepLines(),
              ElementsAre("Docs - V2.9", "Docs - V3.0", "Patient - V3.0", "Users - PASS_WD"));
  // The run ends by bringing every Version row to 3.1, the rows of tables that no step touched
  // included.
  EXPECT_THAT(versions(), Each(DoubleEq(3.1)));
}

// Two different rows decide here. The summary takes the lowest row, so Data at 2.8 gives 280 and
// would switch the button on; the driver starts from the Patient row, which is at 3.1 already, so
// no step runs. The run still writes 3.1 to the Data row.
TEST_P(LevelTest, ThePatientRowChoosesTheStepsTheLowestRowEnablesTheButton) {
  make(310);
  setVersion("Data", 2.8);
  EXPECT_EQ(upgrade().AfficheResume(false).result, 280);
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone);
  EXPECT_THAT(stepLines(), ::testing::IsEmpty());
  EXPECT_THAT(versions(), Each(DoubleEq(3.1)));
}

// The lowest row counts in the summary, so 3.5 among rows at 3.1 gives 310 and not 350. The run
// writes the current level whatever the row held, so a row can go down as well as up.
TEST_P(LevelTest, ARowAboveTheCurrentLevelIsBroughtBackToIt) {
  make(310);
  setVersion("Mesure", 3.5);
  EXPECT_EQ(upgrade().AfficheResume(false).result, 310);
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone);
  EXPECT_THAT(versions(), Each(DoubleEq(3.1)));
}

// The driver has no starting level without the Patient row and gives up before its first step.
// EXPIRE_DATE is a column that the run from level 200 would add to Users, so its absence shows
// that the table was not touched.
TEST_P(LevelTest, WithoutAPatientRowNothingRuns) {
  make(200);
  ASSERT_OK(db().execute("DELETE FROM \"Version\" WHERE \"NomTable\" = ?", {Value("Patient")}));
  EXPECT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kNoPatientRow);
  EXPECT_THAT(stepLines(), ::testing::IsEmpty());
  EXPECT_THAT(fieldNames("Users"), Not(Contains("EXPIRE_DATE")));
}

// The inserted row is the only user before the run. Its name has to be put in upper case before
// the expiry is given, otherwise the search for ADMIN misses it. With the fixed date of 15 March
// 2024, 90 days later is 13 June 2024.
TEST_P(LevelTest, AUserNamedAdminInLowerCaseIsTheAdministrator) {
  make(200);
  ASSERT_OK(db().execute("INSERT INTO \"Users\" (\"NOM\") VALUES (?)", {Value("admin")}));
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone) << upgrade().lastError();
  Table users(db());
  ASSERT_OK(users.open("Users"));
  ASSERT_EQ(users.recordCount(), 1) << "no second administrator";
  EXPECT_EQ(users.field("NOM").asString(), "ADMIN");
  EXPECT_EQ(users.field("EXPIRE_DATE").asDate(), kToday.addDays(90))
      << "its name was not exactly ADMIN when the expiry was given";
}

// MajTableVersion puts back rows that are gone, each at its own starting version: Docs at 2.8 and
// Ville at 2.0. It has to be repeatable, since each window that opens calls it.
TEST_P(LevelTest, MissingVersionRowsAreAddedAtEveryOpening) {
  make(290);
  ASSERT_OK(db().execute("DELETE FROM \"Version\" WHERE \"NomTable\" IN (?, ?)",
                         {Value("Docs"), Value("Ville")}));
  ASSERT_OK(upgrade().MajTableVersion());
  Table v(db());
  ASSERT_OK(v.open("Version"));
  ASSERT_TRUE(v.findKey({Value("Docs")}));
  EXPECT_DOUBLE_EQ(v.field("Version").asDouble(), 2.8);
  ASSERT_TRUE(v.findKey({Value("Ville")}));
  EXPECT_DOUBLE_EQ(v.field("Version").asDouble(), 2.0);
  ASSERT_OK(upgrade().MajTableVersion());
  // The table was opened before the second call, so its rows are read again; otherwise a duplicate
  // added by that call would not show in the count.
  ASSERT_OK(v.refresh());
  EXPECT_EQ(v.recordCount(), static_cast<int>(schema::tables().size()) - 1) << "added once";
  // The two lines are logged by each call, also by the second one, which had no row to add. The
  // check reads lines() because stepLines() leaves out the lines about the Version table.
  EXPECT_THAT(lines(), ElementsAre(kPrefix + "Version - V2", kPrefix + "Version - V2.8",
                                   kPrefix + "Version - V2", kPrefix + "Version - V2.8"));
}

// The renaming belongs to MajTableVersion and not to a numbered step, so it happens without
// MiseAJour. The key User must be gone and not merely joined by Users, or the table would have two
// rows.
TEST_P(LevelTest, TheRowUserBecomesUsers) {
  make(100);
  ASSERT_OK(upgrade().MajTableVersion());
  Table v(db());
  ASSERT_OK(v.open("Version"));
  EXPECT_FALSE(v.findKey({Value("User")}));
  EXPECT_TRUE(v.findKey({Value("Users")}));
}

// Only the table is dropped; its Version row stays. The row therefore still counts for the result
// of 280 and still has its line in the summary, with found set to false.
TEST_P(LevelTest, WithoutTheDocsTableTheSummarySaysSoAndTheDocsStepsSkipIt) {
  make(280);
  ASSERT_OK(db().dropTable("Docs"));
  const Resume r = upgrade().AfficheResume(true);
  EXPECT_EQ(r.result, 280);
  const auto docs = std::find_if(r.rows.begin(), r.rows.end(),
                                 [](const ResumeRow& row) { return row.table == "Docs"; });
  ASSERT_NE(docs, r.rows.end());
  EXPECT_FALSE(docs->found);
  // The version is text made for display, so it carries the decimal separator of the system: 2.8
  // on one machine, 2,8 on another.
  EXPECT_EQ(docs->version, std::string("2") + platform::systemDecimalSeparator() + "8");
  EXPECT_THAT(lines(), ElementsAre("Table non trouvée : Docs"));
  // The command line builds no summary: the steps look at the table themselves.
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone) << upgrade().lastError();
  // Of the four lines a run from level 280 gives, the two about Docs are missing and the others
  // are unchanged. A missing Docs table is skipped and does not fail the step.
  EXPECT_THAT(stepLines(), ElementsAre("Patient - V3.0", "Users - PASS_WD"));
}

// A result of -1 overrides the level: the window enables its button only above 0, although the
// rows at 2.8 would call for an upgrade. The other rows are filled in all the same, as the field
// count of Patient shows.
TEST_P(LevelTest, AMissingPatientOrExamenTableKeepsTheButtonOff) {
  make(280);
  ASSERT_OK(db().dropTable("Examen"));
  const Resume r = upgrade().AfficheResume(false);
  EXPECT_EQ(r.result, -1);
  const auto patient = std::find_if(r.rows.begin(), r.rows.end(),
                                    [](const ResumeRow& row) { return row.table == "Patient"; });
  ASSERT_NE(patient, r.rows.end());
  EXPECT_TRUE(patient->found);
  EXPECT_EQ(patient->fieldCount, static_cast<int>(fieldNames("Patient").size()));
}

// IDJeu is created before the run, as if an earlier run had got that far. The steps must look for
// it first: the run has to succeed and leave three indexes on Jeu in total.
TEST_P(LevelTest, AnIndexThereAlreadyIsNotAddedAgain) {
  make(200);
  ASSERT_OK(db().createIndex("Jeu", {"IDJeu", {"FK_PAT", "DATE_JEU", "TIME"}, true, true}));
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone) << upgrade().lastError();
  EXPECT_EQ(db().describeTable("Jeu")->indexes.size(), 3u);
}

// The trigger makes the append of the administrator fail inside MajV23, after that step has added
// EXPIRE_DATE. The step is undone as a whole, while MajV21, finished earlier, keeps its columns.
TEST_P(LevelTest, AFailedStepIsUndoneTheOnesBeforeItStayAndASecondRunCompletes) {
  make(200);
  refuseNewUsers();
  EXPECT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kStepFailed);
  EXPECT_THAT(upgrade().lastError(), ::testing::HasSubstr("refused by the test"));
  EXPECT_THAT(fieldNames("Posturo"), Contains("FK_STIMU")) << "MajV21 stays done";
  EXPECT_THAT(fieldNames("Users"), Not(Contains("EXPIRE_DATE"))) << "MajV23 is undone";
  // The Version rows are not raised step by step, so they still say 2.0 although MajV21 is done.
  // The second run therefore starts from 2.0 again and has to cope with columns that are already
  // there.
  EXPECT_THAT(versions(), Each(DoubleEq(2.0)));
  EXPECT_THAT(stepLines(), ElementsAre("Posturo - V2.1", "Jeu - V2.1"));

  allowNewUsers();
  lines().clear();
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone) << upgrade().lastError();
  EXPECT_THAT(fieldNames("Users"), Contains("EXPIRE_DATE"));
  EXPECT_THAT(versions(), Each(DoubleEq(3.1)));
}

// The trigger refuses any update of the row named bad. The run puts user names in upper case row
// by row, and one refusal must neither stop the walk nor fail the step: good becomes GOOD, bad
// stays, and the versions still reach 3.1.
TEST_P(LevelTest, ARowTheEngineRefusesStaysAsItWasAndTheWalkGoesOn) {
  make(270);
  for (const char* name : {"bad", "good"})
    ASSERT_OK(db().execute("INSERT INTO \"Users\" (\"NOM\") VALUES (?)", {Value(name)}));
  if (GetParam() == Engine::Sqlite) {
    ASSERT_OK(db().execute("CREATE TRIGGER \"keep\" BEFORE UPDATE ON \"Users\" "
                           "WHEN OLD.\"NOM\" = 'bad' BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  } else {
    // PostgreSQL aborts the surrounding transaction when a statement raises an exception, so the
    // refused row has to be isolated for the following rows to be updated. The function returns
    // NEW because a BEFORE row trigger that returns NULL would silently skip the update of the
    // good row.
    ASSERT_OK(db().execute("CREATE FUNCTION keep() RETURNS trigger LANGUAGE plpgsql AS $$ "
                           "BEGIN IF OLD.\"NOM\" = 'bad' THEN RAISE EXCEPTION 'kept'; END IF; "
                           "RETURN NEW; END $$"));
    ASSERT_OK(db().execute("CREATE TRIGGER \"keep\" BEFORE UPDATE ON \"Users\" "
                           "FOR EACH ROW EXECUTE FUNCTION keep()"));
  }
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone) << upgrade().lastError();
  Table users(db());
  ASSERT_OK(users.open("Users"));
  EXPECT_TRUE(users.locate("NOM", Value("bad")));
  EXPECT_TRUE(users.locate("NOM", Value("GOOD")));
  EXPECT_THAT(versions(), Each(DoubleEq(3.1)));
}

// The database is at the current level, so the width of the column is the only reason for work.
// Widening must carry over the rows, their keys and the position of the key counter.
TEST_P(LevelTest, ANarrowPasswordIsWidenedKeepingRowsAndKeys) {
  make(310);
  ASSERT_OK(db().changeFieldWidth("Users", "PASS_WD", schema::kOldPassWdWidth));
  for (const char* name : {"MARTIN", "DURAND", "GONE"})
    ASSERT_OK(db().execute("INSERT INTO \"Users\" (\"NOM\", \"PASS_WD\") VALUES (?, ?)",
                           {Value(name), Value(std::string("p-") + name)}));
  // One user exists from the start with key 1, so MARTIN gets 2, DURAND 3 and GONE 4. Deleting the
  // last row shows whether the counter survives: the next key must be 5, and a counter restarted
  // from the highest remaining key would give 4.
  ASSERT_OK(db().execute("DELETE FROM \"Users\" WHERE \"NOM\" = ?", {Value("GONE")}));
  EXPECT_EQ(upgrade().AfficheResume(false).result, 310);
  EXPECT_TRUE(upgrade().passWdTooNarrow());

  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone) << upgrade().lastError();
  // The count is 2, for MARTIN and DURAND; GONE was deleted before the run, and the user that was
  // there from the start is not counted.
  EXPECT_THAT(stepLines(), ElementsAre("Users - PASS_WD",
                                       "Users - mots de passe en clair effacés : 2"));
  EXPECT_FALSE(upgrade().passWdTooNarrow());
  EXPECT_EQ(db().describeTable("Users")->field("PASS_WD")->width, schema::kPassWdWidth);
  Table users(db());
  ASSERT_OK(users.open("Users"));
  ASSERT_EQ(users.recordCount(), 3);
  ASSERT_TRUE(users.locate("NOM", Value("DURAND")));
  EXPECT_EQ(users.field("PK_USE").asInt(), 3);
  EXPECT_TRUE(users.field("PASS_WD").isNull()) << "a password kept in the clear is cleared";
  // The next key follows the deleted row; a whole hash fits.
  const std::string hash = "$argon2id$v=19$m=65536,t=2,p=1$" + std::string(66, 'h');
  // The parameters take 31 characters and the filler 66. The assertion keeps the test meaningful
  // if the literal is edited.
  ASSERT_EQ(hash.size(), 97u);
  ASSERT_OK(users.append());
  ASSERT_OK(users.setValue("NOM", Value("NEW")));
  ASSERT_OK(users.setValue("PASS_WD", Value(hash)));
  ASSERT_OK(users.post());
  EXPECT_EQ(users.lastInsertId(), 5);
  ASSERT_TRUE(users.locate("NOM", Value("NEW")));
  EXPECT_EQ(users.field("PASS_WD").asString(), hash);
  // A second run finds nothing to widen.
  lines().clear();
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone);
  EXPECT_THAT(stepLines(), ::testing::IsEmpty());
}

// A password an older version kept as typed does not survive the upgrade: its user sets
// a new one at the next login. Hashes and empty values stay as they are.
TEST_P(LevelTest, PasswordsKeptInTheClearAreClearedAndCounted) {
  make(230);
  const std::string hash = "$argon2id$v=19$m=8,t=1,p=1$hh";  // as wide as PASS_WD is here
  // Three of these six are cleared and counted: MARTIN, a plain word; MAJ, since the prefix is
  // compared with its case; and COURT, which starts like a hash but stops before the whole prefix.
  // DURAND has the prefix and is kept. VIDE and NUL hold nothing to clear and do not count.
  const std::pair<const char*, Value> users[] = {
      {"MARTIN", Value("secret1")}, {"DURAND", Value(hash)},        {"VIDE", Value("")},
      {"NUL", Value()},             {"MAJ", Value("$ARGON2ID$x")}, {"COURT", Value("$argon2")},
  };
  for (const auto& [name, password] : users)
    ASSERT_OK(db().execute("INSERT INTO \"Users\" (\"NOM\", \"PASS_WD\") VALUES (?, ?)",
                           {Value(name), password}));
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone) << upgrade().lastError();
  EXPECT_THAT(stepLines(), Contains("Users - mots de passe en clair effacés : 3"));
  // A missing row gives a marker instead of an empty string, so a user lost in the upgrade cannot
  // pass for one whose password was cleared.
  const auto stored = [&](const char* name) {
    platform::db::ResultSet rs;
    EXPECT_TRUE(db().query("SELECT \"PASS_WD\" FROM \"Users\" WHERE \"NOM\" = ?", {Value(name)},
                           &rs).ok());
    return rs.rows.empty() ? std::string("<no row>") : rs.rows[0][0].asString();
  };
  // Cleared, empty and null passwords all read as an empty string here, so this check does not
  // tell them apart; the count in the log line above does separate the cleared ones.
  for (const char* name : {"MARTIN", "MAJ", "COURT", "VIDE", "NUL"}) EXPECT_EQ(stored(name), "") << name;
  EXPECT_EQ(stored("DURAND"), hash);
  platform::db::ResultSet clear;
  ASSERT_OK(db().query("SELECT count(*) FROM \"Users\" WHERE \"PASS_WD\" = 'secret1'", {}, &clear));
  EXPECT_EQ(clear.rows[0][0].asInt(), 0);
  // A second run finds nothing more.
  lines().clear();
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone);
  EXPECT_THAT(stepLines(), ::testing::IsEmpty());
}

// The ordering companions exist on PostgreSQL only. There they are dropped and must come back with
// a line for each table; on SQLite the same run has nothing to do and logs nothing.
TEST_P(LevelTest, IndexesMadeBeforeTheirOrderingCompanionsGetThemOnce) {
  make(310);
  // Each call goes ahead only if the one before succeeded, and the first failure is returned, so
  // that the caller can look at its code. The cancel gives up the row that could not be posted.
  const auto addPatient = [&](const char* nom, const char* prenom) {
    Table t(db());
    platform::db::Status s = t.open("Patient");
    if (s) s = t.append();
    if (s) s = t.setValue("NOM", Value(nom));
    if (s) s = t.setValue("PRENOM", Value(prenom));
    // Empty birth dates would never be twins.
    if (s) s = t.field("BIRTHDT").setDate(QDate(1970, 1, 2));
    if (s) s = t.post();
    if (!s) t.cancel();
    return s;
  };
  ASSERT_OK(addPatient("DURAND", "Paul"));
  ASSERT_OK(addPatient("martin", "Paul"));
  dropOrderIndexes();
  const bool postgres = GetParam() == platform::db::Engine::Postgres;
  EXPECT_EQ(upgrade().orderIndexesMissing(), postgres);

  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone) << upgrade().lastError();
  // A superset is asked for because other tables with indexes may log a line as well.
  if (postgres)
    EXPECT_THAT(stepLines(), ::testing::IsSupersetOf({"Patient - Index", "Examen - Index",
                                                      "Mesure - Index", "Users - Index"}));
  else
    EXPECT_THAT(stepLines(), ::testing::IsEmpty());
  EXPECT_FALSE(upgrade().orderIndexesMissing());
  for (const auto& def : schema::tables())
    EXPECT_THAT(db().indexesLackingOrder(def.name), ::testing::IsEmpty()) << def.name;
  // The named indexes are as they were: the unique one still refuses a twin.
  EXPECT_EQ(db().describeTable("Patient")->indexes.size(),
            schema::tableDef("Patient")->indexes.size());
  // This name differs from the stored martin, Paul only in case and has the same birth date, so
  // the refusal also shows that the unique index ignores case.
  EXPECT_EQ(addPatient("Martin", "PAUL").code(), platform::db::ErrorCode::KeyViolation);
  Table patients(db());
  ASSERT_OK(patients.open("Patient", "Patient_Existant"));
  // The refused twin has left no row behind, and the set opened through the index starts with
  // DURAND.
  ASSERT_EQ(patients.recordCount(), 2);
  EXPECT_EQ(patients.field("NOM").asString(), "DURAND");

  lines().clear();
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone);
  EXPECT_THAT(stepLines(), ::testing::IsEmpty());
}

// Table and column names are found in any case, so patient and date reach the Patient table and
// its DATE column. An unknown column or an unknown table gives a failed status, which converts to
// false.
TEST_P(LevelTest, ColumnsAreRenamedAndRestructuredByTheirNameInAnyCase) {
  make(90);
  ASSERT_OK(upgrade().RenommeChamp("patient", "date", "DATE_PAT"));
  EXPECT_THAT(fieldNames("Patient"), Contains("DATE_PAT"));
  ASSERT_OK(upgrade().RestructureChamp("Patient", "nom", "", 40));
  EXPECT_EQ(db().describeTable("Patient")->field("NOM")->width, 40);
  EXPECT_FALSE(upgrade().RenommeChamp("Patient", "NOPE", "X"));
  EXPECT_FALSE(upgrade().RenommeChamp("Nope", "DATE", "X"));
}

// The level is current and no Version row is behind, yet the run puts the index back: this check,
// like the width of PASS_WD, goes by what the database holds and not by its level.
TEST_P(LevelTest, TheAgendaIndexIsAddedWhenMissingAndOnlyThen) {
  make(310);
  ASSERT_OK(db().dropIndex("rdv", "DateUser"));
  // The table is described afresh at each call, so the same function serves before and after the
  // run.
  const auto indexNames = [&] {
    std::vector<std::string> names;
    const auto rdv = db().describeTable("rdv");
    for (const auto& ix : rdv->indexes) names.push_back(ix.name);
    return names;
  };
  // DateUser was the only index of rdv, so after the run a list of exactly one name shows that
  // nothing else was added.
  ASSERT_THAT(indexNames(), ::testing::IsEmpty());
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone) << upgrade().lastError();
  EXPECT_THAT(indexNames(), ElementsAre("DateUser"));
  EXPECT_THAT(stepLines(), ElementsAre("rdv - Index DateUser"));
  // On PostgreSQL the restored index needs its ordering companion too; without it the next run
  // would find work again and the check for an empty log would fail.
  for (const auto& def : schema::tables())
    EXPECT_THAT(db().indexesLackingOrder(def.name), ::testing::IsEmpty()) << def.name;

  lines().clear();
  ASSERT_EQ(upgrade().MiseAJour(), SchemaUpgrade::kDone);
  EXPECT_THAT(stepLines(), ::testing::IsEmpty());
  EXPECT_THAT(indexNames(), ElementsAre("DateUser"));
}

// The bodies above are patterns that run only through an instantiation, here once for SQLite and
// once for PostgreSQL.
INSTANTIATE_ON_BOTH_ENGINES(LevelTest);

}  // namespace
}  // namespace harvel::testing
