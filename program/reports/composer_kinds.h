// The item kinds of the report composer's palette: the hint of each picture, the panel
// of its group, and its size in the palette.
#pragma once

#include <QSize>
#include <QString>

namespace vard99 {

// The palette picture's hint for kind 1 to 67 ("Cartographie des pressions").
QString ComposerHint(int kind);
// The palette panel an item goes back to ("P_Pizza1", "P_Res_Unitaire", ...).
const char* ComposerPanel(int kind);
// 70 by 50, but 140 by 50 for the wide notes and results and 70 by 100 for the
// two-measurement results.
QSize ComposerPictureSize(int kind);

}  // namespace vard99
