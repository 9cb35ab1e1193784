/*
 * Keeps only the path of the log between lines, not an open stream; an empty path means closed, so
 * after a failed open write returns false.
 */
#include "maintenance/maintenance_log.h"

#include <fstream>

#include "platform/log.h"

namespace harvel {

bool MaintenanceLog::open(std::filesystem::path file) {
  std::error_code ec;
  // Asked before the stream opens, because opening creates a missing file.
  const bool existed = std::filesystem::exists(file, ec);
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) {
    file_.clear();
    return false;
  }
  if (existed) out << " \n";
  file_ = std::move(file);
  return true;
}

bool MaintenanceLog::write(const std::string& text) const {
  return isOpen() && platform::appendStamped(file_, text);
}

}  // namespace harvel
