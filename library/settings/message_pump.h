// Lets the host's window messages through while a long device operation runs.
#pragma once

namespace vardbox {

// Handles the pending events of the host's main thread; does nothing off it.
void PumpMessages();

}  // namespace vardbox
