/*
 * Fills the unit table from two independent choices, one switch for pressure and one for lengths
 * and surfaces. Stored values stay in g/cm², cm² and mm; readers multiply by the factor and print
 * with the format of the same part. A change of setting reaches Units through RebuildUnitTable.
 */
#include "settings/unit_table.h"

#include "settings/library_settings.h"

namespace vardbox {

// Until the first rebuild it holds the member defaults, the same values as pressure unit 0 with
// system 0.
TUnitTable Units;

void BuildUnitTable(TUnitTable& t, int32_t pressureUnit, int32_t measureSystem) {
  switch (pressureUnit) {
    case 0:
      t.PressureUnitLabel = "g/cm²";
      t.PressureFactor = 1.0f;
      t.PressureFormat = "%5.0f";
      break;
    case 1:
      t.PressureUnitLabel = "KPa";
      // 1000 g/cm² gives 98.07, shown as "98.1" by the format below.
      t.PressureFactor = 0.09807f;
      t.PressureFormat = "%4.1f";
      break;
    case 2:
      t.PressureUnitLabel = "N/cm²";
      // 1000 g/cm² gives 9.807, shown as "9.81"; the smaller the factor, the more decimals the
      // format keeps.
      t.PressureFactor = 0.009807f;
      t.PressureFormat = "%4.2f";
      break;
    default:
      break;
  }
  switch (measureSystem) {
    case 0:
    case 2:  // metric with pounds: lengths stay metric
      t.SurfaceUnitLabel = "cm²";
      t.SurfaceFactor = 1.0f;
      t.SurfaceFormat = "%5.0f";
      t.LengthFactor = 1.0f;
      t.PathFormat = "%3.1f";
      t.SpeedUnitLabel = "mm/s";
      t.LengthUnitLabel = "mm";
      t.LengthUnitLabel2 = "mm";
      t.SmallAreaUnitLabel = "mm²";
      t.SpeedUnitLabel2 = "mm/s";
      t.LargeLengthUnitLabel = "cm";
      break;
    case 1:
      t.SurfaceUnitLabel = "in²";
      // 100 cm² gives 15.5, shown as "15.50".
      t.SurfaceFactor = 0.155f;
      t.SurfaceFormat = "%3.2f";
      t.LengthFactor = 0.03937f;
      t.PathFormat = "%2.2f";
      t.SpeedUnitLabel = "in/s";
      t.LengthUnitLabel = "in";
      t.LengthUnitLabel2 = "in";
      t.SmallAreaUnitLabel = "in²";
      t.SpeedUnitLabel2 = "in/s";
      t.LargeLengthUnitLabel = "x10in";
      break;
    default:
      break;
  }
}

void RebuildUnitTable() { BuildUnitTable(Units, PressureUnit, MeasureSystem); }

}  // namespace vardbox
