// The main window's own controls on its pages (acquisition, patient, examination and
// analysis buttons and fields), their placement at a resize and their edit mode.
#pragma once

#include "shell/plate_family.h"

namespace platform {
class PaintBox;
}

namespace vard99 {

class TfmVardMain;

// The Examen page's tool bar height: the examination record docks under it.
inline constexpr int kExamToolBarHeight = 44;

// Creates the controls in the pages of `window`; the acquisition paint box.
platform::PaintBox* BuildMainWindowControls(TfmVardMain& window);
// Places the controls for a window of width `w` and height `h`.
void PlaceMainWindowControls(TfmVardMain& window, int w, int h);
// Browsing or editing of the patient (2), examination (3) or acquisition (4) page.
void SetPageEditMode(TfmVardMain& window, bool on, int page);
// Tints the patient fields the validation requires on a plate of `family`.
void MarkRequiredPatientFields(TfmVardMain& window, PlateFamilyCode family);
// Closes the gaps that hidden buttons leave in the acquisition page's column, so that the
// buttons a plate family shows stay clear of the tool bar below them.
void StackAcquisitionButtons(TfmVardMain& window);

}  // namespace vard99
