// The foot-result records handed to the host: filled in the host's memory, or made by
// the library and appended to the host's lists. Singles are 4-byte IEEE values.
#pragma once

#include "vardbox.h"

namespace vardbox {

// Declared for the host in vardbox.h.
using TDoraResult = ::TDoraResult;              // surface and pressures of one image
using TRepartResult = ::TRepartResult;          // one part of a repartition
using TMedialResult = ::TMedialResult;          // one side of a medial split
using TZoneResultRec = ::TZoneResultRec;        // one image of a rectangular zone
using TZoneExtResultRec = ::TZoneExtResultRec;  // one image of an extended zone

}  // namespace vardbox
