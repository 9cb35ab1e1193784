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

// Runs the whole program from start to exit, with a callback working its controls, and then checks
// what it left on disk and in the database. Each run is given the password to start with, empty
// the first time and kPassword once it has been set, and must return 0. Prompts are answered from
// a queue filled before the run. Checks on live windows belong inside the callback, while stored
// rows are read after the exit through a separate connection.
TEST_P(PracticeDay, ThreePatientsRecordedPrintedSavedBackedUpAndFoundTheNextMorning) {
  FirstStart();
  // A fatal failure inside FirstStart() leaves only that method, so it is looked up here before a
  // second start is built on a broken first one.
  if (HasFatalFailure()) return;
  SecondStart();
  ExpectTheDayKept();
}

TEST_P(PosturePracticeDay, AProtocolsCoupledSeriesRecordedShownAgainstItsNormAndCompared) {
  // Both answers leave the text empty and put the password in the second field. They are queued
  // now because the prompts come up while RunProgram() has control.
  responder_.answer(platform::Answer::Ok, "", kPassword).answer(platform::Answer::Ok, "", kPassword);
  EXPECT_EQ(RunProgram("", [this] { WorkTheMorning(); }), 0);
  // Looked for only after the run, since the backup is made as the program closes.
  EXPECT_TRUE(std::filesystem::exists(backupFolder_)) << "the backup made at closing";
  // The next start finds both plates again.
  EXPECT_EQ(RunProgram(kPassword, [this] {
              ExpectBothPlatesFound();
              Shot("lendemain_posturo");
              Quit();
            }),
            0);
  ExpectTheMorningKept();
}

TEST_P(PosturePracticeDay, APosturePlateThatDoesNotAnswerIsToldAndLeavesTheAcquisitionsOff) {
  // Must come before RunProgram(), because the plate is looked for during the start.
  peer().SetSilent(true);  // the plate's peer stopped before the program starts
  responder_.answer(platform::Answer::Ok, "", kPassword).answer(platform::Answer::Ok, "", kPassword);
  // The family stays Posture although the plate is silent; only the acquisitions go off, and the
  // button for a new measurement with them.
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
  // The message about the other plate must not appear: the user would be sent to unplug a device
  // that is not at fault.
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
  std::vector<std::string> told;
  // Starts at -1 so that a callback that broke off early is not taken for "nothing loaded", which
  // is 0.
  int loadedAfterRefusal = -1;
  EXPECT_EQ(RunProgram("", [&] {
              TypeTheNorm();
              TypeTheProtocol(kShortRomberg);
              CreatePatient(kDayPatients[0]);
              RecordASeriesOnADamagedStream();
              // The messages and the loaded count are copied between the two series. After the
              // second one they would include its own measurements, and the main window is there
              // to be asked only during the run.
              told = messages();
              loadedAfterRefusal = main_->Mesures()->LoadedCount;
              RecordTheSeries(kShortRomberg);
              Quit();
            }),
            0);
  EXPECT_NE(std::find(told.begin(), told.end(),
                      "Flux de la plate-forme posturale endommagé : vérifiez le câble et "
                      "recommencez la mesure"),
            told.end())
      << "the refusal is told, with what to do";
  EXPECT_EQ(loadedAfterRefusal, 0) << "nothing of the refused recording is loaded";
  platform::db::Database kept;
  ASSERT_OK(kept.openAlias(kMainAlias, home_));
  for (const char* table : {"Mesure", "Data", "Posturo"}) {
    platform::db::ResultSet rs;
    ASSERT_OK(kept.query(std::string("SELECT COUNT(*) FROM \"") + table + "\"", {}, &rs));
    // The short protocol stores two recordings, with one row each in the three tables. A row left
    // behind by the refused series would make the count 3 or more.
    EXPECT_EQ(rs.rows.at(0).at(0).asString(), "2") << table << ": the second series alone";
  }
}

TEST_P(WalkwayPracticeDay, AWalkShownWithItsSpatioTemporalTableAndItsStepSynthesis) {
  responder_.answer(platform::Answer::Ok, "", kPassword).answer(platform::Answer::Ok, "", kPassword);
  EXPECT_EQ(RunProgram("", [this] { WorkTheMorning(); }), 0);
}

TEST_P(MultiStepPracticeDay, StepsRecordedOneAtATimeAndTheChosenPairStoredWithItsNote) {
  responder_.answer(platform::Answer::Ok, "", kPassword).answer(platform::Answer::Ok, "", kPassword);
  EXPECT_EQ(RunProgram("", [this] { WorkTheMorning(); }), 0);
}

// A TEST_P suite yields no runnable tests until it is instantiated, so a new fixture used in this
// file needs its own line here.
INSTANTIATE_PROGRAM_DB_TEST(PracticeDay);
INSTANTIATE_PROGRAM_DB_TEST(PosturePracticeDay);
INSTANTIATE_PROGRAM_DB_TEST(WalkwayPracticeDay);
INSTANTIATE_PROGRAM_DB_TEST(MultiStepPracticeDay);

}  // namespace
}  // namespace vard99::testing
