// Values shown in the library's own number formats ("%5.0f" and the like).
#pragma once

#include <string>

namespace vard99 {

// `value` printed with a format of the form "%[width][.precision]f"; any other format
// is not run and gives the value in "%g". A value that rounds to zero shows no sign.
std::string FormatValue(const std::string& format, double value);

// `text`, a printed number, without the sign of a zero ("-0.0" gives "0.0"), its width kept.
std::string WithoutNegativeZero(std::string text);

// The library's surface, pressure and posture-path formats, read anew at each call.
std::string SurfaceFormat();
std::string PressureFormat();
std::string PathFormat();

}  // namespace vard99
