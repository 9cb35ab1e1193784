/*
 * Works out the numbers and texts the overlay shows, without drawing or keeping state. Image
 * indexes count from 0, and an index at or past the image count stands for a maximum image. With
 * two feet, the first half of the images belongs to one foot and the second half to the other.
 */
#include "drawing/overlay_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vardbox {

namespace {

// The caption of a maximum image.
constexpr const char* kMaximumCaption = "G";
// At or below this centre column the right half of a walkway plate is its last column.
constexpr double kNarrowLeftHalf = 2;

int32_t Nearest(double value) {
  return static_cast<int32_t>(std::nearbyint(value));
}

std::string Formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// With two feet and 20 images, index 4 gives 0 to 4, index 14 gives 10 to 14, index 20 gives 0 to
// 9 and index 21 gives 10 to 19.
TImageRange TraceRange(bool twoFeet, uint16_t nbImages, uint16_t imageIndex) {
  TImageRange range{0, imageIndex};
  if (!twoFeet) return range;
  const int32_t half = nbImages / 2;
  if (imageIndex == nbImages) {
    range = {0, half - 1};
  } else if (imageIndex < nbImages) {
    if (imageIndex + 1 > half) range.First = half;
  } else {
    range = {half, nbImages - 1};
  }
  return range;
}

// Marks hold image numbers counted from 1 within a foot, four per foot. Foot 2 at image 12 of 20
// looks for 12 - 10 + 1 = 3. When several marks match, the last one wins; 0 means no match.
int32_t PhaseMarkOf(uint8_t foot, uint16_t curImage, uint16_t nbImages,
                    const std::array<int32_t, 8>& marks) {
  int32_t found = 0;
  if (foot == 1) {
    for (int i = 1; i <= 4; ++i) {
      if (marks[i - 1] == curImage + 1) found = i;
    }
  } else if (foot == 2) {
    const int32_t inFoot = int32_t{curImage} - nbImages / 2 + 1;
    for (int i = 1; i <= 4; ++i) {
      if (marks[4 + i - 1] == inFoot) found = i;
    }
  }
  return found;
}

TCaption OverlayCaption(bool twoFeet, uint16_t nbImages, uint16_t imageIndex, int32_t frequence,
                        bool withCount, const std::string& phaseLabel) {
  const int32_t total = twoFeet ? nbImages / 2 : nbImages;
  TCaption caption;
  if (imageIndex >= nbImages) {
    caption.Text = kMaximumCaption;
  } else {
    // The right foot's images count again from 1.
    const int32_t n = twoFeet && imageIndex + 1 > total ? imageIndex + 1 - total : imageIndex + 1;
    caption.Text = std::to_string(n);
    // With two feet, 20 images and frequence 100, index 12 is n = 3 and reads "30 ms". A zero
    // frequence leaves the time empty.
    if (frequence != 0) caption.Time = Formatted("%.0f ms", n * 1000.0 / frequence);
  }
  if (withCount) caption.Text += "/" + std::to_string(total);
  if (!phaseLabel.empty()) caption.Text += " - " + phaseLabel;
  return caption;
}

TLastLines LastLinesAtCentre(std::span<const uint8_t> image, int columns, int lines,
                             uint8_t threshold, double centreX) {
  TLastLines result;
  if (columns <= 0) return result;
  // The halves overlap: a centre of 10 with 20 columns searches 0 to 10 on the left and 9 to 19 on
  // the right.
  const int split = std::clamp(Nearest(centreX), 0, columns - 1);
  const int rightFirst = centreX <= kNarrowLeftHalf ? columns - 1 : std::max(split - 1, 0);
  auto lastLine = [&](int first, int last) {
    for (int line = lines - 1; line >= 1; --line) {
      for (int c = first; c <= last; ++c) {
        const std::size_t i = std::size_t(line) * columns + c;
        // The size check keeps a short image from being read past its end. The result counts lines
        // from 1, leaving 0 for nothing found.
        if (i < image.size() && image[i] >= threshold) return line + 1;
      }
    }
    return 0;
  };
  result.E1 = lastLine(0, split);
  result.E2 = lastLine(rightFirst, columns - 1);
  return result;
}

std::array<TPhaseBar, 3> PhaseBars(int32_t y0, int32_t y1, const std::array<int32_t, 3>& pct) {
  const double span = static_cast<double>(y0) - y1;
  std::array<TPhaseBar, 3> bars;
  double done = 0;  // percent of the step already covered
  // Rounding the running total keeps the bars adjoining: y0 = 200, y1 = 100 and 20, 30, 50 percent
  // give 201 to 180, 181 to 150 and 151 to 100.
  for (std::size_t k = 0; k < bars.size(); ++k) {
    bars[k].Top = y0 - Nearest(span * done / 100) + 1;
    bars[k].Bottom = y0 - Nearest(span * (done + pct[k]) / 100);
    done += pct[k];
  }
  return bars;
}

std::string StepTimeText(double ms) {
  return Formatted("%4.0f ms", ms);
}

}  // namespace vardbox
