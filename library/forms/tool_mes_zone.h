// What a zone of the measuring tools gives on the current image: its loaded surface,
// its peak pressure and the time its sensors carry a load over the recording.
#pragma once

#include "forms/tool_mes_geometry.h"

namespace vardbox {

class TAcqui;

// The zone's values over `acqui`'s current image (the walkway's own results for a
// walkway pass), in the current units.
TZoneValues ZoneValues(TAcqui& acqui, const TZoneCells& zone);

}  // namespace vardbox
