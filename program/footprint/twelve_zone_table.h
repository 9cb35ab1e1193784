// The figures of the twelve-zone table at the image the track bar shows, and the zones'
// fixed colours, which the 12-zone report and Excel export read too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vard99::footprint {

inline constexpr int kZones12 = 12;
// Force, surface, peak and mean pressure: the table's columns 1 to 4 and the charts.
inline constexpr int kZoneQuantities = 4;

struct TRgb {
  uint8_t red, green, blue;
};
// Zone 1 to 12, in zone order.
inline constexpr std::array<TRgb, kZones12> ZoneColors12 = {{{255, 149, 2},
                                                             {255, 0, 0},
                                                             {0, 255, 0},
                                                             {128, 128, 0},
                                                             {0, 128, 0},
                                                             {0, 255, 255},
                                                             {166, 202, 240},
                                                             {0, 0, 255},
                                                             {255, 0, 255},
                                                             {128, 0, 128},
                                                             {128, 128, 128},
                                                             {0, 0, 0}}};

// What the table is filled from: per zone its four curves (point i is image i + 1), its
// figures on the maximum image (the force itself, not a percentage) and whether it shows.
struct TZoneFigures {
  std::array<std::vector<double>, kZoneQuantities> curves;
  std::array<double, kZoneQuantities> atMaximum{};
  bool computed = false;  // the library gave the zone its records
  bool shown = true;
};

// The texts of rows 1 to 12, columns 1 to 4 at track-bar position `position`; a cell left
// nullopt keeps its text (a hidden zone's row). Every cell is emptied unless all twelve
// zones were computed.
using TZoneTableTexts = std::array<std::array<std::optional<std::string>, kZoneQuantities>, kZones12>;
TZoneTableTexts ZoneTableTexts(const std::array<TZoneFigures, kZones12>& zones, int position);

}  // namespace vard99::footprint
