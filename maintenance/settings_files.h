// The settings files Harvel looks for in its program folder; the editions ship one of
// them. Names are compared without regard to letter case.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>

namespace harvel {

inline constexpr const char* kKostraIni = "Kostra.INI";
inline constexpr const char* kVardIni = "Vard.INI";
inline constexpr const char* kBrenxIni = "Brenx.INI";
inline constexpr const char* kOstrelIni = "Ostrel.INI";
// The picture that marks the edition of Ostrel.INI that imports Lumbrack databases.
inline constexpr const char* kLumbrackEditionPicture = "qy001.jpg";

// The first of `names` that exists in `folder`.
std::optional<std::filesystem::path> firstExisting(const std::filesystem::path& folder,
                                                   std::initializer_list<const char*> names);
bool existsNoCase(const std::filesystem::path& folder, const char* name);

}  // namespace harvel
