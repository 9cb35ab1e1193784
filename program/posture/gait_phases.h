// The gait phase marks of a dynamic measurement: four image numbers per foot, the first
// three phases between them, and how a click under the curves places the next mark.
#pragma once

#include <array>
#include <string>

namespace vard99 {

// T1 to T4; a mark of 0 or below is not set.
using PhaseMarks4 = std::array<int, 4>;

// The leading set marks in ascending order: a pair out of order is swapped and the walk
// starts again from T1, stopping at the first mark not set.
void SortPhaseTimes(PhaseMarks4& marks);

// The marks after a click at `image` of a measurement of `imageCount` images; false when
// the click changes nothing (an image of 1 or less, or every mark set already).
bool PlacePhaseMark(PhaseMarks4& marks, int image, int imageCount);

// What a phase label shows for v images: "%3.1f %" of the image count with `percent`
// (the system's decimal separator), else v x the image delay rounded, in " ms".
std::string PhaseValueText(int v, int imageCount, double delayMs, bool percent);

// The labels T1 to T4 then Ph1 to Ph3 of one foot; empty where a mark is not set.
std::array<std::string, 7> PhaseLabels(const PhaseMarks4& marks, int imageCount, double delayMs,
                                       bool percent);

}  // namespace vard99
