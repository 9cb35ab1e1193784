// Every plate model's family and the answers to the questions asked of it, in one
// table: what the rest of the library sees of a model number.
#include <gtest/gtest.h>

#include <string>

#include "plates/plate_driver.h"
#include "plates/plate_family.h"
#include "settings/library_settings.h"

namespace vardbox {
namespace {

using F = TPlateFamily;

// Keeps one row for each model code from 0 to 14 and puts the same eleven questions to each model,
// so a changed answer fails under the code it belongs to. Answers that follow from the family are
// worked out from the row's family; the other five have a flag of their own. Two further tests
// check which setting holds a model's threshold and what the driver of a family without one
// answers.
struct FamilyCase {
  int32_t code;
  F family;
  bool ghosts, ageing, centres, walkwayResults, flipped;
};

TEST(PlateModelFamily, EveryModelHasItsFamilyAndItsOwnAnswers) {
  const FamilyCase cases[] = {
      {0, F::None, false, false, false, false, false},
      {1, F::None, false, false, false, false, false},
      {2, F::None, false, false, false, false, false},
      {3, F::None, false, false, true, false, false},
      {4, F::None, false, false, true, false, false},
      {5, F::None, false, false, false, false, false},
      {6, F::None, false, false, false, false, false},
      {7, F::Multiplexer, true, true, false, false, false},
      {8, F::InterfaceLibrary, false, false, true, false, false},
      {9, F::NativeUsb, true, true, false, false, false},
      {10, F::None, false, false, false, false, false},
      {11, F::NativeUsb, false, false, false, false, false},
      {12, F::Walkway, false, false, false, true, false},
      {13, F::None, false, false, false, true, true},
      {14, F::NativeUsb, false, false, false, false, false},
  };
  for (const FamilyCase& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.code));
    const TPlateModel m = PlateModelOf(c.code);
    EXPECT_EQ(FamilyOf(m), c.family);
    // This answer and the next four depend on the family alone. For model 7, a Multiplexer,
    // CanScanContinuously is the one of the five that is true.
    EXPECT_EQ(IsWalkway(m), c.family == F::Walkway);
    EXPECT_EQ(IsNativeUsb(m), c.family == F::NativeUsb);
    EXPECT_EQ(ReadsOverUsb(m), c.family == F::NativeUsb || c.family == F::Walkway);
    EXPECT_EQ(CanScanContinuously(m), c.family == F::Multiplexer);
    EXPECT_EQ(IsInterfaceLibrary(m), c.family == F::InterfaceLibrary);
    // From here on the family does not decide: 9, 11 and 14 are all NativeUsb, yet only 9 has a
    // ghost table, and 13 has walkway results with no family.
    EXPECT_EQ(HasGhostTable(m), c.ghosts);
    EXPECT_EQ(HasAgeingCompensation(m), c.ageing);
    EXPECT_EQ(CentresAlways(m), c.centres);
    EXPECT_EQ(HasWalkwayFootResults(m), c.walkwayResults);
    EXPECT_EQ(HasFlippedSequences(m), c.flipped);
  }
}

TEST(PlateModelFamily, ANewThresholdOfALoadedModelIsKeptWhereItsReloadReadsIt) {
  // The call returns a reference to the setting itself, so assigning to it changes the global that
  // the next load reads.
  LoadedThresholdSetting(TPlateModel::Passo) = 41;
  EXPECT_EQ(FilterZpd, 41) << "code 10 reads zpdFilter when loaded";
  EXPECT_EQ(ThresholdForModel(TPlateModel::Passo), FilterStd) << "but not at start";
  LoadedThresholdSetting(TPlateModel::Veska) = 42;
  EXPECT_EQ(ThresholdForLoadedModel(TPlateModel::Veska), 42);
  EXPECT_EQ(FilterUsb, 42);
}

TEST(PlateModelFamily, AModelWithoutADriverIsNeverOpened) {
  TPlate plate;
  // The model is set by hand, without a load, because the driver is chosen by family alone.
  plate.Model = TPlateModel::Orna;
  EXPECT_EQ(DriverOf(FamilyOf(plate.Model)).Open(plate), TPlateDriver::kNotOpen);
  EXPECT_FALSE(plate.IsOpen);
  // DriverOf returns a driver object for None too, so a caller can call it without testing the
  // family first.
  EXPECT_EQ(DriverOf(TPlateFamily::None).Start(plate), TPlateDriver::kNotOpen);
}

}  // namespace
}  // namespace vardbox
