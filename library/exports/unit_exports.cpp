// The host's unit, format, user and positioner settings.
#include "exports/run_export.h"
#include "settings/library_settings.h"
#include "settings/unit_table.h"
#include "vardbox.h"

using namespace vardbox;

namespace {

// A null target is skipped, so the host may pass none; otherwise its old text is replaced.
void AssignFormat(std::string* text, const std::string& format) {
  if (text) *text = format;
}

}  // namespace

// The two setters leave the unit table alone: it follows at the next rebuild.
VD_EXPORT int32_t VDGetUnitPressure() { return PressureUnit; }
// Stores the number without checking its range. The formats returned below keep their old texts
// until RebuildUnitTable runs, which VDTranslate also does.
VD_EXPORT void VDSetUnitPressure(int32_t unit) { PressureUnit = unit; }
VD_EXPORT int32_t VDGetMesureSystem() { return MeasureSystem; }
VD_EXPORT void VDSetMesureSystem(int32_t system) { MeasureSystem = system; }

// Answers from the unit table as last built, not from the unit just set.
VD_EXPORT void VDGetPressureFormat(std::string* text) {
  RunExport([&] {
    AssignFormat(text, Units.PressureFormat);
  });
}

VD_EXPORT void VDGetSurfFormat(std::string* text) {
  RunExport([&] {
    AssignFormat(text, Units.SurfaceFormat);
  });
}

VD_EXPORT void VDGetPathFieldFormat(std::string* text) {
  RunExport([&] {
    AssignFormat(text, Units.PathFormat);
  });
}

VD_EXPORT void VDSetLastUser(int32_t key) { LastUser = key; }
VD_EXPORT int32_t VDGetLastUser() { return LastUser; }
VD_EXPORT void VDSetPositioneur(int32_t value) { Positioner = value; }

// Both filter getters read the same SensorThreshold, so they cannot differ.
VD_EXPORT uint8_t VDGetFilter() { return SensorThreshold; }
VD_EXPORT uint8_t VDGetUsbFilter() { return SensorThreshold; }
