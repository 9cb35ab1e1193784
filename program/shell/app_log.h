// The application log "_appli.log" in the program folder: kept from one start to the
// next (the lines of the run that went wrong are what support reads), one line per
// entry while the file exists.
#pragma once

#include <filesystem>
#include <string>

namespace vard99 {

inline constexpr const char* kAppLogName = "_appli.log";

// Creates the log in `programFolder` when it is missing and keeps the lines of an
// existing one; the log's place for every later WriteAppLog.
void OpenAppLog(const std::filesystem::path& programFolder);

// Appends the text and CR LF when the log exists. Safe from any thread; a file error
// is swallowed, since a log line must never end the program (the balance reading
// thread writes here too).
void WriteAppLog(const std::string& text);

}  // namespace vard99
