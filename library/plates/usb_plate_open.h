// Opening a native USB plate (models 9, 11 and 14) and the walkway (model 12).
#pragma once

#include <array>
#include <cstdint>

#include "platform/plate_transport.h"

namespace vardbox {

// Levels the plate's memory gives for the five corner sensors of model 9.
using DiagLevelBytes = std::array<uint8_t, 5>;

// Opens the data pipe of the first device and sets the plate up. Returns its sensors
// a side (64, 40, 32 or 48), -1 when there is no device or pipe, -2 when it does not
// answer. `diagLevels` takes the memory's corner levels when they can be read.
int32_t ZorpadInit(PlateTransport& transport, DiagLevelBytes& diagLevels);

// Opens both pipes of the first walkway and resets its acquisition: 1, or -1 when
// the information pipe is not open or the walkway does not tell its version.
int32_t WalkwayOpen(PlateTransport& transport);

}  // namespace vardbox
