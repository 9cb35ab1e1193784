// The norm look-up on the norm rows the test writes, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "platform/tests/french_numbers.h"
#include "posture/t_normes.h"
#include "measurements/t_mesures.h"
#include "shell/tests/program_db_fixture.h"

namespace vard99 {
namespace {

using platform::db::Value;

// Writes norm rows into the test database, then asks a TNormes which norm goes with a measurement
// slot, whether a value lies within its bounds and how the bounds read as text. The TNormes
// reaches the slots, the option and the base through callbacks on the fixture's own members, so a
// test sets slots_, normes85_ and base_ and then asks. Rows come first, because a slot names its
// own norm by the key that addNorm returns.
class NormLookUp : public ProgramDbTest {
 protected:
  // A norm with the bounds of some parameters ("SURF" -> Min, Max, Moy); its key.
  int addNorm(const char* code, const std::map<std::string, std::array<double, 3>>& bounds = {}) {
    // The bounds come in the order Min, Max, Moy: "SURF" with {12, 35, 20.5} fills SURF_Min = 12,
    // SURF_Max = 35 and SURF_Moy = 20.5.
    std::map<std::string, Value> row{{"NOM", Value(code)}};
    for (const auto& [p, b] : bounds) {
      row[p + "_Min"] = Value(b[0]);
      row[p + "_Max"] = Value(b[1]);
      row[p + "_Moy"] = Value(b[2]);
    }
    return static_cast<int>(add("Norme", row));
  }

  TNormes normes() {
    NormInputs inputs;
    inputs.slot = [this](int slot) -> const TMesureSlot* {
      // Slots count from 1 and the array from 0, so slot 2 is slots_[1]; a number outside
      // 1..kSlotCount gives a null pointer.
      return slot >= 1 && slot <= kSlotCount ? &slots_[static_cast<size_t>(slot - 1)] : nullptr;
    };
    inputs.normes85 = [this] { return normes85_; };
    inputs.analysisBase = [this] { return base_; };
    return TNormes(db(), inputs);
  }

