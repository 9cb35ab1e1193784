// Opening the posture plate when the library starts (VDInit) or when the host asks
// (VDInitPlate), and the set-up of its link that follows.
#pragma once

#include <cstdint>

namespace vardbox {

// Marks the plate as wanted, gives it the port number and the line speed and, when it
// is still wanted, opens it afresh: the start-up check's result (1, 2 when the plate
// is loaded, or a negative code).
int32_t OpenPosturePlate(uint8_t port, int32_t speed);

// Sets the link up for the real-time display (mode 1) or not (mode 0).
void ConfigurePostureLink(bool realTime);

}  // namespace vardbox
