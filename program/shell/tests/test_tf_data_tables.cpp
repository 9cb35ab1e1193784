// The data module's cursors and its cascade deletes, on both engines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/prompt.h"
#include "shell/tests/program_db_fixture.h"
#include "shell/tf_data.h"

namespace vard99 {
namespace {

namespace db = platform::db;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Two patients. Anne has two examinations, each with a static measurement, a posture
// measurement whose acquisition row points to its posture samples, a measurement taken
// over from the earlier posture product (kind W) and an assessment row. Bob has one
// examination with one posture measurement. Posture keys are shifted against the
// acquisition keys, so that a posture row may carry the key of an acquisition row
// that does not point to it.
class TfDataTablesTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (int i = 0; i < 4; ++i) strayPosture_.push_back(add("Posturo", {{"CodeType", "stray"}}));
    anne_ = add("Patient", {{"NOM", "MARTIN"}, {"PRENOM", "Anne"}});
    bob_ = add("Patient", {{"NOM", "DURAND"}, {"PRENOM", "Bob"}});
    for (int e = 0; e < 2; ++e) anneExams_.push_back(addExam(anne_, e));
    bobExam_ = addExam(bob_, 5);
    ASSERT_FALSE(config_.TerminateRequested);
  }

  int64_t addMeasure(int64_t exam, const char* kind, bool withPosture) {
    const int64_t posture = withPosture ? add("Posturo", {{"CodeType", kind}}) : 0;
    const int64_t acq = add("Data", {{"TypeAcq", 0}, {"VP", posture}});
    return add("Mesure", {{"FK_EXA", exam}, {"TYPE", kind}, {"FK_DAT", acq}});
  }
  int64_t addExam(int64_t patient, int day) {
    const int64_t exam =
        add("Examen", {{"FK_PAT", patient}, {"DATE_EXA", QDate(2024, 3, 1 + day)}, {"FLAG1", 0}});
    addMeasure(exam, "S", false);
    addMeasure(exam, "P", true);
    addMeasure(exam, "W", true);
    add("Bilan", {{"FK_EXA", exam}, {"PIED_G", "creux"}});
    return exam;
  }

  std::vector<std::string> column(const std::string& sql) { return texts(sql); }
  // Everything the cascade may touch, to compare before and after.
  std::vector<int64_t> counts() {
    return {count("Patient"), count("Examen"),  count("Mesure"),
            count("Bilan"),   count("Posturo"), count("Data")};
  }
  bool onPatient(int64_t key) {
    return data().tPat.locate("PK_PAT", db::Value(key)) &&
           data().tPat.field("PK_PAT").asInt64() == key;
  }

  std::vector<int64_t> strayPosture_;
  int64_t anne_ = 0, bob_ = 0, bobExam_ = 0;
  std::vector<int64_t> anneExams_;
};

TEST_P(TfDataTablesTest, TheCurrentPatientShowsItsExaminationsAndTheirMeasurementsButNoW) {
  ASSERT_TRUE(onPatient(anne_));
  EXPECT_EQ(data().tExa.recordCount(), 2);
  EXPECT_EQ(data().tExa.field("FK_PAT").asInt64(), anne_);
  std::vector<std::string> kinds;
  ASSERT_TRUE(data().tMes.first().ok());
  while (!data().tMes.eof()) {
    kinds.push_back(data().tMes.field("TYPE").asString());
    ASSERT_TRUE(data().tMes.next().ok());
  }
  EXPECT_THAT(kinds, UnorderedElementsAre("S", "P"));
  EXPECT_EQ(data().tBilan.recordCount(), 1);
  EXPECT_EQ(data().tBilan.field("FK_EXA").asInt64(), data().tExa.field("PK_EXA").asInt64());
  // The posture measurement's acquisition row, and the posture row it points to.
  ASSERT_TRUE(data().tMes.locate("TYPE", db::Value("P")));
  EXPECT_EQ(data().tData.field("ID_Acq").asInt64(), data().tMes.field("FK_DAT").asInt64());
  EXPECT_EQ(data().tPosturo.field("ID_Acq").asInt64(), data().tData.field("VP").asInt64());
  EXPECT_EQ(data().tPosturo.field("CodeType").asString(), "P");

  ASSERT_TRUE(onPatient(bob_));
  EXPECT_EQ(data().tExa.recordCount(), 1);
  EXPECT_EQ(data().tExa.field("PK_EXA").asInt64(), bobExam_);
}

TEST_P(TfDataTablesTest, DeletingAPatientTakesItsExaminationsAssessmentsMeasurementsAndPosture) {
  ASSERT_TRUE(onPatient(anne_));
  const int64_t bilansBefore = count("Bilan");
  ASSERT_OK(data().tPat.remove());
  EXPECT_EQ(column("SELECT \"PK_PAT\" FROM \"Patient\""),
            std::vector<std::string>{std::to_string(bob_)});
  EXPECT_EQ(column("SELECT \"PK_EXA\" FROM \"Examen\""),
            std::vector<std::string>{std::to_string(bobExam_)});
  EXPECT_EQ(count("Bilan"), bilansBefore - 2);
  // Bob's measurements, and Anne's of kind W, which the cascade leaves.
  EXPECT_THAT(
      column("SELECT \"TYPE\" FROM \"Mesure\" WHERE \"FK_EXA\" <> " + std::to_string(bobExam_)),
      ElementsAre("W", "W"));
  // Posture rows: the strays, the two of Anne's W measurements and Bob's two.
  EXPECT_THAT(column("SELECT \"CodeType\" FROM \"Posturo\" ORDER BY \"ID_Acq\""),
              ElementsAre("stray", "stray", "stray", "stray", "W", "W", "P", "W"));
  EXPECT_EQ(count("Data"), 9);  // acquisition rows are the callers' to remove
  EXPECT_EQ(data().tPat.field("PK_PAT").asInt64(), bob_);
  EXPECT_EQ(data().tExa.recordCount(), 1);
}

