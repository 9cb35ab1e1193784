// The four band limits of the spectral tables, as typed in the settings window.
#pragma once

#include <array>
#include <string>

#include "posture/spectral_bands.h"

namespace vard99 {

std::array<std::string, kBandLimits> BandLimitTexts();

}  // namespace vard99
