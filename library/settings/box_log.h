// The library's diagnostic outputs.
#pragma once

#include <string>

namespace vardbox {

inline constexpr const char* kBoxLogFileName = "_vardbox.log";

// Appends the text and a line end to HostFolder/_vardbox.log, only when that file
// already exists: the library never creates it.
void WriteBoxLog(const std::string& text);

// Sink of the library's diagnostic texts; it discards them.
void DebugTrace(const std::string& text);

// The system's debug output (the few texts that a developer watches live).
void SystemDebugOutput(const std::string& text);

}  // namespace vardbox
