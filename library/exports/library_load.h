// The library's state as it is when the library is loaded, set again in one call.
#pragma once

namespace vardbox {

// Sets the module state, the display options, the drawing state, the tools' rectangle,
// the palette and a new empty CurrentAcqui as at load; tests call it to start afresh (after pointing
// VARD_HOME elsewhere).
void InitializeLoadState();

// At VDExit: the next VDInit is a clean start. The settings (the configuration keys among
// them), the module, display and drawing state and CurrentAcqui go back to what they are
// at load; the process that loaded the library stays its owner, and the open plate stays
// open until the library goes.
void ResetForNextStart();

}  // namespace vardbox
