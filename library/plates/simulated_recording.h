// What a simulated plate shows while the library records: a practice's scene for the
// kind of recording, when the settings name none.
#pragma once

#include <cstdint>

#include "plates/plate_transport_factory.h"

namespace vardbox {

class TPlate;

// A simulated plate whose settings name no scene shows the recording's scene
// (ShowSimulatedScene). An unopened plate or any other transport is left as it is.
void ShowSimulatedRecording(TPlate& plate, SimulatedRecording recording);
// The foot (1 left, 2 right) a two-feet recording waits for next steps on such a plate.
void ShowSimulatedFoot(TPlate& plate, uint8_t foot);

}  // namespace vardbox
