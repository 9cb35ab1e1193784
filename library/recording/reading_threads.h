// The library's one reading thread, created by VDInit for its mode and freed by VDExit.
#pragma once

namespace vardbox {

// PostureThread in posture mode, CouplingThread otherwise; parked until a recording.
void CreateReadingThread();
// Frees the thread of the mode, which halts the posture plate and closes its port.
void FreeReadingThread();

}  // namespace vardbox
