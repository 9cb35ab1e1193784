/*
 * Runs one pass of Qt's pending events, provided an application object exists and the caller is on
 * its thread.
 */
#include "settings/message_pump.h"

#include <QCoreApplication>
#include <QThread>

namespace vardbox {

void PumpMessages() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() != app->thread()) return;
  QCoreApplication::processEvents();
}

}  // namespace vardbox
