// The measure settings as the library's settings and unit table hold them now.
#pragma once

#include "numeric/measure_settings.h"

namespace vardbox {

TMeasureSettings CurrentMeasureSettings();

}  // namespace vardbox
