// The form preparation routine that ends every window's creation: the style font and
// colours of the edition and plate family, given to the child controls by class.
// The Tag of a control is read through shell/control_tag.h.
#pragma once

#include <QColor>

class QWidget;

namespace vard99 {

struct Configuration;

// Style font, size and label colour from the edition code and the plate family.
void SetStyleColours(Configuration& config);

// Panel colour for a panel Tag under an edition; invalid when the panel keeps its own.
QColor PanelColour(int tag, int editionCode);

// Restyles `form` and every control in it with the style state of `config`.
void ApplyFormStyle(QWidget* form, const Configuration& config);

}  // namespace vard99
