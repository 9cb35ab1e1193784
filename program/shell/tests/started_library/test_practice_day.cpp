// A day at the practice on each engine, offscreen: the program as its main() starts it,
// worked through its controls, closed and started again.
#include <gtest/gtest.h>

#include "shell/tests/started_library/practice_day_steps.h"

namespace vard99::testing {
namespace {

TEST_P(PracticeDay, ThreePatientsRecordedPrintedSavedBackedUpAndFoundTheNextMorning) {
  FirstStart();
  if (HasFatalFailure()) return;
  SecondStart();
  ExpectTheDayKept();
}

INSTANTIATE_PROGRAM_DB_TEST(PracticeDay);

}  // namespace
}  // namespace vard99::testing
