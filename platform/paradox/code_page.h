// Texts of a Paradox table in the table's own code page: each table declares the one
// its texts were typed in (1252 for ours, 437 or 850 for older DOS products).
#pragma once

#include <string>

namespace platform::paradox {

// The code page our own tables are written in, and the one assumed when a file names none.
inline constexpr int kDefaultCodePage = 1252;

// Bytes of `codePage` as UTF-8; a byte the code page does not map becomes '?'.
std::string fromCodePage(const std::string& bytes, int codePage);
// UTF-8 as bytes of `codePage`; a character it cannot hold becomes '?'.
std::string toCodePage(const std::string& utf8, int codePage);

}  // namespace platform::paradox
