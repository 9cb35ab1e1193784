// Log files: the library's "append only when the file exists" rule and the
// maintenance logs' "date time : text" lines.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace platform {

// Appends text and a line end to `file` only when it already exists.
// Returns true when a line was written.
bool appendIfExists(const std::filesystem::path& file, const std::string& text);

// "<short date> <long time> : <text>", in the system's formats.
std::string stampedLine(const std::string& text);
// The same line for the local time of `when`.
std::string stampedLineAt(std::chrono::system_clock::time_point when, const std::string& text);

// Appends one stamped line, creating the file when missing.
bool appendStamped(const std::filesystem::path& file, const std::string& text);

}  // namespace platform
