// The text of a masked edit as the clinic's records hold it: every position of the
// mask kept, an empty position as a blank, so that an empty shoe size reads "  , ".
#pragma once

#include <QString>

class QLineEdit;

namespace vard99 {

// The edit's text with its mask's literals and blanks ("  , " for an empty "99,9"); the
// plain text for an edit without a mask.
QString MaskedText(const QLineEdit& edit);
// Nothing typed into a masked edit: its text is the mask's empty form.
bool IsEmptyMaskText(const QLineEdit& edit);

}  // namespace vard99
