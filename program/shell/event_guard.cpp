/*
 * Passes the events that reach notify through RunHandlerGuarded, which turns an escaped exception
 * into an error box and a "not handled" result. KeepParentlessDialogOnTop sees each event first,
 * outside the guard.
 */
#include "shell/event_guard.h"

#include <stdexcept>

#include "platform/numeric_locale.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/dialog_stacking.h"

namespace vard99 {

void ShowHandlerException(std::exception_ptr error) {
  std::string text;
  try {
    // Rethrowing gives the stored exception its type back; one not derived from std::exception has
    // no text to read and gets the general message.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
    text = QCoreApplication::translate("EventGuard", "Erreur inattendue").toStdString();
  }
  platform::showMessage(text, Config().ApplicationTitle.toStdString(),
                        platform::PromptIcon::Error);
}

bool RunHandlerGuarded(const std::function<bool()>& handler) {
  try {
    return handler();
  } catch (...) {
    ShowHandlerException(std::current_exception());
    return false;
  }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
  platform::keepNumbersInCLocale();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  KeepParentlessDialogOnTop(receiver, event);
  return RunHandlerGuarded([&] { return QApplication::notify(receiver, event); });
}

}  // namespace vard99
