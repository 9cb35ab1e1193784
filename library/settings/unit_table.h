// The labels, factors and display formats of pressures, surfaces and lengths in the
// current pressure unit and measurement system; every result and drawing reads them.
#pragma once

#include <cstdint>
#include <string>

namespace vardbox {

struct TUnitTable {
  // Pressure part, from PressureUnit.
  std::string PressureUnitLabel = "g/cm²";
  float PressureFactor = 1.0f;  // from g/cm²
  std::string PressureFormat = "%5.0f";
  // Length part, from MeasureSystem.
  std::string SurfaceUnitLabel = "cm²";
  float SurfaceFactor = 1.0f;  // from cm²
  std::string SurfaceFormat = "%5.0f";
  float LengthFactor = 1.0f;  // from mm
  std::string PathFormat = "%3.1f";
  std::string SpeedUnitLabel = "mm/s";
  std::string LengthUnitLabel = "mm";
  std::string LengthUnitLabel2 = "mm";
  std::string SmallAreaUnitLabel = "mm²";
  std::string SpeedUnitLabel2 = "mm/s";
  std::string LargeLengthUnitLabel = "cm";
};

// The one table of the library.
extern TUnitTable Units;

// Sets the pressure part from `pressureUnit` and the length part from `measureSystem`;
// a value outside the known ones leaves its part as it was.
void BuildUnitTable(TUnitTable& table, int32_t pressureUnit, int32_t measureSystem);

// Rebuilds Units from PressureUnit and MeasureSystem (at start, on a language change).
void RebuildUnitTable();

}  // namespace vardbox
