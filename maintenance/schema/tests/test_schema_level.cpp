// The schema level read from the Version values.
#include <gtest/gtest.h>

#include "maintenance/schema/schema.h"

namespace schema {
namespace {

TEST(SchemaLevelTest, IsTheSinglePrecisionMinimumTimesAHundredRoundedHalfToEven) {
  struct Case {
    const char* what;
    std::vector<double> versions;
    int level;
  };
  // 0.125 and 0.375 are exact in binary, so times 100 they give true halves: 12.5 goes to 12 and
  // 37.5 to 38. In single precision 2.805 is a little over, 280.50001, and goes up to 281.
  const std::vector<Case> cases = {
      {"no row", {}, 0},
      {"all at the current level", {3.1, 3.1, 3.1}, 310},
      {"one row behind", {3.1, 2.8, 3.1}, 280},
      {"the first row is the smallest", {2.0, 3.1}, 200},
      {"an empty value reads as 0", {3.1, 0.0}, 0},
      {"a half goes down to even", {0.125}, 12},
      {"a half goes up to even", {0.375}, 38},
      {"single precision holds 3.1 as 3.0999999", {3.0999999}, 310},
      {"2.805 is held as 2.8050001 and gives 281, not 280", {3.1, 2.805}, 281},
  };
  for (const Case& c : cases) EXPECT_EQ(levelFromVersions(c.versions), c.level) << c.what;
}

// Ties the two constants together: changing one without the other fails here.
TEST(SchemaLevelTest, TheCurrentVersionGivesTheCurrentLevel) {
  EXPECT_EQ(levelFromVersions({kCurrentVersion}), kCurrentLevel);
}

}  // namespace
}  // namespace schema
