// The library's state as it is when the library is loaded, set again in one call.
#pragma once

namespace vardbox {

// Sets the module state, the display options, the drawing state, the palette and a new
// empty CurrentAcqui as at load; tests call it to start afresh (after pointing
// VARD_HOME elsewhere).
void InitializeLoadState();

}  // namespace vardbox
