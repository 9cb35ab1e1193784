// Reads Vardbox.ini into the module values at VDInit, picks the plate model and
// opens the pressure plate.
#pragma once

#include <cstdint>

namespace vardbox {

inline constexpr const char* kUnknownInterfaceText =
    "Unknown Plate Interface - Interface inconnue : ";
inline constexpr const char* kUnknownModelText = "Unknown Plateform - Plateforme inconnue";

// 1 when the pressure plate opened, -5 otherwise. Absent or malformed keys take
// their defaults; a missing file is asked for until found or the user cancels.
int32_t ReadSettings();

}  // namespace vardbox
