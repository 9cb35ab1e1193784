#include "shell/grid_wheel.h"

#include <QWheelEvent>

namespace vard99 {

namespace {

constexpr int kNotch = 120;

}  // namespace

bool MoveOneRowPerNotch(platform::db::Table& table, QEvent* event) {
  if (event == nullptr || event->type() != QEvent::Wheel) return false;
  if (!table.isOpen()) return true;
  const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
  // A finer wheel that sends less than a notch still moves one row.
  int rows = delta / kNotch;
  if (rows == 0 && delta != 0) rows = delta < 0 ? -1 : 1;
  // Toward the user (a negative turn): the next rows.
  for (int i = 0; i < (rows < 0 ? -rows : rows); ++i) {
    // A cursor that cannot move stays where it is, as at either end.
    const platform::db::Status moved = rows < 0 ? table.next() : table.prior();
    if (!moved || (rows < 0 ? table.eof() : table.bof())) break;
  }
  return true;
}

}  // namespace vard99
