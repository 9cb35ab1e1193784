// The plate family, from the plate model the library is set up for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vard99 {

enum class PlateFamilyCode : int16_t {
  Standard = 0,
  Posture = 1,       // KELMO, KELMO2: the posture plate beside the pressure plate
  Walkway = 2,       // DROVAN
  Single = 3,        // MELKA, reduced interface
  ShortWalkway = 4,  // PASSOC
};

// The two walkway families, which record "T" rather than "D".
constexpr bool IsWalkwayFamily(PlateFamilyCode family) {
  return family == PlateFamilyCode::Walkway || family == PlateFamilyCode::ShortWalkway;
}

// Compared without regard to case; any other name, or none, is the standard plate.
PlateFamilyCode PlateFamilyFromName(const std::string& plateName);

// "Vardbox.ini" [Plate] Name in the program folder; empty when the file is missing.
std::string ReadPlateName(const std::filesystem::path& programFolder);

// "Vardbox.ini" [PlatePosturo] PortComm, the posture plate's port number; empty when the
// file or the key is missing.
std::string ReadPosturePort(const std::filesystem::path& programFolder);

}  // namespace vard99
