#include "shell/grid_wheel.h"

#include <QEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "platform/db/table.h"

namespace vard99 {

namespace {

constexpr int kNotch = 120;

}  // namespace

bool MoveOneRowPerNotch(platform::db::Table& table, QEvent* event) {
  if (event == nullptr || event->type() != QEvent::Wheel) return false;
  if (!table.isOpen()) return true;
  const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
  // A fine-grained wheel sends less than a notch: it still moves one row.
  const int rows = std::max(1, std::abs(delta) / kNotch);
  for (int i = 0; i < rows && delta != 0; ++i) {
    // A cursor at either end stays where it is.
    if (delta < 0) {
      (void)table.next();
    } else {
      (void)table.prior();
    }
  }
  return true;
}

}  // namespace vard99
