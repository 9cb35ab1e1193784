// The zone curves from the library's records, and the seven-zone Excel sheet: its
// labels, units, mirrored left-foot columns, empty shares, time per image and the name
// it takes in a workbook.
#include <gtest/gtest.h>

#include "footprint/zone_curves.h"
#include "footprint/zone_xl_sheet.h"

namespace vard99::footprint {
namespace {

using platform::workbook::Sheet;
using platform::workbook::Workbook;

// The mean comes last, after the maximum: Record(10, 300, 200) has a mean pressure of 200.
TZoneResultRec Record(float surface, float maxPressure, float meanPressure) {
  TZoneResultRec r;
  r.Surface = surface;
  r.PMax = maxPressure;
  r.PMoy = meanPressure;
  return r;
}

// Point i comes from record i - 1, so three images fill points 1 to 3 and the fourth record
// reaches no curve.
TEST(ZoneCurves, AFootOfNImagesGivesNPlusOnePointsFromALeadingZero) {
  // Three images and the maximum image, which is not plotted.
  const std::vector<TZoneResultRec> records = {Record(10, 300, 200), Record(0, 0, 0),
                                               Record(10, 40, 20), Record(99, 99, 99)};
  // Both curves use the reference 40 and differ in the unit alone: 0 takes the pressures as g/cm²,
  // 1 as kPa.
  const ZoneCurves g = CurvesOfZone(records, 0, 40);
  const ZoneCurves k = CurvesOfZone(records, 1, 40);
  for (const auto* curve : {&g.force, &g.surface, &g.meanPressure, &g.maxPressure}) {
    ASSERT_EQ(curve->size(), 4u);
    EXPECT_EQ(curve->front(), 0);
  }
  // 200 g/cm² is 19.614 kPa, and 10 x 19.614 / 10 is again 19.614, which is 49.035 % of the
  // reference 40.
  EXPECT_NEAR(g.force[1], 19.614 * 100 / 40, 1e-3) << "g/cm² taken into kPa";
  // The third record: 10 x 20 / 10 = 20, which is 50 % of 40.
  EXPECT_NEAR(k.force[3], 50, 1e-4) << "kPa: S x P / 10 over the reference";
  EXPECT_EQ(g.surface[1], 10);
  EXPECT_EQ(g.maxPressure[1], 300);
  EXPECT_EQ(g.meanPressure[1], 200);
  EXPECT_EQ(CurvesOfZone({}, 0, 1).force.size(), 1u) << "no record: the leading zero alone";
}

// The last record is the maximum image and gives the figures: 10 x 20 / 10 = 20. The contact count
// covers the records before it, where one of two has a surface.
TEST(ZoneCurves, TheMaximumImageGivesTheExportsZoneForceAndContactImages) {
  const ZoneAtMaximum z = ZoneMaximum({Record(3, 1, 1), Record(0, 0, 0), Record(10, 50, 20)}, 1);
  EXPECT_FLOAT_EQ(z.force, 20) << "the zone force itself, not a percentage";
  EXPECT_EQ(z.surface, 10);
  EXPECT_EQ(z.maxPressure, 50);
  EXPECT_EQ(z.contactImages, 1);
}

// Rows and columns count from 1, so column 4 is the sheet's column D.
std::string At(const Sheet& sheet, int row, int column) {
  return sheet.cell(row, column).valueText();
}

// Each left zone has its own surface, 1 to 7, and each right zone 10 to 16, so a surface found in
// a cell tells which zone was written there. The mean pressure is the fourth figure, after the
// maximum.
std::array<ZoneSheetFoot, 2> Feet(float leftTotal) {
  std::array<ZoneSheetFoot, 2> feet;
  feet[0].totalSurface = leftTotal;
  feet[1].totalSurface = 40;
  for (int k = 0; k < 7; ++k) {
    feet[0].zones[static_cast<size_t>(k)] = {1.5f, static_cast<float>(k + 1), 30, 20, 4};
    feet[1].zones[static_cast<size_t>(k)] = {2, 10 + static_cast<float>(k), 60, 40, 2};
  }
  return feet;
}

// The left block has its title in row 2 and the right one in row 12, with the same labels ten rows
// lower. Column 2 holds the labels and columns 3 to 9 the zones.
TEST(ZoneSheet, EachFootsBlockHoldsItsZonesUnderTheirShownNumbers) {
  Sheet sheet("s");
  WriteZoneSheet(sheet, Feet(20), 0, 10, 200);
  EXPECT_EQ(At(sheet, 2, 2), "Pied Gauche");
  EXPECT_EQ(At(sheet, 12, 2), "Pied Droit");
  EXPECT_EQ(At(sheet, 3, 2), "Force (%)");
  EXPECT_EQ(At(sheet, 14, 2), "Surface (cm²)");
  EXPECT_EQ(At(sheet, 5, 2), "% Surface Tot.");
  EXPECT_EQ(At(sheet, 6, 2), "P Moy (gr/cm²)");
  EXPECT_EQ(At(sheet, 17, 2), "P Max (gr/cm²)");
  EXPECT_EQ(At(sheet, 8, 2), "Time(ms)");
  EXPECT_EQ(At(sheet, 19, 2), "Impulse");
  EXPECT_EQ(sheet.columnWidth(2), 20);
  for (int zone = 1; zone <= 7; ++zone) EXPECT_EQ(At(sheet, 1, 2 + zone), std::to_string(zone));
  // Left zone index 1 is shown as 2: column D; its surface 1.
  EXPECT_EQ(At(sheet, 4, 4), " 1.00");
  // Figures have two decimals and are padded to five characters, hence the leading space before
  // 2.00 and none before 10.00.
  EXPECT_EQ(At(sheet, 4, 3), " 2.00") << "left zone index 2 shown as 1";
  EXPECT_EQ(At(sheet, 4, 9), " 5.00") << "left zone index 5 shown as 7";
  EXPECT_EQ(At(sheet, 14, 3), "10.00") << "the right foot in zone order";
  EXPECT_EQ(At(sheet, 3, 3), " 1.50");
  EXPECT_EQ(At(sheet, 5, 4), " 5.00") << "1 of a foot of 20";
  // 200 ms over 10 images: 20 ms an image, 4 images in contact.
  EXPECT_EQ(At(sheet, 8, 3), "80.00");
  // 80 ms is the contact time already multiplied out; the impulse takes one image's time: 20 ms x
  // 20 x 4 images = 1600.
  EXPECT_EQ(At(sheet, 9, 3), "1600.00") << "t x PMoy x n";
  EXPECT_EQ(sheet.cell(4, 4).kind, platform::workbook::Cell::Kind::Text) << "figures are texts";
}

// Column 4 holds the left zone of surface 1, so its share is 1 / 20 = 5 %; a total of 0 leaves the
// cell empty instead of dividing. Time is 100 ms / 10 images x 4 in contact = 40, or 16 x 4 = 64
// without images. The unit changes the label but neither of these figures.
TEST(ZoneSheet, UnitsEmptySharesAndMeasurementsWithoutImages) {
  const struct {
    const char* what;
    int unit, images;
    float leftTotal;
    std::string meanLabel, leftShare, leftTime;
  } cases[] = {{"kPa", 1, 10, 20, "P Moy (Kpa)", " 5.00", "40.00"},
               {"N/cm²", 2, 10, 20, "P Moy (N/cm²)", " 5.00", "40.00"},
               {"no surface at the maximum image", 0, 10, 0, "P Moy (gr/cm²)", "", "40.00"},
               {"no image: 16 ms an image", 0, 0, 20, "P Moy (gr/cm²)", " 5.00", "64.00"}};
  for (const auto& c : cases) {
    Sheet sheet("s");
    WriteZoneSheet(sheet, Feet(c.leftTotal), c.unit, c.images, 100);
    EXPECT_EQ(At(sheet, 6, 2), c.meanLabel) << c.what;
    EXPECT_EQ(At(sheet, 5, 4), c.leftShare) << c.what;
    EXPECT_EQ(At(sheet, 8, 4), c.leftTime) << c.what;
  }
}

TEST(ZoneSheet, TheSheetTakesThePatientsNameWhenItIsFreeAndAccepted) {
  Workbook fresh;
  EXPECT_EQ(ZoneSheetIn(fresh, false, "MARTIN Lea").name(), "MARTIN Lea");
  // Asserted, not expected, because the next line reads the sheet at index 1, counted from 0,
  // which needs two sheets.
  ASSERT_EQ(fresh.sheetCount(), 2) << "a new workbook has two sheets";
  EXPECT_EQ(fresh.sheet(1).name(), "Feuil2");
  // With true a further sheet is added after the two already there, under its default name because
  // the wanted one is taken.
  Sheet& second = ZoneSheetIn(fresh, true, "MARTIN Lea");
  EXPECT_EQ(second.name(), "Feuil3") << "a sheet bears the name: the default name stays";
  EXPECT_EQ(fresh.sheetCount(), 3);
  Workbook refused;
  EXPECT_EQ(ZoneSheetIn(refused, false, "A/B").name(), "Feuil1") << "a name a spreadsheet refuses";
}

}  // namespace
}  // namespace vard99::footprint
