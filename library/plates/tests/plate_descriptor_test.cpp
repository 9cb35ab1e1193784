// The plate's description: loading it from the Plates table and copying it.
#include <gtest/gtest.h>

#include "plates/plate_device.h"
#include "numeric/plate_coordinates.h"
#include "plates/tests/plate_test_devices.h"
#include "platform/db/table.h"

namespace vardbox {
namespace {

using testing::PlatesTable;

// Loads plate descriptions by model code from the Plates table and checks what a load sets, when
// it is refused and what a copy carries over. LoadById succeeds only for a known code that also
// has a row. What the plate held before matters as well: IsOpen and Normalise are overwritten,
// while the earlier SensorCount decides how wide a model 12 becomes. No plate is given a device or
// opened here; IsOpen is set by hand.
TEST(PlateDescriptor, LoadsEveryShippedModelByItsCode) {
  PlatesTable plates;
  const struct {
    int32_t code;
    const char* name;
    uint16_t columns, lines;
    bool normalise;
  } cases[] = {
      {1, "ORNA", 64, 64, false},    {2, "ORBI", 64, 64, false}, {5, "ORNAPCI", 64, 64, false},
      {6, "ORBIPCI", 64, 64, false}, {3, "TALO", 40, 40, true},  {7, "VESKA", 48, 48, true},
      {8, "DUNE", 40, 40, true},     {9, "LOVRA", 48, 48, true}, {11, "MELKA", 40, 40, true},
      {14, "MELKAX", 64, 64, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPlate plate;
    // Both flags start opposite to what the load must leave, so a load that did not touch them
    // would fail the test.
    plate.Normalise = !c.normalise;
    plate.IsOpen = true;
    ASSERT_TRUE(plate.LoadById(c.code, *plates));
    EXPECT_EQ(CodeOf(plate.Model), c.code);
    EXPECT_EQ(plate.Name, c.name);
    EXPECT_EQ(plate.ValMax, 255);
    EXPECT_EQ(plate.NbCapX, c.columns);
    EXPECT_EQ(plate.NbCapY, c.lines);
    EXPECT_FLOAT_EQ(plate.DimCapX, 7.62f);
    EXPECT_FLOAT_EQ(plate.DimCapY, 7.62f);
    EXPECT_EQ(plate.SensorCount, c.columns * c.lines);
    EXPECT_EQ(plate.MaxRate, 100);
    EXPECT_FALSE(plate.IsOpen);
    EXPECT_EQ(plate.Normalise, c.normalise);
  }
}

TEST(PlateDescriptor, RefusesCodesOutsideTheModelTable) {
  PlatesTable plates;
  // 0 and 15 are the codes just outside the range 1 to 14. After a refusal the model code reads 0.
  for (const int32_t code : {0, 15, -1, 1000}) {
    TPlate plate;
    EXPECT_FALSE(plate.LoadById(code, *plates)) << code;
    EXPECT_EQ(CodeOf(plate.Model), 0) << code;
  }
}

TEST(PlateDescriptor, AMissingRowIsNotLoaded) {
  PlatesTable plates;
  // The index has to be set first, as findKey looks 13 up in it; remove then deletes the row that
  // was found.
  ASSERT_TRUE((*plates).setIndexName("ID_Pla").ok());
  ASSERT_TRUE((*plates).findKey({13}));
  ASSERT_TRUE((*plates).remove().ok());
  TPlate plate;
  EXPECT_FALSE(plate.LoadById(13, *plates));
  EXPECT_TRUE(plate.LoadById(14, *plates));
}

TEST(PlateDescriptor, AWalkwayOfSeveralModulesKeepsItsSensorCount) {
  PlatesTable plates;
  // Above 10000 the given count is kept and the columns are that count over 64 lines, rounded
  // down: 12288 / 64 = 192, and 10001 / 64 = 156 although 156 x 64 is only 9984. At 10000 or less
  // the plate is one module of 64 x 64 = 4096.
  const struct {
    uint16_t before;  // SensorCount given before the load (the record's DimImage)
    uint16_t columns;
    uint16_t sensors;
  } cases[] = {{12288, 192, 12288}, {10001, 156, 10001}, {10000, 64, 4096}, {0, 64, 4096}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    TPlate plate;
    plate.SensorCount = c.before;
    ASSERT_TRUE(plate.LoadById(12, *plates));
    EXPECT_EQ(plate.NbCapX, c.columns);
    EXPECT_EQ(plate.NbCapY, 64);
    EXPECT_EQ(plate.SensorCount, c.sensors);
  }
}

TEST(PlateDescriptor, ACopyTakesTheDescriptionButNotTheDevice) {
  PlatesTable plates;
  TPlate source;
  ASSERT_TRUE(source.LoadById(9, *plates));
  source.IsOpen = true;
  // A load gives 100, so 250 in the copy shows that it takes the source's present value.
  source.MaxRate = 250;
  source.Normalise = true;

  TPlate copy(source);
  EXPECT_EQ(CodeOf(copy.Model), 9);
  EXPECT_EQ(copy.Name, "LOVRA");
  EXPECT_EQ(copy.SensorCount, 2304);
  EXPECT_TRUE(copy.IsOpen);
  EXPECT_EQ(copy.MaxRate, 250);
  EXPECT_TRUE(copy.Normalise);
  EXPECT_FALSE(copy.Scanning());
  EXPECT_TRUE(copy.GhostList().empty());

  TPlate assigned;
  assigned = source;
  EXPECT_EQ(assigned.NbCapX, 48);
  EXPECT_FLOAT_EQ(assigned.DimCapY, 7.62f);
}

TEST(PlateDescriptor, ItsGridServesTheCoordinateHelpers) {
  PlatesTable plates;
  TPlate plate;
  ASSERT_TRUE(plate.LoadById(11, *plates));
  const TPlateGrid grid = plate.Grid();
  EXPECT_EQ(grid.columns, 40);
  EXPECT_EQ(grid.lines, 40);
  EXPECT_FLOAT_EQ(grid.pitchX, 7.62f);
  // With 40 columns numbered from 0 the middle lies at (0 + 39) / 2 = 19.5, which is the zero of
  // the centimetre scale.
  EXPECT_DOUBLE_EQ(ColToCm(grid, 19.5), 0.0);
}

}  // namespace
}  // namespace vardbox
