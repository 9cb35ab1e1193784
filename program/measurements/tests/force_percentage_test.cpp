// The force of a zone, the reference force and the force percentage.
#include "measurements/force_percentage.h"

#include <gtest/gtest.h>

namespace vard99 {
namespace {

// For surface 100 and pressure 50, kPa gives 100 x 50 / 10 = 500, and g/cm² gives 100 x 50 x
// 0.09807 / 10 = 49.035.
TEST(ForcePercentage, ZoneForceTakesEveryUnitButKiloPascalAsGramsPerSquareCentimetre) {
  const struct {
    const char* what;
    float surface, pressure;
    int unit;
    float force;
  } cases[] = {
      {"kPa: surface x pressure / 10", 100, 50, kPressureKiloPascal, 500},
      {"g/cm²: turned into kPa first", 100, 50, kPressureGramsPerCm2, 100 * 50 * 0.09807f / 10},
      {"N/cm² takes the same factor", 100, 50, kPressureNewtonPerCm2, 100 * 50 * 0.09807f / 10},
      {"no contact, no force", 0, 50, kPressureKiloPascal, 0},
  };
  // The case's text is printed on a mismatch, so a failure names its row of the table.
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(ZoneForce(c.surface, c.pressure, c.unit), c.force) << c.what;
}

// The peak is taken over both feet together, so left and right percentages share one scale. With
// no image or no force the result is 1, which keeps it usable as a divisor.
TEST(ForcePercentage, TheReferenceIsTheLargestForceOfEitherFootAndOneWithoutForce) {
  const struct {
    const char* what;
    std::vector<float> left, right;
    float reference;
  } cases[] = {
      {"the right foot's peak", {1, 7, 3}, {2, 9, 4}, 9},
      {"the left foot's peak", {12, 7}, {2, 9}, 12},
      {"no force at all: 1", {0, 0}, {0}, 1},
      {"no image: 1", {}, {}, 1},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(ReferenceForce(c.left, c.right), c.reference) << c.what;
}

TEST(ForcePercentage, APercentageOfTheReferenceAndOneHundredAtItsPeak) {
  EXPECT_FLOAT_EQ(ForcePercentage(9, 9), 100);
  EXPECT_FLOAT_EQ(ForcePercentage(3, 12), 25);
  // The result is not capped: 3 against a reference of 1 is 300 percent.
  EXPECT_FLOAT_EQ(ForcePercentage(3, 1), 300) << "before any force curve the divisor is 1";
}

TEST(ForcePercentage, TheProgramsReferenceIsOneUntilAForceCurveSetsIt) {
  // Nothing in this program draws a force curve: the start's value holds.
  const float before = CurrentReferenceForce();
  // Holds as long as no earlier test in the same process leaves another reference behind.
  EXPECT_FLOAT_EQ(before, 1) << "a zone window opened before any force curve divides by 1";
  SetCurrentReferenceForce(42.5f);
  EXPECT_FLOAT_EQ(CurrentReferenceForce(), 42.5f);
  // The reference is shared by the whole process, so the starting value is put back for the tests
  // that follow.
  SetCurrentReferenceForce(before);
}

}  // namespace
}  // namespace vard99
