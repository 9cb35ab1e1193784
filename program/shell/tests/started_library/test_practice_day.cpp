// A day at the practice on each engine, offscreen: the program as its main() starts it,
// worked through its controls, closed and started again.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "shell/tests/started_library/practice_day_multi_step.h"
#include "shell/tests/started_library/practice_day_posture.h"
#include "shell/tests/started_library/practice_day_steps.h"
#include "shell/tests/started_library/practice_day_walkway.h"

namespace vard99::testing {
namespace {

TEST_P(PracticeDay, ThreePatientsRecordedPrintedSavedBackedUpAndFoundTheNextMorning) {
  FirstStart();
  if (HasFatalFailure()) return;
  SecondStart();
  ExpectTheDayKept();
}

TEST_P(PosturePracticeDay, AProtocolsCoupledSeriesRecordedShownAgainstItsNormAndCompared) {
  responder_.answer(platform::Answer::Ok, "", kPassword).answer(platform::Answer::Ok, "", kPassword);
  EXPECT_EQ(RunProgram("", [this] { WorkTheMorning(); }), 0);
  EXPECT_TRUE(std::filesystem::exists(backupFolder_)) << "the backup made at closing";
  // The next start finds both plates again.
  EXPECT_EQ(RunProgram(kPassword, [this] {
              ExpectBothPlatesFound();
              Shot("lendemain_posturo");
              Quit();
            }),
            0);
  // What the practice keeps, read where the program keeps it.
  platform::db::Database kept;
  ASSERT_OK(kept.openAlias(kMainAlias, home_));
  const auto all = [&kept](const std::string& sql) {
    platform::db::ResultSet rs;
    const auto s = kept.query(sql, {}, &rs);
    EXPECT_TRUE(s.ok()) << s.message();
    std::vector<std::string> texts;
    for (const auto& row : rs.rows) texts.push_back(row.empty() ? "<none>" : row[0].asString());
    return texts;
  };
  const auto one = [&all](const std::string& sql) {
    const auto texts = all(sql);
    return texts.empty() ? std::string("<none>") : texts[0];
  };
  EXPECT_EQ(one("SELECT \"NOM\" FROM \"Norme\" WHERE \"SURF_Max\" = 250"), "Adulte");
  EXPECT_EQ(one("SELECT \"MES_1\" FROM \"Type\" WHERE \"CODE\" = 'ROMBERG'"), "0000000");
  EXPECT_EQ(one("SELECT \"MES_2\" FROM \"Type\" WHERE \"CODE\" = 'ROMBERG'"), "1000000");
  EXPECT_EQ(one("SELECT n.\"NOM\" FROM \"Type\" t JOIN \"Norme\" n ON n.\"PK_NORME\" = t.\"FK_NORM_2\""),
            "Adulte");
  // The series: one examination, two coupled measurements, each with its posture row
  // under the protocol's code; no row left empty.
  EXPECT_EQ(one("SELECT COUNT(*) FROM \"Examen\""), "1");
  EXPECT_EQ(all("SELECT m.\"TYPE\" FROM \"Mesure\" m ORDER BY m.\"PK_MES\""),
            (std::vector<std::string>{"C", "C"}));
  EXPECT_EQ(all("SELECT p.\"CodeType\" FROM \"Mesure\" m JOIN \"Data\" d ON d.\"ID_Acq\" = m.\"FK_DAT\""
                " JOIN \"Posturo\" p ON p.\"ID_Acq\" = d.\"VP\" ORDER BY m.\"PK_MES\""),
            (std::vector<std::string>{"ROMBERG", "ROMBERG"}));
  EXPECT_EQ(one("SELECT COUNT(*) FROM \"Mesure\" WHERE \"FK_DAT\" IS NULL OR \"FK_EXA\" IS NULL"), "0");
  // The coupled log: a line per recording, completed with the patient's fields.
  std::vector<std::string> lines;
  {
    std::istringstream log(read("_kelmo.log"));
    for (std::string line; std::getline(log, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }
  ASSERT_EQ(lines.size(), 10u) << read("_kelmo.log");
  const std::vector<std::string> keys = all("SELECT \"PK_MES\" FROM \"Mesure\" ORDER BY \"PK_MES\"");
  const std::string patientKey = one("SELECT \"PK_PAT\" FROM \"Patient\"");
  ASSERT_EQ(keys.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const std::string& line = lines[8 + i];
    EXPECT_NE(line.find(";" + keys[i] + ";ROUSSEAU;" + patientKey + ";"), std::string::npos)
        << line;
  }
  // The posture report as printed: the patient, the French captions, the date as the
  // practice writes it, and the page's surface.
  const std::string text =
      platform::report::testing::pdfText(QString::fromStdString(pdf_.string())).toStdString();
  EXPECT_NE(text.find("ROUSSEAU"), std::string::npos) << text;
  EXPECT_NE(text.find("Surface"), std::string::npos) << text;
  EXPECT_NE(text.find(QDate::currentDate().toString("dd/MM/yyyy").toStdString()), std::string::npos)
      << text;
  EXPECT_NE(text.find(surfaceShown_), std::string::npos) << surfaceShown_ << " in " << text;
}

TEST_P(PosturePracticeDay, APosturePlateThatDoesNotAnswerIsToldAndLeavesTheAcquisitionsOff) {
  peer().SetSilent(true);  // the plate's peer stopped before the program starts
  responder_.answer(platform::Answer::Ok, "", kPassword).answer(platform::Answer::Ok, "", kPassword);
  EXPECT_EQ(RunProgram("", [this] {
              EXPECT_EQ(Config().PlateFamily, PlateFamilyCode::Posture);
              EXPECT_FALSE(Config().AcquisitionsEnabled);
              EXPECT_FALSE(ctl("cap_Mesure_New")->isEnabled());
              Quit();
            }),
            0);
  const std::vector<std::string> told = messages();
  EXPECT_NE(std::find(told.begin(), told.end(), "Plate-forme posturo absente ou défectueuse !"),
            told.end());
  EXPECT_EQ(std::find(told.begin(), told.end(),
                      "Plate forme dora non détectée. Veuillez quitter le logiciel, puis "
                      "débrancher et rebrancher la plate-forme avant de relancer."),
            told.end());
  platform::db::Database kept;
  ASSERT_OK(kept.openAlias(kMainAlias, home_));
  platform::db::ResultSet rs;
  ASSERT_OK(kept.query("SELECT COUNT(*) FROM \"Mesure\"", {}, &rs));
  EXPECT_EQ(rs.rows.at(0).at(0).asString(), "0");
}

TEST_P(PosturePracticeDay, ADamagedPostureStreamRefusesTheRecordingAndTheNextSeriesWorks) {
  responder_.answer(platform::Answer::Ok, "", kPassword).answer(platform::Answer::Ok, "", kPassword);
  int stored = -1;
  EXPECT_EQ(RunProgram("", [this, &stored] {
              TypeTheNorm();
              TypeTheProtocol();
              CreatePatient(kDayPatients[0]);
              messages();
              RecordASeriesOnADamagedStream();
              EXPECT_FALSE(refusal_.empty()) << "the refusal is told";
              stored = main_->Mesures()->Slot(1).AcqKey;
              RecordTheCoupledSeries();
              Quit();
            }),
            0);
  EXPECT_EQ(stored, 0) << "nothing of the refused recording is loaded";
  platform::db::Database kept;
  ASSERT_OK(kept.openAlias(kMainAlias, home_));
  platform::db::ResultSet rs;
  ASSERT_OK(kept.query("SELECT COUNT(*) FROM \"Mesure\"", {}, &rs));
  EXPECT_EQ(rs.rows.at(0).at(0).asString(), "2") << "the second series alone";
  ASSERT_OK(kept.query("SELECT COUNT(*) FROM \"Posturo\"", {}, &rs));
  EXPECT_EQ(rs.rows.at(0).at(0).asString(), "2");
}

TEST_P(WalkwayPracticeDay, AWalkShownWithItsSpatioTemporalTableAndItsStepSynthesis) {
  responder_.answer(platform::Answer::Ok, "", kPassword).answer(platform::Answer::Ok, "", kPassword);
  EXPECT_EQ(RunProgram("", [this] { WorkTheMorning(); }), 0);
}

TEST_P(MultiStepPracticeDay, StepsRecordedOneAtATimeAndTheChosenPairStoredWithItsNote) {
  responder_.answer(platform::Answer::Ok, "", kPassword).answer(platform::Answer::Ok, "", kPassword);
  EXPECT_EQ(RunProgram("", [this] { WorkTheMorning(); }), 0);
}

INSTANTIATE_PROGRAM_DB_TEST(PracticeDay);
INSTANTIATE_PROGRAM_DB_TEST(PosturePracticeDay);
INSTANTIATE_PROGRAM_DB_TEST(WalkwayPracticeDay);
INSTANTIATE_PROGRAM_DB_TEST(MultiStepPracticeDay);

}  // namespace
}  // namespace vard99::testing
