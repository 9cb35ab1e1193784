// The screen's cursor while the library works: the hourglass, or the default one.
// Setting either twice in a row changes nothing.
#pragma once

namespace vardbox {

// Does nothing without a GUI application or off its thread.
void SetBusyCursor(bool busy);

}  // namespace vardbox
