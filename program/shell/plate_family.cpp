/*
 * Turns a plate model name into its family through a small table, and reads that name and the
 * posture port from the program folder's settings file. An empty name matches no row and so ends
 * as the standard family.
 */
#include "shell/plate_family.h"

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace vard99 {

PlateFamilyCode PlateFamilyFromName(const std::string& plateName) {
  struct Row {
    const char* name;
    PlateFamilyCode family;
  };
  using enum PlateFamilyCode;
  static constexpr Row rows[] = {{"KELMO", Posture},
                                 {"KELMO2", Posture},
                                 {"DROVAN", Walkway},
                                 {"MELKA", Single},
                                 {"PASSOC", ShortWalkway}};
  for (const Row& row : rows) {
    // The model names have a row each, so a further model of a known family needs its own row.
    if (platform::equalsNoCase(plateName, row.name)) return row.family;
  }
  return PlateFamilyCode::Standard;
}

std::string ReadPlateName(const std::filesystem::path& programFolder) {
  const auto file = platform::findFileNoCase(programFolder, "Vardbox.ini");
  // The file name is matched without regard to case, which matters on file systems that
  // distinguish it.
  return file ? platform::IniFile(*file).readString("Plate", "Name") : std::string();
}

std::string ReadPosturePort(const std::filesystem::path& programFolder) {
  const auto file = platform::findFileNoCase(programFolder, "Vardbox.ini");
  return file ? platform::IniFile(*file).readString("PlatePosturo", "PortComm") : std::string();
}

}  // namespace vard99
