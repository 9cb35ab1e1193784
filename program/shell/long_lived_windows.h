// The windows the program creates at start and keeps until it ends, in the order of
// their creation, grouped by the step of the start-up gauge that follows each group.
// The table itself lists the windows of every room: the program's entry gives it
// (main_window/program_parts.h).
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace vard99 {

struct Configuration;

struct LongLivedWindow {
  const char* name;  // the form's class name, by which the application finds it
  std::function<std::unique_ptr<QWidget>(Configuration&)> create;
};

struct WindowGroup {
  std::vector<LongLivedWindow> windows;
  int gaugeStep;  // the gauge advances by this much once the group exists
};

}  // namespace vard99
