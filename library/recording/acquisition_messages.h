// The three window messages that start, stop and time-stamp an acquisition for
// the host's video recording.
#pragma once

#include <cstdint>

namespace vardbox {

inline constexpr const char* kMsgStartAcquisitionName = "ql_start_acquisition";
inline constexpr const char* kMsgStopAcquisitionName = "ql_stop_acquisition";
inline constexpr const char* kMsgImpactName = "ql_impact";

// Registers the three names and keeps their numbers in MsgStartAcquisition,
// MsgStopAcquisition and MsgImpact; a name that cannot be registered is only traced.
void RegisterAcquisitionMessages();

// The broadcasts to every window of the system, so that a camera records in step with
// the pressure images: a recording starts (wParam: the foot, 1 left, 2 right, or 1),
// the foot touches the plate (the foot and the tick count), the recording stops (0, 0).
void BroadcastStartAcquisition(int32_t foot);
void BroadcastImpact(int32_t foot);
void BroadcastStopAcquisition();

}  // namespace vardbox
