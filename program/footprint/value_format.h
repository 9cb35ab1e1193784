// Values shown in the library's own number formats ("%5.0f" and the like).
#pragma once

#include <string>

namespace vard99 {

// `value` printed with a format of the form "%[width][.precision]f"; any other format
// is not run and gives the value in "%g".
std::string FormatValue(const std::string& format, double value);

// The library's surface, pressure and posture-path formats, read anew at each call.
std::string SurfaceFormat();
std::string PressureFormat();
std::string PathFormat();

}  // namespace vard99
