/*
 * Pairs each override cursor with one restore, as Qt stacks them; a button destroyed meanwhile is
 * skipped.
 */
#include "shell/print_busy.h"

#include <QApplication>

namespace vard99 {

PrintBusy::PrintBusy(QWidget* button) : button_(button) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (button_) button_->setEnabled(false);
}

PrintBusy::~PrintBusy() {
  if (button_) button_->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

}  // namespace vard99
