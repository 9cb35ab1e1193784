// The plate family, from the plate model the library is set up for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vard99 {

enum PlateFamilyCode : int16_t {
  kStandardPlate = 0,
  kPosturePlate = 1,   // KELMO, KELMO2
  kWalkwayPlate = 2,   // DROVAN
  kSinglePlate = 3,    // MELKA, reduced interface
  kShortWalkway = 4,   // PASSOC
};

// Compared without regard to case; any other name, or none, is the standard plate.
int16_t PlateFamilyFromName(const std::string& plateName);

// "Vardbox.ini" [Plate] Name in the program folder; empty when the file is missing.
std::string ReadPlateName(const std::filesystem::path& programFolder);

// "Vardbox.ini" [PlatePosturo] PortComm, the posture plate's port number; empty when the
// file or the key is missing.
std::string ReadPosturePort(const std::filesystem::path& programFolder);

}  // namespace vard99
