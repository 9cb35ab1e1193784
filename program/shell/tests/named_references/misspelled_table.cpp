// Not built: a table of the main window's control names that a loop hands to a look-up,
// one name misspelled (a letter missing), which the resolution of the names in the sources
// must refuse, naming this file and the line of the name in the table.
#include <QAbstractButton>
#include <utility>

#include "main_window/tfm_vard_main.h"

namespace vard99 {

void WireAgain(TfmVardMain& w) {
  const std::pair<const char*, int> buttons[] = {
      {"B_Rapport_Load", 1},
      {"B_Rapport_Sav", 2},
  };
  for (const auto& [name, mode] : buttons) w.control<QAbstractButton>(name)->setProperty("enabled", mode > 0);
}

}  // namespace vard99
