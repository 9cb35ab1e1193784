// The reference force of the zone pages' force percentages, taken from the measurement
// they show rather than from whatever the graph window drew last.
#pragma once

#include <cstdint>

namespace vard99::footprint {

// The largest whole-foot force of the acquisition over its images and both feet, as the
// graph window computes it when it draws that measurement in force mode; 1 when there is
// none. Reads the library's results of the acquisition, which becomes its current one.
float MeasurementReferenceForce(int32_t key);

}  // namespace vard99::footprint
