// Which report a print of the loaded measurements prints: by the current slot's kind,
// the slots that hold a measurement, the page shown and whether a note is asked.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "shell/measure_kind.h"

namespace vard99 {

// What printing needs of one slot of the loaded measurements.
struct PrintSlot {
  int64_t acquisitionKey = 0;  // 0: the slot is empty
  int64_t mesureKey = 0;       // its Mesure row
  MeasureKind kind = MeasureKind::None;
};

struct PrintSlots {
  std::array<PrintSlot, 4> loaded;
  int current = 0;  // 0-based index of the current slot
  int view = 0;     // the main window's page index shown
  const PrintSlot& currentSlot() const { return loaded[size_t(current)]; }
};

// 1 for slot 1, 3 for slot 2, 7 for slot 3 and 12 for slot 4, for each slot that holds a
// measurement; below 5 slots 3 and 4 are both empty.
int OccupancySum(const PrintSlots& loaded);

// The single-measurement report of the current slot; empty when none is prepared (a
// dynamic measurement without both first slots, or a kind without such a report).
QString CurrentMeasureReport(const PrintSlots& loaded);

// The images report of the loaded measurements.
QString MeasureImagesReport(const PrintSlots& loaded, bool askNote);

}  // namespace vard99
