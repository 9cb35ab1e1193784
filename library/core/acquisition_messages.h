// The three window messages that start, stop and time-stamp an acquisition for
// the host's video recording.
#pragma once

namespace vardbox {

inline constexpr const char* kMsgStartAcquisitionName = "ql_start_acquisition";
inline constexpr const char* kMsgStopAcquisitionName = "ql_stop_acquisition";
inline constexpr const char* kMsgImpactName = "ql_impact";

// Registers the three names and keeps their numbers in MsgStartAcquisition,
// MsgStopAcquisition and MsgImpact; a name that cannot be registered is only traced.
void RegisterAcquisitionMessages();

}  // namespace vardbox
