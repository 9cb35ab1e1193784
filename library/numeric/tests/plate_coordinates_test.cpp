#include "numeric/plate_coordinates.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "numeric/replace_char.h"

namespace vardbox {
namespace {

constexpr TPlateGrid kPlate{64, 48, 7.62f, 7.62f};  // 64 columns, 48 lines of 7.62 mm

TEST(PlateCoordinates, ColumnsAreCentimetresFromTheCentreLineToTheSensorCentre) {
  // (0 - 32) * 7.62 + 3.81 = -240.03 mm, so -24.003 cm. The pitch is a single-precision value,
  // hence the wider tolerance than at the centre, where it cancels out.
  EXPECT_NEAR(ColToCm(kPlate, 0), -24.003, 1e-5);
  EXPECT_NEAR(ColToCm(kPlate, 63), 24.003, 1e-5);
  EXPECT_NEAR(ColToCm(kPlate, 31.5), 0.0, 1e-9);  // the centre line lies between 31 and 32
}

TEST(PlateCoordinates, LinesGrowTowardsTheFirstLine) {
  EXPECT_NEAR(LineToCm(kPlate, 0), 17.907, 1e-5);
  EXPECT_NEAR(LineToCm(kPlate, 47), -17.907, 1e-5);
  EXPECT_NEAR(LineToCm(kPlate, 23.5), 0.0, 1e-9);
}

TEST(PlateCoordinates, EachAxisUsesItsOwnCountAndPitch) {
  const TPlateGrid plate{10, 20, 5.0f, 10.0f};
  EXPECT_DOUBLE_EQ(ColToCm(plate, 0), ((0 - 5) * 5.0 + 2.5) * 0.1);
  EXPECT_DOUBLE_EQ(LineToCm(plate, 0), -((0 - 10) * 10.0 + 5.0) * 0.1);
}

// There is no dead band around zero: 1e-300 already counts as positive. NaN compares false with
// everything and gives 0.
TEST(SignOf, GivesTheSignAndZeroForZeroOrNoNumber) {
  const struct {
    double x;
    int sign;
  } cases[] = {{2.5, 1},
               {1e-300, 1},
               {-0.1, -1},
               {-1e300, -1},
               {0.0, 0},
               {-0.0, 0},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : cases) EXPECT_EQ(SignOf(c.x), c.sign) << c.x;
}

TEST(ReplaceChar, TurnsEveryDecimalCommaIntoAPoint) {
  std::string text = "1,5,2";
  ReplaceChar(text, ',', '.');
  EXPECT_EQ(text, "1.5.2");
}

TEST(ReplaceChar, LeavesATextWithoutTheCharacterAsItIs) {
  std::string text = "été 12";
  ReplaceChar(text, ',', '.');
  EXPECT_EQ(text, "été 12");
}

}  // namespace
}  // namespace vardbox
