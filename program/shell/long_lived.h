// A long-lived window reached by its form's type, for the windows a room may include:
// no name is written, so a misspelling cannot compile. The application keeps each
// window under its form's class name.
#pragma once

#include <QWidget>
#include <string_view>

#include "shell/vard_application.h"

namespace vard99 {

// The form's class name without its namespace, as the application's table holds it.
template <typename Form>
std::string_view FormName() {
  const std::string_view name = Form::staticMetaObject.className();
  const auto colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The running program's window of that form, or nullptr before the windows exist (and in
// set-ups that do not create it).
template <typename Form>
Form* LongLived() {
  const VardApplication* app = VardApplication::Instance();
  return app != nullptr ? qobject_cast<Form*>(app->Window(FormName<Form>())) : nullptr;
}

}  // namespace vard99
