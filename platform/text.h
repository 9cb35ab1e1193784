// Number rounding and formatting, and the Windows-1252 texts of exchanged files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Round to nearest, halves to even (2.5 -> 2, 3.5 -> 4).
int64_t roundHalfEven(double v);

enum class DecimalSeparator { System, Dot };

// Formats one number with a printf-style format of a single conversion
// ("%5.0f", "%d", "%.2f"); with System the locale's separator replaces '.'.
std::string formatNumber(const char* format, double value,
                         DecimalSeparator sep = DecimalSeparator::System);
std::string formatNumber(const char* format, int64_t value);

// The decimal separator of the current locale (LC_NUMERIC).
char systemDecimalSeparator();

std::string utf8ToCp1252(const std::string& utf8);  // unmappable characters become '?'
std::string cp1252ToUtf8(const std::string& cp1252);
bool isValidUtf8(const std::string& s);

// Lines joined with CRLF, each line ended by CRLF.
std::string joinCrlf(const std::vector<std::string>& lines);

}  // namespace platform
