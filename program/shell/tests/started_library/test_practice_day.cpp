// A day at the practice on each engine, offscreen: the program as its main() starts it,
// worked through its controls, closed and started again.
#include <gtest/gtest.h>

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

TEST_P(PosturePracticeDay, ANormAndAProtocolTypedAndOfferedForTheCoupledSeries) {
  responder_.answer(platform::Answer::Ok, "", kPassword).answer(platform::Answer::Ok, "", kPassword);
  EXPECT_EQ(RunProgram("", [this] { WorkTheMorning(); }), 0);
  // What the practice keeps, read where the program keeps it.
  platform::db::Database kept;
  ASSERT_OK(kept.openAlias(kMainAlias, home_));
  const auto one = [&kept](const std::string& sql) {
    platform::db::ResultSet rs;
    const auto s = kept.query(sql, {}, &rs);
    EXPECT_TRUE(s.ok()) << s.message();
    return rs.rows.empty() || rs.rows[0].empty() ? std::string("<none>") : rs.rows[0][0].asString();
  };
  EXPECT_EQ(one("SELECT \"NOM\" FROM \"Norme\" WHERE \"SURF_Max\" = 250"), "Adulte");
  EXPECT_EQ(one("SELECT \"MES_1\" FROM \"Type\" WHERE \"CODE\" = 'ROMBERG'"), "1000000");
  EXPECT_EQ(one("SELECT n.\"NOM\" FROM \"Type\" t JOIN \"Norme\" n ON n.\"PK_NORME\" = t.\"FK_NORM_1\""),
            "Adulte");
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
