// The colours of the seven-zone analysis where the settings file holds none.
#pragma once

#include <QColor>

namespace vard99 {

// Zone n (1 to 7) as a new installation shows it: each zone its own colour, none black,
// so the numbers and curves stand out on the drawing's black background.
QColor DefaultZoneColour(int n);

}  // namespace vard99
