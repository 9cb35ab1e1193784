// The time window, in whole seconds of the recording, that the posture results and
// the posture drawing analyse; 0 and 0 (the whole recording) from library load on.
#pragma once

#include <cstdint>

namespace vardbox {

inline int32_t AnalysisStartSec = 0;
inline int32_t AnalysisEndSec = 0;

}  // namespace vardbox
