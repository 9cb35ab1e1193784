// Number rounding and formatting, and the Windows-1252 texts of exchanged files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Round to nearest, halves to even (2.5 -> 2, 3.5 -> 4). NaN gives 0; values beyond
// the range of int64_t give its nearest bound.
int64_t roundHalfEven(double v);

enum class DecimalSeparator { System, Dot };

// Formats one number with a printf-style format of a single conversion
// ("%5.0f", "%d", "%.2f"); with System the locale's separator replaces '.'.
// "%f" without a precision gives two decimals, as the system's format routine did.
// A format with no conversion, several, or one that does not fit the value
// ("%s", "%n", "%d" for a double) gives an empty string.
std::string formatNumber(const char* format, double value,
                         DecimalSeparator sep = DecimalSeparator::System);
// An integer also takes the floating conversions ("%5.1f"), as a double.
std::string formatNumber(const char* format, int64_t value);
// Keeps formatNumber("%d", 5) from being ambiguous between the two above.
inline std::string formatNumber(const char* format, int value) {
  return formatNumber(format, static_cast<int64_t>(value));
}

// The decimal separator of the current locale (LC_NUMERIC).
char systemDecimalSeparator();

std::string utf8ToCp1252(const std::string& utf8);  // unmappable characters become '?'
std::string cp1252ToUtf8(const std::string& cp1252);
bool isValidUtf8(const std::string& s);

// The blanks that the stored and typed texts are trimmed of, and white space of every
// kind, line ends included, for texts that may come with them.
inline constexpr const char* kBlanks = " \t";
inline constexpr const char* kWhiteSpace = " \t\n\v\f\r";
// The text without the characters of `blanks` around it.
std::string trimmed(const std::string& text, const char* blanks = kBlanks);

// Two UTF-8 texts equal without regard to letter case (names of sections, keys, files).
bool equalsNoCase(const std::string& a, const std::string& b);

// Lines joined with CRLF, each line ended by CRLF.
std::string joinCrlf(const std::vector<std::string>& lines);

}  // namespace platform
