// The numeric rules of the overlay layer: which images a trace covers, which gait
// phase an image marks, the caption and its time, the last loaded lines of the two
// halves of a walkway plate used alone, and the three phase bars of a step. No drawing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vardbox {

// Images first..last (0-based, both included) that the traces of one picture cover.
struct TImageRange {
  int32_t First = 0;
  int32_t Last = 0;
};

// The range for image imageIndex; a two-feet acquisition keeps to the foot of the image,
// its maximum images (index nbImages and above) covering the whole foot.
TImageRange TraceRange(bool twoFeet, uint16_t nbImages, uint16_t imageIndex);

// Phase mark 1..4 that image curImage carries in a two-feet acquisition, 0 for none:
// the last i whose mark (I1..I4 of the left foot, I5..I8 of the right, image numbers
// from 1 within the foot) names the image.
int32_t PhaseMarkOf(uint8_t foot, uint16_t curImage, uint16_t nbImages,
                    const std::array<int32_t, 8>& marks);

struct TCaption {
  std::string Text;  // "n", "n/N", "G" or "G/N", the phase label appended
  std::string Time;  // "%.0f ms" of image n, empty for "G" or without a frequency
};

// Caption of image imageIndex. A two-feet acquisition counts the images of each foot;
// the maximum images are "G". phaseLabel, when not empty, is appended after " - ".
TCaption OverlayCaption(bool twoFeet, uint16_t nbImages, uint16_t imageIndex, int32_t frequence,
                        bool withCount, const std::string& phaseLabel);

// 1 + the last line (from 0) holding a loaded sensor in each half of an image; 0 none.
struct TLastLines {
  int32_t E1 = 0;  // left half
  int32_t E2 = 0;  // right half
};

// The halves of a walkway plate used as a single plate, split at the column of the
// centre of pressure: lines lines-1 down to 1 (line 0 is not examined), a sensor
// counting when it is at least the threshold.
TLastLines LastLinesAtCentre(std::span<const uint8_t> image, int columns, int lines,
                             uint8_t threshold, double centreX);

// One phase bar of the step timing: its rows from Top to Bottom, both given as the
// drawing takes them (Top may lie below Bottom).
struct TPhaseBar {
  int32_t Top = 0;
  int32_t Bottom = 0;
};

// The three bars between the step's start row y0 and end row y1, sized by the phase
// percentages, the first one starting at y0.
std::array<TPhaseBar, 3> PhaseBars(int32_t y0, int32_t y1, const std::array<int32_t, 3>& pct);

// "%4.0f ms" of a duration in milliseconds, as the step timing writes it.
std::string StepTimeText(double ms);

}  // namespace vardbox
