// The mouse wheel over a grid of records: one record per notch, as the old grids moved
// their data set.
#pragma once

class QEvent;

namespace platform::db {
class Table;
}

namespace vard99 {

// A wheel event moves the table one row per notch (120 eighths of a degree): towards the
// user the next row, away from the user the prior one; a closed table stays. True when
// the event was a wheel event, which is then consumed.
bool MoveOneRowPerNotch(platform::db::Table& table, QEvent* event);

}  // namespace vard99
