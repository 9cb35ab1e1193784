// The face of the main window's foot buttons ("B_LeftFoot", "B_RightFoot"), its icon
// and text, shown on the buttons that tell which foot a step is.
#pragma once

class QAbstractButton;

namespace vard99::footprint {

void ShowFootGlyph(QAbstractButton* button, bool left);
void CopyGlyph(QAbstractButton* to, const QAbstractButton* from);

}  // namespace vard99::footprint
