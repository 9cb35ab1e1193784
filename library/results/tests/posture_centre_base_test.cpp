/*
 * Checks how shoe sizes select a table row and how SetCentreBase turns a code, a shoe size and a
 * plate into a reference offset. Sizes outside 27 to 47 must give the same results as the nearest
 * end, both in the table and in the offsets derived from it.
 */
#include <gtest/gtest.h>

#include "results/result_posturo.h"
#include "numeric/shoe_size_table.h"

namespace vardbox {
namespace {

TEST(ShoeSizeTableTest, SizesOutsideTheTableReadItsEnds) {
  EXPECT_FLOAT_EQ(ShoeSizeRow(27).a, 18.0f);
  EXPECT_FLOAT_EQ(ShoeSizeRow(27).c, 81.8f);
  EXPECT_FLOAT_EQ(ShoeSizeRow(40).b, 31.9f);
  EXPECT_FLOAT_EQ(ShoeSizeRow(47).a, 31.3f);
  EXPECT_FLOAT_EQ(ShoeSizeRow(47).c, 156.0f);
  // Comparing addresses shows that an outside size yields the very same row object, not a copy
  // with equal values.
  EXPECT_EQ(&ShoeSizeRow(0), &ShoeSizeRow(27));
  EXPECT_EQ(&ShoeSizeRow(25), &ShoeSizeRow(27));
  EXPECT_EQ(&ShoeSizeRow(50), &ShoeSizeRow(47));
}

struct CentreBaseCase {
  const char* name;
  uint8_t code;
  uint16_t shoeSize;
  double baseOffset;
};
void PrintTo(const CentreBaseCase& c, std::ostream* os) {
  *os << c.name;
}

class SetCentreBaseTest : public ::testing::TestWithParam<CentreBaseCase> {};

// Expected offsets worked out by hand from the shoe-size rows, the default ratios
// (force centre 0.40, malleolar axis 0.23) and a plate of 64 columns of 7.62 mm.
TEST_P(SetCentreBaseTest, GivesTheReferenceOfTheCode) {
  TPostureInput input;
  input.Pointure = GetParam().shoeSize;
  input.Plate = {64, 48, 7.62f, 7.62f};
  TResultPosturo result(input);
  // A non-zero start proves that codes 0 and 6 write their zero instead of leaving the field
  // alone.
  result.BaseOffset = 123;
  result.SetCentreBase(GetParam().code);
  EXPECT_NEAR(result.BaseOffset, GetParam().baseOffset, 1e-4);
}

// Codes 4 and 5 share one result for sizes 27 and 40, so the shoe size has no part in it. Half the
// plate width is 64 * 7.62 / 2 = 243.84.
INSTANTIATE_TEST_SUITE_P(
    Codes, SetCentreBaseTest,
    ::testing::Values(CentreBaseCase{"TriangleCentreIsZero", 0, 27, 0.0},
                      CentreBaseCase{"ForceCentreOfSize27", 1, 27, -10.923394},
                      CentreBaseCase{"Size25ReadsSize27", 1, 25, -10.923394},
                      CentreBaseCase{"ForceCentreOfSize47", 1, 47, 40.463860},
                      CentreBaseCase{"Size50ReadsSize47", 1, 50, 40.463860},
                      CentreBaseCase{"MalleolarAxisOfSize27", 2, 27, -46.226507},
                      CentreBaseCase{"MalleolarAxisOfSize47", 2, 47, -20.949351},
                      CentreBaseCase{"PolygonCentreOfSize27", 3, 27, -4.415837},
                      CentreBaseCase{"PolygonCentreOfSize47", 3, 47, 65.513649},
                      CentreBaseCase{"PressurePlateCentre", 4, 27, 139.369946},
                      CentreBaseCase{"PressurePlateCentreToo", 5, 40, 139.369946},
                      CentreBaseCase{"UnknownCodeIsZero", 6, 27, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetCentreBaseTest, AlwaysSetsBothFootReferences) {
  TPostureInput input;
  input.Pointure = 27;
  TResultPosturo result(input);
  // Code 0 selects a zero offset, yet both foot references must be filled with the values that
  // codes 1 and 2 give for size 27.
  result.SetCentreBase(0);
  EXPECT_NEAR(result.ForceCentre, -10.923394, 1e-4);
  EXPECT_NEAR(result.MalleolarBase, -46.226507, 1e-4);
  EXPECT_EQ(result.BaseOffset, 0);
}

}  // namespace
}  // namespace vardbox
