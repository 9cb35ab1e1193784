// The pictures of a day at the practice, under a virtual display: one per step, into
// the screenshot folder's "day".
#include <gtest/gtest.h>

#include "shell/tests/started_library/practice_day_posture.h"
#include "shell/tests/started_library/practice_day_steps.h"

namespace vard99::testing {
namespace {

// Runs two practice-day scenarios on SQLite for their pictures. Each SetUp lets its base prepare
// first, then points shots_ at a folder of its own and empties it. The inherited steps then do the
// work and the checks.
class PracticeDayPictures : public PracticeDay {
 protected:
  void SetUp() override {
    PracticeDay::SetUp();
    shots_ = std::filesystem::path(SCREENSHOT_FOLDER) / "day";
    std::filesystem::remove_all(shots_);
  }
};

TEST_P(PracticeDayPictures, EveryStepOfTheDay) {
  FirstStart();
  // A failed ASSERT only leaves the helper it is in, so without this the second start would follow
  // an unfinished day.
  if (HasFatalFailure()) return;
  SecondStart();
  ExpectTheDayKept();
}

// The posture plates' morning, into "day-posture".
class PosturePracticeDayPictures : public PosturePracticeDay {
 protected:
  void SetUp() override {
    PosturePracticeDay::SetUp();
    // A sibling of "day", so the other fixture's remove_all leaves it alone.
    shots_ = std::filesystem::path(SCREENSHOT_FOLDER) / "day-posture";
    std::filesystem::remove_all(shots_);
  }
};

TEST_P(PosturePracticeDayPictures, TheCoupledSeriesOfTheMorning) {
  responder_.answer(platform::Answer::Ok, "", kPassword).answer(platform::Answer::Ok, "", kPassword);
  EXPECT_EQ(RunProgram("", [this] { WorkTheMorning(); }), 0);
  ExpectTheMorningKept();
}

INSTANTIATE_TEST_SUITE_P(Sqlite, PosturePracticeDayPictures,
                         ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);
// A second engine here would empty the first one's pictures in SetUp.
INSTANTIATE_TEST_SUITE_P(Sqlite, PracticeDayPictures,
                         ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing
