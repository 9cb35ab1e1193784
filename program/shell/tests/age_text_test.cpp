// The age of the patient on reports and in the record windows.
#include <gtest/gtest.h>

#include "shell/age_text.h"

namespace vard99 {
namespace {

TEST(AgeText, FollowsTheBirthdayAndTheBoundsOfABelievableAge) {
  // A fixed day keeps the expected ages from moving with the clock.
  const QDate today(2024, 5, 10);
  // Ages 5 and 100 are still shown as numbers, while 3 and 101 give "# ans". The two 1984 dates
  // differ by one day around the birthday: 11 May is still 39, 10 May is 40.
  const struct {
    const char* what;
    std::optional<QDate> birth;
    const char* text;
  } cases[] = {
      {"the placeholder date", QDate(1900, 1, 1), ""},
      {"no date recorded: nothing shown", std::nullopt, ""},
      {"an invalid date", QDate(), ""},
      {"the day an empty date field reads as", QDate(1899, 12, 30), ""},
      {"turns 40 tomorrow", QDate(1984, 5, 11), "39 ans"},
      {"turns 40 today", QDate(1984, 5, 10), "40 ans"},
      {"born 3 years ago", QDate(2021, 1, 1), "# ans"},
      {"5 years old", QDate(2019, 5, 10), "5 ans"},
      {"100 years old", QDate(1924, 5, 10), "100 ans"},
      {"101 years old", QDate(1923, 5, 10), "# ans"},
  };
  for (const auto& c : cases) EXPECT_EQ(AgeText(c.birth, today), c.text) << c.what;
}

}  // namespace
}  // namespace vard99
