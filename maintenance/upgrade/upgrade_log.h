// A maintenance log of Harvel (UPGRADE.log): lines "date time : text"; each run that
// opens an existing log first writes a line of one blank, which keeps runs apart.
#pragma once

#include <filesystem>
#include <string>

namespace harvel {

class MaintenanceLog {
 public:
  // Opens the log: an existing file receives the separating line, a missing one is
  // created empty.
  explicit MaintenanceLog(std::filesystem::path file);
  void write(const std::string& text) const;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace harvel
