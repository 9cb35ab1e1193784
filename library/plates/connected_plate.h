// The pressure plate connected to this workstation: one per library, opened by the
// settings reader at VDInit, kept open across VDExit and released at unload.
#pragma once

#include <cstdint>
#include <string>

#include "plates/plate_device.h"

namespace vardbox {

extern TPlate ConnectedPlate;

// Opens ConnectedPlate by model name through the data module's Plates table: 1 when
// open, the plate's failure code otherwise (-1 without a data module).
int32_t OpenConnectedPlate(const std::string& modelName);

// Unload: stops and closes the plate's devices, then frees the driver library, and
// leaves the plate unit as at load (tests start afresh with it).
void ReleasePlateUnit();

}  // namespace vardbox
