// A run of Harvel with "no_ihm": no display needed and no box waited on. What a box
// would say goes to the error output and to HARVEL.log, a question takes its safe
// answer, and the exit code tells that something went wrong.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "maintenance/maintenance_log.h"
#include "platform/prompt.h"

namespace harvel {

inline constexpr const char* kUnattendedLogName = "HARVEL.log";

// Whether the arguments ask for a run without a user ("no_ihm", in any place).
bool unattended(const std::vector<std::string>& arguments);

// Before the application is made: with no platform chosen, an unattended run draws its
// windows off screen, so that it needs no display.
void chooseUnattendedPlatform(const std::vector<std::string>& arguments);

class UnattendedResponder : public platform::PromptResponder {
 public:
  explicit UnattendedResponder(const std::filesystem::path& programFolder);
  platform::PromptReply respond(const platform::PromptRequest& request) override;
  // A warning or an error was told.
  bool troubled() const { return troubled_; }

 private:
  std::filesystem::path logFile_;
  MaintenanceLog log_;
  bool troubled_ = false;
};

}  // namespace harvel
