// The entries of the library's colour table that the program sets or reads, by the
// library's own names. Entries 1 to 100 are the pressure levels, reached by number.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vard99 {

enum class PaletteEntry : uint8_t {
  Background = 0,
  Text = 101,  // captions, values, iso digits; the posture view's centre of pressure
  Axes = 102,  // axes and reference lines
  Contour = 103,
  Zone1 = 104,  // iso-pressure zone of the highest pressures
  Zone2 = 105,
  Zone3 = 106,
  FirstSpare = 107,  // 107 to 110: no library drawing reads them; the graph series' defaults
  GaitLine = 111,    // centre-of-pressure trace and step timing marks
  MaxLine = 112,
  GlobalImage = 113,  // the maximum image drawn behind the current one
  CellGrid = 114,
  EditFields = 115,
  Positioning = 116,  // angle guides, last-loaded-line marks and their digits
  PostureTrace = 117,
};

// The index the library's colour calls take.
constexpr uint8_t EntryIndex(PaletteEntry entry) {
  return static_cast<uint8_t>(entry);
}

// Colours for the library to take before a drawing, by entry.
using PaletteColours = std::vector<std::pair<PaletteEntry, uint32_t>>;

}  // namespace vard99
