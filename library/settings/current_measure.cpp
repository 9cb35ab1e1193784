/*
 * Gathers the atomically loaded sensor threshold and the three unit factors into one
 * TMeasureSettings.
 */
#include "settings/current_measure.h"

#include "settings/library_settings.h"
#include "settings/unit_table.h"

namespace vardbox {

TMeasureSettings CurrentMeasureSettings() {
  return {SensorThreshold.load(), Units.PressureFactor, Units.SurfaceFactor, Units.LengthFactor};
}

}  // namespace vardbox
