// The colour table of every picture the library draws: a background, 100 pressure
// levels and the special drawing colours. Colours are 0x00BBGGRR references.
#pragma once

#include <array>
#include <cstdint>

namespace vardbox {

// A colour reference from its red, green and blue parts.
constexpr uint32_t ColorRef(uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16;
}

constexpr int kPaletteSize = 120;  // entries 0 to 119
constexpr int kLevelCount = 100;   // pressure levels, entries 1 (lowest) to 100 (highest)

// Entries with a fixed role.
constexpr int kEntryBackground = 0;      // background of every picture
constexpr int kEntryText = 101;          // captions, values, iso digits, percentages
constexpr int kEntryAxes = 102;          // axes and reference lines
constexpr int kEntryContour = 103;       // iso-pressure contour dots
constexpr int kEntryZone1 = 104;         // iso-pressure zone of the highest pressures
constexpr int kEntryZone2 = 105;         // iso-pressure zone 2
constexpr int kEntryZone3 = 106;         // iso-pressure zone 3
constexpr int kEntryGaitLine = 111;      // centre-of-pressure trace and step timing marks
constexpr int kEntryMaxLine = 112;       // maximum-pressure trace
constexpr int kEntryGlobalImage = 113;   // maximum image drawn behind the current one
constexpr int kEntryCellGrid = 114;      // cell outline when the cell grid is on
constexpr int kEntryEditFields = 115;    // edit fields of the library's own windows
constexpr int kEntryPositioning = 116;   // angle guides, last-loaded-line marks and digits
constexpr int kEntryPostureTrace = 117;  // posture trace of the stabilogram

// The colour p percent of the way from c1 to c2, each part rounded on its own.
uint32_t BlendColor(uint32_t c1, uint32_t c2, double percent);

class TPalette {
 public:
  uint8_t SavedFlag = 0;  // 1 while Saved holds the screen colours of an output
  std::array<uint32_t, kPaletteSize> Saved{};
  std::array<uint32_t, kPaletteSize> Entries{};

  // Entry index, or 0 for an index outside the table.
  uint32_t Color(int index) const;
  // Stores into entry index; an index outside the table stores nothing (false).
  bool SetColor(int index, uint32_t color);

  // The default levels, background and special colours; entries 118, 119 and Saved stay.
  void InitColors();
  // Keeps the background, text, axes, contour, gait-line and max-line colours.
  void SaveState();
  // Puts the kept colours back, and the levels when the grey scale replaced them.
  void RestoreState();
  // Print colours: white background, black text, axes and contour, and black gait and
  // max lines where they were white (they would vanish on paper).
  void ResetSpecialColors();
  // Greys in place of the levels, lightest at level 1. Inside a SaveState the levels
  // return at RestoreState, so the screen keeps its colours after a grey file.
  void SetGreyScale();

 private:
  bool greyLevelsSaved_ = false;
};

// The colour table of every drawing; its defaults are built when the library is loaded.
extern TPalette Palette;

}  // namespace vardbox
