#include "settings/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace vardbox {

namespace {
bool Shown = false;  // the library's hourglass is on Qt's override stack
}  // namespace

void SetBusyCursor(bool busy) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app == nullptr || QThread::currentThread() != app->thread() || busy == Shown) return;
  if (busy) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
  Shown = busy;
}

}  // namespace vardbox
