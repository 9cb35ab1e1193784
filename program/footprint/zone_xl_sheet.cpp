/*
 * Fills the export's worksheet and picks the sheet to fill. ZoneSheetIn settles the sheet and its
 * name; WriteZoneSheet then writes a label column and one block per foot, a column for each zone.
 * Zone data is indexed by the layout's own zone number, but the column follows the number the user
 * reads, so each figure passes through ZoneLayout::ShownNumber.
 */
#include "footprint/zone_xl_sheet.h"

#include <cstdio>

#include "footprint/zone_layout.h"

namespace vard99::footprint {

namespace {

using platform::workbook::Cell;
using platform::workbook::Sheet;
using platform::workbook::Workbook;

// Milliseconds per image of a measurement without images.
constexpr float kDefaultImageMs = 16;
constexpr double kLabelColumnWidth = 20;
constexpr int kLabelColumn = 2;
// First rows of each foot's block.
constexpr int kFootRow[] = {2, 12};
// Sheets of a new workbook.
constexpr int kNewWorkbookSheets = 2;

Cell Text(const std::string& text) {
  Cell cell;
  cell.kind = Cell::Kind::Text;
  cell.text = text;
  return cell;
}

Cell Number(double value) {
  Cell cell;
  cell.kind = Cell::Kind::Number;
  cell.number = value;
  return cell;
}

// Figures go in as text, with two decimals and padded to five characters: 3.14159 becomes " 3.14".
Cell Figure(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%5.2f", static_cast<double>(value));
  return Text(text);
}

std::string DefaultName(const Workbook& workbook) {
  // Starts one past the sheet count and climbs past taken names: with Feuil1 and Feuil3 present, n
  // = 3 is taken and Feuil4 is returned.
  for (int n = workbook.sheetCount() + 1;; ++n) {
    const std::string name = "Feuil" + std::to_string(n);
    bool taken = false;
    for (int i = 0; i < workbook.sheetCount(); ++i)
      taken = taken || workbook.sheet(i).name() == name;
    if (!taken) return name;
  }
}

}  // namespace

std::string ZonePressureUnitText(int pressureUnit) {
  if (pressureUnit == 1) return "(Kpa)";
  if (pressureUnit == 2) return "(N/cm²)";
  return "(gr/cm²)";
}

void WriteZoneSheet(Sheet& sheet, const std::array<ZoneSheetFoot, 2>& feet, int pressureUnit,
                    int imageCount, int durationMs) {
  sheet.setColumnWidth(kLabelColumn, kLabelColumnWidth);
  const std::string unit = ZonePressureUnitText(pressureUnit);
  const std::string labels[] = {"Force (%)",     "Surface (cm²)", "% Surface Tot.", "P Moy " + unit,
                                "P Max " + unit, "Time(ms)",      "Impulse"};
  // Mean time per image: 800 ms over 50 images gives 16. Without images the default avoids a
  // division by zero.
  const float t = imageCount == 0 ? kDefaultImageMs : static_cast<float>(durationMs) / imageCount;
  for (int zone = 1; zone <= kZoneCount; ++zone)
    sheet.setCell(1, kLabelColumn + zone, Number(zone));
  for (int foot = 0; foot < 2; ++foot) {
    // A block takes the title row and seven rows below it: 2 to 9 for the left foot, 12 to 19 for
    // the right.
    const int top = kFootRow[foot];
    sheet.setCell(top, kLabelColumn, Text(foot == 0 ? "Pied Gauche" : "Pied Droit"));
    for (int i = 0; i < 7; ++i) sheet.setCell(top + 1 + i, kLabelColumn, Text(labels[i]));
    const ZoneSheetFoot& f = feet[static_cast<size_t>(foot)];
    for (int zone = 1; zone <= kZoneCount; ++zone) {
      // On the left foot zone 1 is shown as 2, so its figures go to column 4.
      const int shown = ZoneLayout::ShownNumber(zone, foot == 1);
      const int column = kLabelColumn + shown;
      const ZoneAtMaximum& z = f.zones[static_cast<size_t>(zone - 1)];
      const auto n = static_cast<float>(z.contactImages);
      sheet.setCell(1, column, Number(shown));
      sheet.setCell(top + 1, column, Figure(z.force));
      sheet.setCell(top + 2, column, Figure(z.surface));
      // With no foot surface the share's cell is left unwritten rather than divided by zero.
      if (f.totalSurface != 0)
        sheet.setCell(top + 3, column, Figure(z.surface * 100 / f.totalSurface));
      sheet.setCell(top + 4, column, Figure(z.meanPressure));
      sheet.setCell(top + 5, column, Figure(z.maxPressure));
      sheet.setCell(top + 6, column, Figure(n * t));
      // Contact time times mean pressure: 20 images of 16 ms at 2.5 give 800.
      sheet.setCell(top + 7, column, Figure(t * z.meanPressure * n));
    }
  }
}

Sheet& ZoneSheetIn(Workbook& workbook, bool opened, const std::string& patientName) {
  if (!opened)
    while (workbook.sheetCount() < kNewWorkbookSheets)
      workbook.addSheet(DefaultName(workbook), nullptr);
  // Taken before the sheet is added, when the count equals the new sheet's index: 3 in a workbook
  // of three.
  const int index = opened ? workbook.sheetCount() : 0;
  if (opened) workbook.addSheet(DefaultName(workbook), nullptr);
  if (workbook.findSheet(patientName) == nullptr) workbook.renameSheet(index, patientName, nullptr);
  return workbook.sheet(index);
}

}  // namespace vard99::footprint
