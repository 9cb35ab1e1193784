#include "shell/named_controls.h"

#include <QFile>
#include <QMetaMethod>
#include <QPointer>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "shell/app_log.h"
#include "shell/vard_application.h"

namespace vard99 {
namespace {

struct Found {
  QPointer<QWidget> window;
  QPointer<QObject> control;
};

// Still the control the name was found for: alive, named so, inside the same window.
bool StillValid(const Found& found, const QWidget* window, const char* name) {
  if (found.window.data() != window || found.control.isNull()) return false;
  if (found.control->objectName() != QLatin1String(name)) return false;
  for (const QObject* up = found.control->parent(); up != nullptr; up = up->parent())
    if (up == window) return true;
  return false;
}

// The windows the waiting list names: not built yet, so their absence is no miss.
bool WaitingWindow(const std::string& window) {
  static const std::set<std::string> waiting = [] {
    std::set<std::string> windows;
    QFile list(QStringLiteral(":/shell/waiting_names.txt"));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) return windows;
    while (!list.atEnd()) {
      const QString line = QString::fromUtf8(list.readLine()).trimmed();
      if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
        windows.insert(line.section(QLatin1Char(' '), 0, 0).toStdString());
    }
    return windows;
  }();
  return waiting.count(window) > 0;
}

}  // namespace

void LogNameMiss(const std::string& what) {
  // Once per name: a view asks at every animation step, and the log must stay readable.
  static std::mutex mutex;
  static std::set<std::string> logged;
  {
    std::lock_guard lock(mutex);
    if (!logged.insert(what).second) return;
  }
  WriteAppLog("Name not found: " + what);
}

std::string ClassNameOf(const QObject& object) {
  std::string name = object.metaObject()->className();
  const auto colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

QWidget* WindowNamed(const char* window) {
  const VardApplication* app = VardApplication::Instance();
  QWidget* found = app != nullptr ? app->Window(window) : nullptr;
  // While the start creates the windows, a window asking for one made after it is no miss.
  if (found == nullptr && app != nullptr && app->WindowsCreated() && !WaitingWindow(window))
    LogNameMiss(std::string("window ") + window);
  return found;
}

bool HasRoutine(const QObject& object, const char* routine) {
  const QMetaObject* meta = object.metaObject();
  for (int i = 0; i < meta->methodCount(); ++i)
    if (meta->method(i).name() == routine) return true;
  return false;
}

QObject* NamedControl(const QWidget* window, const char* name) {
  if (window == nullptr) return nullptr;
  // Keyed by the window's address; a window freed and another made at that address is
  // told apart by the guarded pointer, which is then null.
  static std::map<std::pair<const QWidget*, std::string>, Found> remembered;
  Found& found = remembered[{window, name}];
  if (!StillValid(found, window, name)) {
    found.window = const_cast<QWidget*>(window);
    found.control = window->findChild<QObject*>(QString::fromLatin1(name));
    if (found.control.isNull()) LogNameMiss("control " + ClassNameOf(*window) + "." + name);
  }
  return found.control.data();
}

}  // namespace vard99
