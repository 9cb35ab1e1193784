#include "shell/plate_family.h"

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace vard99 {

int16_t PlateFamilyFromName(const std::string& plateName) {
  struct Row {
    const char* name;
    int16_t family;
  };
  static constexpr Row rows[] = {{"KELMO", kPosturePlate},  {"KELMO2", kPosturePlate},
                                 {"DROVAN", kWalkwayPlate}, {"MELKA", kSinglePlate},
                                 {"PASSOC", kShortWalkway}};
  for (const Row& row : rows) {
    if (platform::equalsNoCase(plateName, row.name)) return row.family;
  }
  return kStandardPlate;
}

std::string ReadPlateName(const std::filesystem::path& programFolder) {
  const auto file = platform::findFileNoCase(programFolder, "Vardbox.ini");
  return file ? platform::IniFile(*file).readString("Plate", "Name") : std::string();
}

std::string ReadPosturePort(const std::filesystem::path& programFolder) {
  const auto file = platform::findFileNoCase(programFolder, "Vardbox.ini");
  return file ? platform::IniFile(*file).readString("PlatePosturo", "PortComm") : std::string();
}

}  // namespace vard99
