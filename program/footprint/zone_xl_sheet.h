// The worksheet of the seven-zone Excel export: per foot, the seven zones' force,
// surface, share of the foot's surface, pressures, contact time and impulse at the
// foot's maximum image, and the sheet's name and place in a workbook.
#pragma once

#include <array>
#include <string>

#include "footprint/zone_curves.h"
#include "platform/workbook/workbook.h"

namespace vard99::footprint {

struct ZoneSheetFoot {
  float totalSurface = 0;                // the whole foot at its maximum image
  std::array<ZoneAtMaximum, 7> zones{};  // by zone index
};

// "(Kpa)" for kPa, "(N/cm²)" for N/cm², else "(gr/cm²)".
std::string ZonePressureUnitText(int pressureUnit);

// Feet 0 left, 1 right; the left foot's columns follow its mirrored numbers.
void WriteZoneSheet(platform::workbook::Sheet& sheet, const std::array<ZoneSheetFoot, 2>& feet,
                    int pressureUnit, int imageCount, int durationMs);

// The sheet the export fills: added to an opened workbook, or the first of a new one of
// two sheets. It takes the patient's name unless a sheet bears it or the name is refused;
// it then keeps its default name.
platform::workbook::Sheet& ZoneSheetIn(platform::workbook::Workbook& workbook, bool opened,
                                       const std::string& patientName);

}  // namespace vard99::footprint
