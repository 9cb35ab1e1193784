/*
 * Keeps the print in a function-local static, built on first use, so setting it during start-up is
 * fine.
 */
#include "shell/video_print.h"

#include <utility>

namespace vard99 {

namespace {

VideoPrint& Slot() {
  static VideoPrint print;
  return print;
}

}  // namespace

void SetVideoPrint(VideoPrint print) { Slot() = std::move(print); }

const VideoPrint& CurrentVideoPrint() { return Slot(); }

}  // namespace vard99
