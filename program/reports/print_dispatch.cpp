#include "reports/print_dispatch.h"

#include "shell/main_window_link.h"

namespace vard99 {

namespace {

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
  switch (loaded.currentSlot().kind.unicode()) {
    case 'S':
      return QStringLiteral("ppStatic");
    case 'D':
      return holds(loaded.loaded[0]) && holds(loaded.loaded[1]) ? QStringLiteral("ppDyn1")
                                                                : QString();
    case 'P':
      return QStringLiteral("ppPosturo");
    case 'C':
      return QStringLiteral("ppCouplage");
    case 'T':
      return QStringLiteral("ppDRDetail");
    default:
      return QString();
  }
}

QString MeasureImagesReport(const PrintSlots& loaded, bool askNote) {
  const bool fourSlots = OccupancySum(loaded) >= kFourImagesFrom;
  if (loaded.currentSlot().kind == QLatin1Char('D')) {
    if (!fourSlots || loaded.view == kPageAnalyse || askNote) return QStringLiteral("ppDyn2");
    return QStringLiteral("pp4imgs");
  }
  if (fourSlots) return QStringLiteral("pp4imgs");
  const QChar walkway('T');
  if (loaded.loaded[0].kind == walkway || loaded.loaded[1].kind == walkway)
    return QStringLiteral("ppDRCompare");
  return QStringLiteral("pp2imgs");
}

}  // namespace vard99
