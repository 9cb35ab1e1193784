// The settings window's two print options, as it writes them to the program settings
// file the moment they change: "Avoir l'aperçu d'impression" and "Afficher la date de
// l'impression".
#pragma once

namespace vard99 {

struct Configuration;

// [Options] Preview, ticked unless the file says otherwise.
bool PreviewWanted(const Configuration& config);
// [Options] PrintDate, unticked unless the file says otherwise.
bool PrintDateWanted(const Configuration& config);

}  // namespace vard99
