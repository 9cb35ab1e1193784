// One guard runs every event handler: an exception that escapes a handler is shown to
// the user and the handler returns, so that the program goes on.
#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace vard99 {

// Shows the message of an exception that escaped a handler.
void ShowHandlerException(std::exception_ptr error);

// Runs one handler; an exception is shown and the handler counts as not handled.
bool RunHandlerGuarded(const std::function<bool()>& handler);

// The program's application: every event goes through the guard.
class GuardedApplication : public QApplication {
 public:
  // The application object takes the user's locale for the C library too; its numbers go
  // back to "C" at once (platform::keepNumbersInCLocale).
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vard99
