/*
 * Gives each analysis zone its fixed fallback colour, numbered from 1: zone 3 is a dark green,
 * while 0 or 8 gives gray.
 */
#include "settings/zone_colours.h"

#include <array>

namespace vard99 {

QColor DefaultZoneColour(int n) {
  static const std::array<QColor, 7> colours = {
      QColor(Qt::red),     QColor(Qt::blue),       QColor(0, 128, 0),   QColor(Qt::magenta),
      QColor(255, 128, 0), QColor(Qt::darkCyan),   QColor(128, 0, 128)};
  return n >= 1 && n <= 7 ? colours[static_cast<size_t>(n - 1)] : QColor(Qt::gray);
}

}  // namespace vard99
