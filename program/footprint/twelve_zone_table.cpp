/*
 * Turns a track-bar position into either a point on the zones' curves or their maximum figures,
 * and writes these as whole numbers.
 */
#include "footprint/twelve_zone_table.h"

#include <cstdio>

namespace vard99::footprint {

namespace {

std::string Whole(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

}  // namespace

TZoneTableTexts ZoneTableTexts(const std::array<TZoneFigures, kZones12>& zones, int position) {
  TZoneTableTexts texts;
  bool all = true;
  for (const TZoneFigures& z : zones) all = all && z.computed;
  // Zone 1's surface curve gives the image count for all zones: with 50 points, positions 1 to 50
  // read points 0 to 49, and 51 the maximum figures.
  const int points = static_cast<int>(zones[0].curves[1].size());
  for (size_t z = 0; z < zones.size(); ++z) {
    for (size_t q = 0; q < kZoneQuantities; ++q) {
      std::optional<std::string>& cell = texts[z][q];
      if (!all || position < 1 || position > points + 1) {
        cell = std::string();
      } else if (position == points + 1) {
        cell = Whole(zones[z].atMaximum[q]);
      } else if (zones[z].shown) {
        const std::vector<double>& curve = zones[z].curves[q];
        const size_t i = static_cast<size_t>(position - 1);
        // Past a shorter curve's end the value is 0. Only an exact 0 empties the cell; 0.4 shows
        // as 0.
        const double value = i < curve.size() ? curve[i] : 0;
        // An image where the zone bears nothing shows an empty cell.
        cell = value == 0 ? std::string() : Whole(value);
      }
    }
  }
  return texts;
}

}  // namespace vard99::footprint
