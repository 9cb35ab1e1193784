/*
 * Opens the program settings file anew for each question and keeps no copy, so an option is read
 * at the time of the print.
 */
#include "reports/print_options.h"

#include "platform/ini.h"
#include "shell/configuration.h"

namespace vard99 {

namespace {

bool option(const Configuration& config, const char* key, bool def) {
  return platform::IniFile(config.ProgramSettings()).readBool("Options", key, def);
}

}  // namespace

bool PreviewWanted(const Configuration& config) {
  return option(config, "Preview", true);
}

bool PrintDateWanted(const Configuration& config) {
  return option(config, "PrintDate", false);
}

}  // namespace vard99