  std::array<TMesureSlot, kSlotCount> slots_{};
  bool normes85_ = true;
  int base_ = kPolygonCentreBase;
};

TEST_P(NormLookUp, TheNormOfASlotFollowsItsOwnNormTheOptionTheFrequencyTheBaseAndTheSituation) {
  const int adultClosed = addNorm("N85-A-YF");
  const int childClosed = addNorm("N85-E-YF");
  const int ownEightyFive = addNorm("n85-a-yo");
  const int sport = addNorm("Sportif");
  // No row is coded "N85-E-YO".
  struct Case {
    const char* what;
    int ownNorm;
    bool normes85;
    uint16_t hz;
    int base;
    uint8_t typePatient;
    uint8_t situationCode;
    const char* situation;
    int expected;
  };
  // A slot's own norm comes first, and neither the option nor the frequency touches it:
  // ownEightyFive holds with the option off at 40 Hz. As an 85 norm it still needs base 3, even
  // with its code in small letters, whereas Sportif holds at base 0. Without an own norm the code
  // is derived, here with the option on, 5 Hz and base 3; a stimulation in the situation text
  // leaves the slot without a norm although SituationCode is 1.
  const Case cases[] = {
      {"option off", 0, false, 5, 3, 1, 0, "Yeux Ouverts", 0},
      {"40 Hz", 0, true, 40, 3, 1, 1, "Yeux Fermés", 0},
      {"other base", 0, true, 5, 1, 1, 1, "Yeux Fermés", 0},
      {"adult, eyes closed", 0, true, 5, 3, 1, 1, "Yeux Fermés", adultClosed},
      {"child, eyes closed", 0, true, 5, 3, 2, 1, "Yeux Fermés", childClosed},
      {"adult, stimulation", 0, true, 5, 3, 1, 1, "Yeux Fermés\rAvec pour stimulation : Mousse", 0},
      {"code in another case", 0, true, 5, 3, 1, 0, "Yeux Ouverts", ownEightyFive},
      {"code without a row", 0, true, 5, 3, 0, 0, "Yeux Ouverts", 0},
      {"own 85 norm, base 2", ownEightyFive, false, 40, 2, 1, 0, "Yeux Ouverts", 0},
      {"own 85 norm, polygon", ownEightyFive, false, 40, 3, 1, 0, "Yeux Ouverts", ownEightyFive},
      {"no view, no base", ownEightyFive, true, 5, -1, 1, 0, "Yeux Ouverts", 0},
      {"own norm, any base", sport, true, 5, 0, 1, 1, "Yeux Fermés", sport},
  };
  for (const Case& c : cases) {
    TMesureSlot& s = slots_[1];
    s.NormKey = c.ownNorm;
    s.Frequency = c.hz;
    s.TypePatient = c.typePatient;
    s.SituationCode = c.situationCode;
    s.StimulationLabel = c.situation;
    normes85_ = c.normes85;
    base_ = c.base;
    EXPECT_EQ(normes().NormFor(2), c.expected) << c.what;
  }
  EXPECT_EQ(normes().NormFor(1), 0) << "an empty slot";
  EXPECT_EQ(normes().NormFor(5), 0) << "no such slot";
}

TEST_P(NormLookUp, AValueIsInsideBetweenInclusiveBoundsAndTheTextGivesMinMeanMax) {
  const int norm = addNorm("Sportif", {{"SURF", {12, 35, 20.5}},
                                       {"LONG", {5, 0, 2}},
                                       {"LFS", {0, 0, 3}},
                                       {"XMoy", {-2.5, 0.3, 0.1}},
                                       {"AN02Y", {1, 2, 1.5}}});
  slots_[0].NormKey = norm;
  TNormes n = normes();
  struct Case {
    int parameter;
    float value;
    bool inside;
  };
  // Only a pair of zero bounds means no limit: LFS with 0 and 0 accepts 1e6, but LONG with 5 and 0
  // refuses both 3 and 5. 0.3f is about 0.30000001, a little above the double 0.3 given for the
  // row, so a plain comparison in double would put it outside.
  const Case cases[] = {
      {kNormSurface, 12.0f, true},  {kNormSurface, 35.0f, true},  {kNormSurface, 11.99f, false},
      {kNormSurface, 35.01f, false}, {kNormLength, 3.0f, false},  {kNormLength, 5.0f, false},
      {kNormLfs, 1e6f, true},        {kNormMeanX, 0.3f, true},    {kNormMeanX, -2.5f, true},
      {kNormMeanX, 0.31f, false},    {kNormAn02Y, 2.5f, false},   {kNormRomberg, -7.0f, true},
      {kNormParameterCount, 1e6f, true}, {-1, 1e6f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(n.InNorm(1, c.parameter, c.value), c.inside) << c.parameter << " " << c.value;

  EXPECT_EQ(n.NormText(1, kNormSurface), "(12.00 > 20.50 < 35.00)");
  EXPECT_EQ(n.NormText(1, kNormLength), "(5.00 > 2.00 < 0.00)");
  EXPECT_EQ(n.NormText(1, kNormMeanX), "(-2.50 > 0.10 < 0.30)");
  for (int parameter : {int{kNormLfs}, int{kNormRomberg}, kNormParameterCount, -1})
    EXPECT_EQ(n.NormText(1, parameter), "") << parameter;

  // The values beside the bounds take the system's separator: so do the bounds.
  platform::testing::FrenchNumbers french;
  if (!french.ok()) GTEST_SKIP() << "no French locale on this machine";
  // The same n now answers with commas, so the separator is taken at the time of the call and not
  // when the object is built.
  EXPECT_EQ(n.NormText(1, kNormMeanX), "(-2,50 > 0,10 < 0,30)");
}

TEST_P(NormLookUp, WithoutANormEveryValueIsInsideWithoutText) {
  // The bounds of 12 to 35 would refuse 1e6, so a look-up that fell back on this row would show.
  addNorm("Sportif", {{"SURF", {12, 35, 20.5}}});
  slots_[0].NormKey = 9999;  // a key that no row bears
  normes85_ = false;
  TNormes n = normes();
  for (int slot : {1, 2}) {
    EXPECT_TRUE(n.InNorm(slot, kNormSurface, 1e6f)) << slot;
    EXPECT_EQ(n.NormText(slot, kNormSurface), "") << slot;
  }
}

TEST_P(NormLookUp, AnEightyFiveNormHoldsOnlyAboutThePolygonCentreInEveryAnswer) {
  slots_[0].NormKey = addNorm("N85-A-YO", {{"SURF", {12, 35, 20.5}}});
  base_ = 2;
  // 100 lies above the bound of 35; it passes here because the norm is not applied at base 2, not
  // because it fits.
  EXPECT_TRUE(normes().InNorm(1, kNormSurface, 100.0f));
  EXPECT_EQ(normes().NormText(1, kNormSurface), "");
  base_ = kPolygonCentreBase;
  EXPECT_FALSE(normes().InNorm(1, kNormSurface, 100.0f));
  EXPECT_EQ(normes().NormText(1, kNormSurface), "(12.00 > 20.50 < 35.00)");
}

INSTANTIATE_PROGRAM_DB_TEST(NormLookUp);

}  // namespace
}  // namespace vard99
