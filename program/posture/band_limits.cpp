/*
 * Copies the band limits out of the current settings; without settings, each text stays empty.
 */
#include "posture/band_limits.h"

#include "settings/settings_model.h"

namespace vard99 {

std::array<std::string, kBandLimits> BandLimitTexts() {
  std::array<std::string, kBandLimits> limits;
  if (const Settings* settings = CurrentSettings())
    for (size_t k = 0; k < limits.size(); ++k) limits[k] = settings->borne[k].toStdString();
  return limits;
}

}  // namespace vard99
