/*
 * Reduces the four slots to one weighted sum and chooses a report name from it and the current
 * slot's kind. No state is kept, and an empty name stands for no report.
 */
#include "reports/print_dispatch.h"

#include "shell/main_window_link.h"

namespace vard99 {

namespace {

// Slots 1 and 2 together give 4, while slot 3 alone gives 7, which is why a limit of 5 separates
// the two cases. New weights must keep that gap.
constexpr int kSlotWeights[] = {1, 3, 7, 12};
// From this sum on, slot 3 or slot 4 holds a measurement.
constexpr int kFourImagesFrom = 5;

bool holds(const PrintSlot& slot) {
  return slot.acquisitionKey > 0;
}

}  // namespace

int OccupancySum(const PrintSlots& loaded) {
  int sum = 0;
  for (size_t i = 0; i < loaded.loaded.size(); ++i)
    if (holds(loaded.loaded[i])) sum += kSlotWeights[i];
  return sum;
}

QString CurrentMeasureReport(const PrintSlots& loaded) {
  switch (loaded.currentSlot().kind) {
    case MeasureKind::Static:
      return QStringLiteral("ppStatic");
    case MeasureKind::Dynamic:
      return holds(loaded.loaded[0]) && holds(loaded.loaded[1]) ? QStringLiteral("ppDyn1")
                                                                : QString();
    case MeasureKind::Posture:
      return QStringLiteral("ppPosturo");
    case MeasureKind::Coupled:
      return QStringLiteral("ppCouplage");
    case MeasureKind::Walkway:
      return QStringLiteral("ppDRDetail");
    default:
      return QString();
  }
}

QString MeasureImagesReport(const PrintSlots& loaded, bool askNote) {
  const bool fourSlots = OccupancySum(loaded) >= kFourImagesFrom;
  if (loaded.currentSlot().kind == MeasureKind::Dynamic) {
    // The Analyse page or a requested note keeps a dynamic measurement on ppDyn2 even with four
    // slots in use.
    if (!fourSlots || loaded.view == kPageAnalyse || askNote) return QStringLiteral("ppDyn2");
    return QStringLiteral("pp4imgs");
  }
  if (fourSlots) return QStringLiteral("pp4imgs");
  const MeasureKind walkway = MeasureKind::Walkway;
  if (loaded.loaded[0].kind == walkway || loaded.loaded[1].kind == walkway)
    return QStringLiteral("ppDRCompare");
  return QStringLiteral("pp2imgs");
}

}  // namespace vard99
