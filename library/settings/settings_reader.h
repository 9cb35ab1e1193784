// The groups of Vardbox.ini keys that ReadSettings reads at VDInit, and the small readers
// they share.
#pragma once

#include <cstdint>

namespace platform {
class IniFile;
}

namespace vardbox {

inline constexpr const char* kMissingSettingsText =
    "Please find the file \"VARDBOX.INI\" and place it in the \"VARDBOX.DLL\" directory.";

// Asks for the settings file until it is found or the user cancels (the host then quits).
void WaitForSettingsFile();

// A key's value, or def when it is absent or malformed.
double ReadDecimal(const platform::IniFile& ini, const char* section, const char* key, double def);
uint8_t ReadByte(const platform::IniFile& ini, const char* section, const char* key, int def);
uint16_t ReadWord(const platform::IniFile& ini, const char* section, const char* key, int def);

// The recording parameters of every acquisition type, the iso percentages, the posture
// plate's port and rates, and the sensor trace switch.
void ReadRecordingSettings(const platform::IniFile& ini);
// The sensor-ageing switch and date of the plate model.
void ReadAgeingSettings(const platform::IniFile& ini, bool compensatedPlate);
// The host's centring options, from its own settings file.
void ReadHostCentring();

// [POSTURO] CG_Taille, CF_Pied and Axe_Pied, each kept divided by 100.
void ReadPostureRatios(const platform::IniFile& ini);

}  // namespace vardbox
