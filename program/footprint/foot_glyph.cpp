/*
 * Copies icon and text from one button to another, so that a button can mirror the main window's
 * left or right foot button.
 */
#include "footprint/foot_glyph.h"

#include <QAbstractButton>

#include "shell/main_window_link.h"

namespace vard99::footprint {

void CopyGlyph(QAbstractButton* to, const QAbstractButton* from) {
  if (to == nullptr) return;
  // Without a source both are cleared, so no earlier face stays behind.
  to->setIcon(from != nullptr ? from->icon() : QIcon());
  to->setText(from != nullptr ? from->text() : QString());
}

void ShowFootGlyph(QAbstractButton* button, bool left) {
  CopyGlyph(button, MainButtonOf(left ? MainButton::LeftFoot : MainButton::RightFoot));
}

}  // namespace vard99::footprint
