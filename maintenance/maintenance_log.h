// The log files of the maintenance windows (UPGRADE.log, COMPRESS.log, SYNCHRO.log,
// IMPORT.log in the program folder): "<date> <time> : <text>" lines, the runs
// separated by a line of one blank.
#pragma once

#include <filesystem>
#include <string>

namespace harvel {

class MaintenanceLog {
 public:
  MaintenanceLog() = default;
  explicit MaintenanceLog(std::filesystem::path file) { open(std::move(file)); }

  // An existing file first receives the separating line; a missing one is created empty.
  bool open(std::filesystem::path file);
  void close() { file_.clear(); }
  bool isOpen() const { return !file_.empty(); }
  const std::filesystem::path& file() const { return file_; }

  // One stamped line; nothing while closed.
  bool write(const std::string& text) const;

 private:
  std::filesystem::path file_;
};

}  // namespace harvel
