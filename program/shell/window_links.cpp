/*
 * Recolours widgets found by object name among all those alive in the application, and puts
 * questions through the confirmation window or, when there is none, the platform's own prompt.
 */
#include "shell/long_lived.h"
#include "shell/named_controls.h"
#include "shell/window_links.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "platform/prompt.h"
#include "shell/tf_confirm.h"
#include "shell/vard_application.h"

namespace vard99 {

void PaintNamedWidgets(const QString& name, const QColor& colour) {
  for (QWidget* widget : QApplication::allWidgets()) {
    if (widget->objectName() != name) continue;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without auto-fill, Qt leaves a plain child widget's background undrawn and the new Window
    // colour would not show.
    widget->setAutoFillBackground(true);
  }
}

bool Confirm(const QString& question) {
  // Only a modal result of 1 counts as consent.
  if (TF_Confirm* confirm = LongLived<TF_Confirm>()) return confirm->ShowModal(question) == 1;
  return platform::askOkCancel(question.toStdString(), {}, platform::PromptIcon::Question);
}

}  // namespace vard99
