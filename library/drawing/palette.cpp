/*
 * Builds and changes the one colour table the drawings share. The levels are interpolated from a
 * list of colour segments, then a second list sets the special entries. An output that needs other
 * colours calls SaveState, changes the live entries with ResetSpecialColors or SetGreyScale, and
 * ends with RestoreState. A private flag tells the restore whether the levels were replaced too,
 * since they are copied only when a grey scale asks for it.
 */
#include "drawing/palette.h"

#include <cmath>

namespace vardbox {
namespace {

struct Segment {
  uint32_t start;
  uint32_t end;
};

// The 20 percent step in InitColors belongs to this five. Another count needs another step, and it
// must divide kLevelCount or the levels no longer end at entry 100.
constexpr int kLevelsPerSegment = 5;

// The default scale, five levels per segment, from dark blue through green and yellow
// to red; the last segment starts a little redder than its neighbour ends.
constexpr Segment kDefaultSegments[kLevelCount / kLevelsPerSegment] = {
    {ColorRef(0, 0, 85), ColorRef(0, 0, 255)},
    {ColorRef(0, 0, 255), ColorRef(0, 96, 255)},
    {ColorRef(0, 96, 255), ColorRef(0, 144, 204)},
    {ColorRef(0, 144, 204), ColorRef(96, 96, 255)},
    {ColorRef(96, 96, 255), ColorRef(170, 170, 255)},
    {ColorRef(170, 170, 255), ColorRef(85, 197, 170)},
    {ColorRef(85, 197, 170), ColorRef(0, 192, 16)},
    {ColorRef(0, 192, 16), ColorRef(0, 208, 32)},
    {ColorRef(0, 208, 32), ColorRef(85, 231, 85)},
    {ColorRef(85, 231, 85), ColorRef(0, 255, 0)},
    {ColorRef(0, 255, 0), ColorRef(170, 255, 170)},
    {ColorRef(170, 255, 170), ColorRef(212, 255, 85)},
    {ColorRef(212, 255, 85), ColorRef(255, 255, 0)},
    {ColorRef(255, 255, 0), ColorRef(255, 255, 0)},
    {ColorRef(255, 255, 0), ColorRef(255, 212, 0)},
    {ColorRef(255, 212, 0), ColorRef(255, 170, 0)},
    {ColorRef(255, 170, 0), ColorRef(255, 144, 0)},
    {ColorRef(255, 144, 0), ColorRef(255, 101, 0)},
    {ColorRef(255, 101, 0), ColorRef(221, 48, 0)},
    {ColorRef(221, 32, 0), ColorRef(255, 0, 0)},
};

struct DefaultEntry {
  int index;
  uint32_t color;
};

constexpr uint32_t kWhite = ColorRef(255, 255, 255);
constexpr uint32_t kBlack = ColorRef(0, 0, 0);

// Background and special colours; 118 and 119 keep whatever they hold.
constexpr DefaultEntry kDefaultSpecials[] = {
    {kEntryBackground, kBlack},
    {kEntryText, kWhite},
    {kEntryAxes, kWhite},
    {kEntryContour, kWhite},
    {kEntryZone1, ColorRef(255, 0, 0)},
    {kEntryZone2, ColorRef(0, 128, 0)},
    {kEntryZone3, ColorRef(0, 0, 255)},
    {107, ColorRef(255, 0, 0)},
    {108, ColorRef(0, 0, 255)},
    {109, ColorRef(0, 128, 0)},
    {110, ColorRef(255, 0, 255)},
    {kEntryGaitLine, kWhite},
    {kEntryMaxLine, ColorRef(128, 0, 128)},
    {kEntryGlobalImage, ColorRef(128, 0, 128)},
    {kEntryCellGrid, kBlack},
    {kEntryEditFields, kWhite},
    {kEntryPositioning, ColorRef(128, 128, 128)},
    {kEntryPostureTrace, ColorRef(255, 0, 0)},
};

// The entries an output to a file or the clipboard changes and gives back.
constexpr int kStateEntries[] = {kEntryBackground, kEntryText,     kEntryAxes,
                                 kEntryContour,    kEntryGaitLine, kEntryMaxLine};

constexpr int kGreyOfLevel1 = 224;  // lightest grey, at level 1
constexpr int kGreyStep = 2;        // each level one step darker, level 100 at grey 26

// The cast drops everything above the lowest byte, so shift 0 gives red, 8 green and 16 blue.
uint8_t Part(uint32_t color, int shift) {
  return static_cast<uint8_t>(color >> shift);
}

}  // namespace

// The difference is taken in int, so a part may fall as well as rise. Blue from 85 to 255 at 20
// percent is 85 + 34 = 119. The percentage is not clamped: outside 0 to 100 a part can leave the
// byte range.
uint32_t BlendColor(uint32_t c1, uint32_t c2, double percent) {
  auto blend = [&](int shift) {
    const int a1 = Part(c1, shift), a2 = Part(c2, shift);
    return static_cast<uint8_t>(a1 + std::nearbyint(percent * (a2 - a1) * 0.01));
  };
  return ColorRef(blend(0), blend(8), blend(16));
}

uint32_t TPalette::Color(int index) const {
  return index >= 0 && index < kPaletteSize ? Entries[index] : 0;
}

bool TPalette::SetColor(int index, uint32_t color) {
  if (index < 0 || index >= kPaletteSize) return false;
  Entries[index] = color;
  return true;
}

void TPalette::InitColors() {
  int level = 1;
  for (const Segment& segment : kDefaultSegments) {
    for (int j = 1; j <= kLevelsPerSegment; ++j) {
      // Because j starts at 1, a segment gives its end colour exactly but not its start. Level 1
      // is (0, 0, 119), level 5 is (0, 0, 255), and level 6 already moves on to (0, 19, 255).
      Entries[level++] = BlendColor(segment.start, segment.end, 20.0 * j);
    }
  }
  for (const DefaultEntry& entry : kDefaultSpecials) Entries[entry.index] = entry.color;
}

void TPalette::SaveState() {
  // Saves do not nest: a second one before the restore replaces the kept colours with the changed
  // ones.
  for (int index : kStateEntries) Saved[index] = Entries[index];
  SavedFlag = 1;
}

void TPalette::RestoreState() {
  // Needs an earlier SaveState. SavedFlag is not tested here, and Saved starts as zeros, which
  // would turn these entries black.
  for (int index : kStateEntries) Entries[index] = Saved[index];
  if (greyLevelsSaved_) {
    for (int level = 1; level <= kLevelCount; ++level) Entries[level] = Saved[level];
    greyLevelsSaved_ = false;
  }
  SavedFlag = 0;
}

void TPalette::ResetSpecialColors() {
  Entries[kEntryBackground] = kWhite;
  Entries[kEntryText] = kBlack;
  Entries[kEntryAxes] = kBlack;
  Entries[kEntryContour] = kBlack;
  for (int index : {kEntryGaitLine, kEntryMaxLine}) {
    // Only pure white is replaced, so a line given another colour keeps it. With the defaults the
    // gait line turns black and the max line stays as it is.
    if (Entries[index] == kWhite) Entries[index] = kBlack;
  }
}

void TPalette::SetGreyScale() {
  // The levels are copied once per save; a second call would otherwise keep the greys as if they
  // were the screen colours. Outside a save nothing is kept, and RestoreState will not bring the
  // levels back.
  if (SavedFlag == 1 && !greyLevelsSaved_) {
    for (int level = 1; level <= kLevelCount; ++level) Saved[level] = Entries[level];
    greyLevelsSaved_ = true;
  }
  for (int level = 1; level <= kLevelCount; ++level) {
    // Level 50 gets 224 - 2 * 49 = 126. New constants must keep the value at level 100 from going
    // below 0, or the cast wraps it to a light grey.
    const auto grey = static_cast<uint8_t>(kGreyOfLevel1 - kGreyStep * (level - 1));
    Entries[level] = ColorRef(grey, grey, grey);
  }
}

// Filled by code at load time, so a static initialiser in another source file may run first and
// find zeros.
TPalette Palette = [] {
  TPalette palette;
  palette.InitColors();
  return palette;
}();

}  // namespace vardbox
