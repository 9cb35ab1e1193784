// The one QApplication of the platform tests (offscreen), a private runtime
// folder for the bus, and a wait that keeps the event loop turning.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>

namespace platform::testing {

inline QApplication& qtApp() {
  static int argc = 1;
  static char name[] = "platform_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: tearing Qt down during static destruction is not safe.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Points XDG_RUNTIME_DIR at a folder of the test run, so that the bus never
// reaches the programs of the user running the tests. Child processes inherit it.
// The folder goes with the test program's end (Qt itself is never torn down, so
// nothing of it still uses the folder then).
inline void useTestRuntimeFolder() {
  static QTemporaryDir dir;
  static const bool set = qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
  (void)set;
}

// Runs the event loop until `done` or the time-out; returns `done()`.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

}  // namespace platform::testing
