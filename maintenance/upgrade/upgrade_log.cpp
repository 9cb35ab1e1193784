/*
 * Holds only the log's path: the constructor marks a new run or creates the file, and write
 * appends by path.
 */
#include "maintenance/upgrade/upgrade_log.h"

#include <fstream>

#include "platform/log.h"

namespace harvel {

MaintenanceLog::MaintenanceLog(std::filesystem::path file) : file_(std::move(file)) {
  if (!platform::appendIfExists(file_, " ")) std::ofstream(file_, std::ios::app);
}

void MaintenanceLog::write(const std::string& text) const {
  platform::appendStamped(file_, text);
}

}  // namespace harvel
