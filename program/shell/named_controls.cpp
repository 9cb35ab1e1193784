#include "shell/named_controls.h"

#include <QPointer>
#include <map>
#include <string>
#include <utility>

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

}  // namespace

QObject* NamedControl(QWidget* window, const char* name) {
  if (window == nullptr) return nullptr;
  // Keyed by the window's address; a window freed and another made at that address is
  // told apart by the guarded pointer, which is then null.
  static std::map<std::pair<const QWidget*, std::string>, Found> remembered;
  Found& found = remembered[{window, name}];
  if (!StillValid(found, window, name)) {
    found.window = window;
    found.control = window->findChild<QObject*>(QString::fromLatin1(name));
  }
  return found.control.data();
}

}  // namespace vard99
