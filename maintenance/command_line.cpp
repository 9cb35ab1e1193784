/*
 * Turns command-line words into switches by comparing each whole word, in lower case, with a fixed
 * table.
 */
#include "maintenance/command_line.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace harvel {

std::vector<Switch> parseSwitches(const std::vector<std::string>& arguments) {
  static const std::pair<const char*, Switch> kSwitches[] = {
      {"update_bd_kostra", Switch::UpdateBdKostra},
      {"zip_data", Switch::ZipData},
      {"synchro_taldor", Switch::SynchroTaldor},
      {"import_noxel", Switch::ImportNoxel},
      {"no_ihm", Switch::NoIhm},
  };
  std::vector<Switch> switches;
  // Taken by copy, as it is lowered in place.
  for (std::string argument : arguments) {
    // tolower needs an unsigned char value; a negative char would be undefined.
    std::transform(argument.begin(), argument.end(), argument.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, value] : kSwitches) {
      // A word given twice yields its switch twice. "/zip_data" matches nothing, as no prefix is
      // removed.
      if (argument == name) switches.push_back(value);
    }
  }
  return switches;
}

}  // namespace harvel
