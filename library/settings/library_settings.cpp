// The settings values kept for the run, with their defaults.
#include "settings/library_settings.h"

#include "settings/library_state.h"
#include "platform/files.h"

namespace vardbox {

TLibrarySettings LibrarySettings;

void ResetSettings() {
  LibrarySettings = TLibrarySettings{};
}

std::filesystem::path SettingsFilePath() {
  return platform::resolveNoCase(HostFolder, kSettingsFileName);
}

std::filesystem::path SensorFolder() {
  return DataFolder / "Sensor";
}

}  // namespace vardbox
