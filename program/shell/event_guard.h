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
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vard99
