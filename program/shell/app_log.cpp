/*
 * Appends lines to one log file whose path is shared under a mutex; until OpenAppLog has stored
 * that path, WriteAppLog finds it empty and drops the text.
 */
#include "shell/app_log.h"

#include <fstream>
#include <mutex>

namespace vard99 {

namespace {

std::mutex logMutex;
std::filesystem::path logFile;  // under logMutex

}  // namespace

void OpenAppLog(const std::filesystem::path& programFolder) {
  std::lock_guard lock(logMutex);
  logFile = programFolder / kAppLogName;
  std::ofstream(logFile, std::ios::binary | std::ios::app);
}

void WriteAppLog(const std::string& text) {
  try {
    std::lock_guard lock(logMutex);
    std::error_code ec;
    // The existence test keeps the append below from creating the file again once it has been
    // removed.
    if (logFile.empty() || !std::filesystem::is_regular_file(logFile, ec)) return;
    std::ofstream out(logFile, std::ios::binary | std::ios::app);
    out << text << "\r\n";
  } catch (...) {
  }
}

}  // namespace vard99
