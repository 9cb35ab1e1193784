// Windows, routines and controls reached by name. Every reference by name goes through
// here, so that a name that finds nothing is written to the application log (once per
// name and run) instead of passing for a hidden window or an unticked box in silence;
// a test resolves every name written in the sources against the windows of a started
// program (scripts/named-references gathers them).
//
// Controls found are remembered: the views look their controls up at every animation
// step, and a search through a big window's tree costs more than the drawing itself.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QWidget>
#include <string>
#include <utility>

namespace vard99 {

// A long-lived window by its class name, or nullptr (logged) while none exists.
QWidget* WindowNamed(const char* window);
// The same as the form's own type; nullptr for a window of another type.
template <typename Form>
Form* WindowNamed(const char* window) {
  return qobject_cast<Form*>(WindowNamed(window));
}

// The first child of `window` named `name` (any type), or nullptr; logged when the window
// exists and has no such child. Remembered while it keeps its name and stays inside that
// window.
QObject* NamedControl(const QWidget* window, const char* name);

// The child of `window` of that type and name, or nullptr.
template <typename Control>
Control* NamedControlOf(const QWidget* window, const char* name) {
  if (window == nullptr) return nullptr;
  if (auto* control = qobject_cast<Control*>(NamedControl(window, name))) return control;
  // Another control of another type holds the name first: search by type as well.
  return window->findChild<Control*>(QString::fromLatin1(name));
}

// A form's own controls by name, for the names it builds at run time ("B_Ana_" + n) and
// the controls a form built in code keeps no member for; a control the form's .ui names
// is reached through ui_. A form takes it once as a second base:
//   class TfmPizza : public QWidget, public OwnControls<TfmPizza> { ... };
// Another window's control goes through NamedControlOf, where the window is written.
template <typename Form>
class OwnControls {
 public:
  // The form's control of that type and name, or nullptr.
  template <typename Control>
  Control* control(const char* name) const {
    return static_cast<const Form*>(this)->template findChild<Control*>(QString::fromLatin1(name));
  }

 protected:
  OwnControls() = default;
  ~OwnControls() = default;
};

// The object declares an invokable routine (or slot) of that name.
bool HasRoutine(const QObject& object, const char* routine);

// Writes "what" to the application log the first time it is missed in this run.
void LogNameMiss(const std::string& what);

// The class name of an object without its namespace, for the log.
std::string ClassNameOf(const QObject& object);

// Runs an invokable routine of `target` at once with the given Q_ARG arguments; false
// (logged) when the target is missing, has no routine of that name or none that takes
// those arguments.
template <typename... Args>
bool CallNamedOn(QObject* target, const char* routine, Args&&... args) {
  if (target == nullptr) return false;
  if (!HasRoutine(*target, routine)) {
    LogNameMiss(ClassNameOf(*target) + "." + routine);
    return false;
  }
  if (!QMetaObject::invokeMethod(target, routine, Qt::DirectConnection, std::forward<Args>(args)...)) {
    LogNameMiss(ClassNameOf(*target) + "." + routine + " (arguments)");
    return false;
  }
  return true;
}

// The same for a long-lived window by its class name.
template <typename... Args>
bool CallNamed(const char* window, const char* routine, Args&&... args) {
  return CallNamedOn(WindowNamed(window), routine, std::forward<Args>(args)...);
}

}  // namespace vard99
