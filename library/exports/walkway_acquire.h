// A recording on the walkway plate in place of the live preview and the recording of
// the other plates; CurrentWalk holds it.
#pragma once

#include <cstdint>

#include "acquisition/acquisition_type.h"

namespace vardbox {

// The new Data key; -1 dialog refused or plate not configured, -3 stopped by the
// host, -5 nothing read.
int32_t AcquireWithWalkway(TAcqType type, uint16_t* idOut, bool noDialog, float weight);

}  // namespace vardbox
