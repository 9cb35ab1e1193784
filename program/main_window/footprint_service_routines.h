// Gives the footprint windows and the automatic export the routines of the report
// module and of the 3D view of the running program.
#pragma once

namespace vard99 {

void GiveFootprintServices();

}  // namespace vard99