TEST_P(TfDataTablesTest, DeletingAMeasurementTakesThePostureRowItsAcquisitionPointsTo) {
  ASSERT_TRUE(onPatient(bob_));
  ASSERT_TRUE(data().tMes.locate("TYPE", db::Value("P")));
  const int64_t vp = data().tData.field("VP").asInt64();
  ASSERT_NE(vp, data().tMes.field("FK_DAT").asInt64());
  ASSERT_OK(data().tMes.remove());
  EXPECT_THAT(column("SELECT \"ID_Acq\" FROM \"Posturo\" WHERE \"ID_Acq\" = " + std::to_string(vp)),
              ElementsAre());
  EXPECT_EQ(count("Posturo"), 9);
}

// A failure in the middle of the cascade (the database refuses the second
// examination's assessment row) leaves every row in place and the cursors on them.
TEST_P(TfDataTablesTest, ACascadeThatFailsInTheMiddleDeletesNothing) {
  const std::string secondBilan =
      column("SELECT \"PK_BIL\" FROM \"Bilan\" WHERE \"FK_EXA\" = " + std::to_string(anneExams_[1]))
          .at(0);
  if (GetParam() == db::Engine::Sqlite) {
    ASSERT_OK(db().execute(
        "CREATE TRIGGER refuse BEFORE DELETE ON \"Bilan\" WHEN old.\"PK_BIL\" = " + secondBilan +
        " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  } else {
    ASSERT_OK(
        db().execute("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                     "'refused'; END $$ LANGUAGE plpgsql"));
    ASSERT_OK(
        db().execute("CREATE TRIGGER refuse BEFORE DELETE ON \"Bilan\" FOR EACH ROW WHEN "
                     "(OLD.\"PK_BIL\" = " +
                     secondBilan + ") EXECUTE FUNCTION refuse()"));
  }
  const auto before = counts();
  ASSERT_TRUE(onPatient(anne_));
  EXPECT_FALSE(data().tPat.remove().ok());
  EXPECT_EQ(counts(), before);
  EXPECT_EQ(data().tPat.field("PK_PAT").asInt64(), anne_);
  EXPECT_EQ(data().tExa.recordCount(), 2);
  EXPECT_EQ(data().tMes.recordCount(), 2);
  EXPECT_EQ(data().DB.transactionDepth(), 0);
}

TEST_P(TfDataTablesTest, TheReferenceValuesShowOnlyTypeZero) {
  add("RefValue", {{"Type", 0}, {"MinVal", 1.0}});
  add("RefValue", {{"Type", 1}, {"MinVal", 2.0}});
  ASSERT_OK(data().TRef.refresh());
  EXPECT_EQ(data().TRef.recordCount(), 1);
  EXPECT_EQ(data().TRef.field("MinVal").asDouble(), 1.0);
}

TEST_P(TfDataTablesTest, TheSharedQueriesRunAsTheyStand) {
  add("BilanParam", {{"TYPE", 1}, {"COTE", 1}, {"NOM", "Plat"}});
  add("BilanParam", {{"TYPE", 1}, {"COTE", 2}, {"NOM", "Creux"}});
  for (db::Query* q : {&data().qStatCpt, &data().QStatCptM, &data().QStatCptF, &data().qListPres,
                       &data().qListPath, &data().qListProf, &data().QueryG, &data().QueryD}) {
    EXPECT_OK(q->open());
    q->close();
  }
  ASSERT_OK(data().QueryG.open());
  EXPECT_EQ(data().QueryG.value("NOM").asString(), "Plat");
  ASSERT_OK(data().QueryD.open());
  EXPECT_EQ(data().QueryD.value("NOM").asString(), "Creux");
}

TEST_P(TfDataTablesTest, TheSharedFileDialogsAskWithTheirTitles) {
  platform::ScriptedResponder responder;
  responder.answer(platform::Answer::Ok, "/data/in.csv").answer(platform::Answer::Ok, "/data/out");
  platform::setResponderForTests(&responder);
  std::string path;
  EXPECT_TRUE(data().OpenDial({true, "ignored", "/data", "", "CSV (*.csv)", "", false}, path));
  EXPECT_EQ(path, "/data/in.csv");
  EXPECT_TRUE(data().SaveDial({false, "ignored", "/data", "liste", "", "csv", false}, path));
  EXPECT_EQ(path, "/data/out");
  platform::setResponderForTests(nullptr);
  ASSERT_EQ(responder.asked().size(), 2u);
  EXPECT_EQ(responder.asked()[0].kind, platform::PromptKind::OpenFile);
  EXPECT_EQ(responder.asked()[0].caption, "Ouvrir");
  EXPECT_EQ(responder.asked()[0].filter, "CSV (*.csv)");
  EXPECT_EQ(responder.asked()[1].kind, platform::PromptKind::SaveFile);
  EXPECT_EQ(responder.asked()[1].caption, "Enregistrer sous");
  EXPECT_TRUE(responder.asked()[1].confirmOverwrite);
  EXPECT_EQ(responder.asked()[1].defaultSuffix, "csv");
}

INSTANTIATE_PROGRAM_DB_TEST(TfDataTablesTest);

}  // namespace
}  // namespace vard99
