// The composer's items as pictures: each placed item drawn into the report module's
// composer slot of its frame (footprints by the library or the posture view, 3D views,
// graphs of the graph page, photos); text items only record their kind there.
#pragma once

#include <cstdint>

namespace vard99 {

class TclPrint;
class TF_Print;
class TfmPizza;
class TPrints;

// Every placed item of `prints` for `target`, in kind order, into the slot table of
// `print`; the entries of frames without an item are emptied (-1). `composer` gives the
// photos and the settings of the window.
void RenderAll(TPrints& prints, uint8_t target, TF_Print& print, const TfmPizza& composer);
// One item, into the entry of its frame; nothing when it is not placed.
void Render(const TPrints& prints, const TclPrint& item, TF_Print& print, const TfmPizza& composer);

}  // namespace vard99
