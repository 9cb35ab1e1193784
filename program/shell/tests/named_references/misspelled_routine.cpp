// Not built: a source with a call by name to a routine the main window does not have (a
// letter missing), which the resolution of the names in the sources must refuse, naming
// this file and the line of the call.
#include "shell/main_window_link.h"

namespace vard99 {

void ShowAgain() {
  footprint::CallWindow("TfmVardMain", "ShowCurentMeasure");
}

}  // namespace vard99
