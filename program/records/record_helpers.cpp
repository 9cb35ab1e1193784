/*
 * Turns what is typed in a field into capitals before passing it on, and asks for confirmation
 * through the long-lived window or, without one, the platform's prompt.
 */
#include "records/record_helpers.h"

#include <QLineEdit>

#include "platform/prompt.h"
#include "shell/long_lived.h"
#include "shell/tf_confirm.h"

namespace vard99 {

namespace {

constexpr int kOk = 1;

}  // namespace

void TypeInCapitals(QLineEdit* field, std::function<void(const QString&)> changed) {
  QObject::connect(field, &QLineEdit::textEdited, field,
                   [field, changed = std::move(changed)](const QString& text) {
                     if (text != text.toUpper()) {
                       const int at = field->cursorPosition();
                       // setText emits textChanged but not textEdited, so this handler is not run
                       // again.
                       field->setText(text.toUpper());
                       field->setCursorPosition(at);
                     }
                     changed(field->text());
                   });
}

bool Confirmed(const QString& question) {
  if (auto* confirm = LongLived<TF_Confirm>()) return confirm->ShowModal(question) == kOk;
  return platform::askOkCancel(question.toStdString());
}

}  // namespace vard99
