/*
 * Gives a parentless dialog a transient parent at its Show event, so that the window manager keeps
 * it above the window in front. Dialogs that already have a transient parent are left alone.
 */
#include "shell/dialog_stacking.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWindow>

namespace vard99 {

void KeepParentlessDialogOnTop(QObject* receiver, const QEvent* event) {
  if (event->type() != QEvent::Show || !receiver->isWidgetType()) return;
  auto* dialog = qobject_cast<QDialog*>(receiver);
  if (dialog == nullptr || dialog->parentWidget() != nullptr || !dialog->isWindow()) return;
  QWidget* front = QApplication::activeModalWidget();
  // The dialog may itself be the active one, and it cannot be its own transient parent.
  if (front == nullptr || front == dialog) front = QApplication::activeWindow();
  if (front == nullptr || front == dialog) return;
  QWindow* window = dialog->windowHandle();
  QWindow* over = front->window()->windowHandle();
  if (window != nullptr && over != nullptr && window->transientParent() == nullptr)
    window->setTransientParent(over);
}

}  // namespace vard99
