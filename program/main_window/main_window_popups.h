// The main window's picture popups (PopMesure, PopPaintBox, PopGraph) with their items,
// the attach item of PopPrint and the export buttons of the Analyse page, wired to the
// window's export commands. A view gives its drawing area a popup in one line:
//   AttachMainWindowPopup(ui_->pbDessin2, MainPopup::Mesure);
#pragma once

#include "main_window/tfm_vard_main.h"

namespace vard99 {

struct Configuration;

void BuildExportPopups(TfmVardMain& window, const Configuration& config);

}  // namespace vard99
