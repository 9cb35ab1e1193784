/*
 * Keeps one foot's marks filled and sorted as clicks arrive, and turns the marks and the gaps
 * between them into texts.
 */
#include "posture/gait_phases.h"

#include <cmath>
#include <utility>

#include "platform/text.h"

namespace vard99 {

void SortPhaseTimes(PhaseMarks4& marks) {
  size_t i = 0;
  while (i + 1 < marks.size() && marks[i] > 0 && marks[i + 1] > 0) {
    // Only a strictly larger mark is swapped: equal marks would otherwise send the walk back to
    // the start for ever.
    if (marks[i] > marks[i + 1]) {
      std::swap(marks[i], marks[i + 1]);
      i = 0;
    } else {
      ++i;
    }
  }
}

bool PlacePhaseMark(PhaseMarks4& marks, int image, int imageCount) {
  if (image <= 1 || marks[3] > 0) return false;
  marks[0] = 1;
  if (marks[1] <= 0) {
    marks[1] = image;
  } else if (marks[2] <= 0) {
    // The second click also closes the series with the last image. Clicks at 40 then 25 of 60
    // images give 1, 40, 25, 60, sorted to 1, 25, 40, 60.
    marks[2] = image;
    marks[3] = imageCount;
  }
  SortPhaseTimes(marks);
  return true;
}

std::string PhaseValueText(int v, int imageCount, double delayMs, bool percent) {
  if (percent) {
    // Without images the share is 0, which avoids a division by zero.
    const double share = imageCount > 0 ? static_cast<double>(v) / imageCount * 100 : 0;
    return platform::formatNumber("%3.1f", share) + " %";
  }
  return std::to_string(platform::roundHalfEven(v * delayMs)) + " ms";
}

std::array<std::string, 7> PhaseLabels(const PhaseMarks4& marks, int imageCount, double delayMs,
                                       bool percent) {
  std::array<std::string, 7> labels;
  for (size_t k = 0; k < 4; ++k)
    if (marks[k] > 0) labels[k] = PhaseValueText(marks[k], imageCount, delayMs, percent);
  for (size_t k = 0; k < 3; ++k)
    if (marks[k] > 0 && marks[k + 1] > 0)
      labels[4 + k] = PhaseValueText(marks[k + 1] - marks[k], imageCount, delayMs, percent);
  return labels;
}

}  // namespace vard99
