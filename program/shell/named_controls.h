// Controls of a window found by their object names and remembered: the views look their
// controls up at every animation step, and a search through a big window's tree costs
// more than the drawing itself.
#pragma once

#include <QObject>
#include <QWidget>

namespace vard99 {

// The first child of `window` named `name` (any type), or nullptr. Remembered while it
// keeps its name and stays inside that window.
QObject* NamedControl(QWidget* window, const char* name);

// The child of `window` of that type and name, or nullptr.
template <typename Control>
Control* NamedControlOf(QWidget* window, const char* name) {
  if (window == nullptr) return nullptr;
  if (auto* control = qobject_cast<Control*>(NamedControl(window, name))) return control;
  // Another control of another type holds the name first: search by type as well.
  return window->findChild<Control*>(QString::fromLatin1(name));
}

}  // namespace vard99
