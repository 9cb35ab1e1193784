// The mouse wheel over a grid of a table: the table's cursor moves one row per notch
// (turned toward the user: the next row; away: the prior one) instead of the grid
// scrolling, so the current row always stays the one the wheel reached.
#pragma once

#include "platform/db/table.h"

class QEvent;

namespace vard99 {

// True when `event` was a wheel event, consumed; the cursor moved (when its table is
// open) by one row per notch of 120, a cursor at an end staying there.
bool MoveOneRowPerNotch(platform::db::Table& table, QEvent* event);

}  // namespace vard99
