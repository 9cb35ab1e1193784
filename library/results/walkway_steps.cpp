// The steps of a walk: their columns and lines in the maximum image, found either on
// both sides of a middle line or as bands of loaded columns, and the images in which
// each step is loaded.
#include <algorithm>
#include <vector>

#include "results/walkway_results.h"

namespace vardbox {

namespace {

// E holds six tables spaced four entries apart, with step k at base + k: the last column of step 2
// is E[4 + 2].
constexpr int kFirstColumn = 0, kLastColumn = 4, kFirstLine = 8, kLastLine = 12;
constexpr int kFirstImage = 16, kEndImage = 20;
// Lines above and below the middle searched for an empty line between the feet.
constexpr int kMedianSearch = 4;
// A footprint is never longer than this many columns.
constexpr int kLongestStep = 43;
// A band of loaded columns must be longer than this to be a footprint.
constexpr int kShortestBand = 8;
// Bands closer than this are the heel and the forefoot of one footprint.
constexpr int kSameStepGap = 12;
constexpr int kMostBands = 16;
constexpr int kBandsExamined = 15;
// Columns before a step's last one that may still show its last loaded image.
constexpr int kEndColumns = 5;

}  // namespace

// Stops at the first sensor strictly above the threshold. Both line bounds are inclusive, the last
// one clipped to the plate; a column off the plate or an empty image counts as not loaded.
bool TDrResults::ColumnLoaded(const TWalkInput& in, int image, int column, int firstLine,
                              int lastLine) const {
  // Columns and lines are one byte wide.
  const int c = static_cast<uint8_t>(column);
  const std::span<const uint8_t> img = in.Image(image);
  if (img.empty() || c >= in.Plate.columns) return false;
  const int last = std::min<int>(static_cast<uint8_t>(lastLine), in.Plate.lines - 1);
  for (int l = static_cast<uint8_t>(firstLine); l <= last; ++l) {
    if (img[std::size_t(l) * in.Plate.columns + c] > in.Threshold) return true;
  }
  return false;
}

bool TDrResults::LineLoaded(const TWalkInput& in, int line, int firstColumn,
                            int lastColumn) const {
  const std::span<const uint8_t> img = in.MaxImage();
  if (img.empty() || line < 0 || line >= in.Plate.lines) return false;
  // One column past the step is read too, when the plate has it: a lastColumn of 20 reads up to
  // 21.
  const int last = std::min(lastColumn + 1, in.Plate.columns - 1);
  for (int c = std::max(firstColumn, 0); c <= last; ++c) {
    if (img[std::size_t(line) * in.Plate.columns + c] > in.Threshold) return true;
  }
  return false;
}

// Sides alternate from the first foot: with FirstFoot 1, steps 0 and 2 are on side 1, the lines
// above the middle, and steps 1 and 3 on side 2.
uint8_t TDrResults::StepSide(int step) const {
  if (FirstFoot == 1) return step % 2 == 0 ? 1 : 2;
  if (FirstFoot == 2) return step % 2 == 1 ? 1 : 2;
  return 2;
}

void TDrResults::DetectSteps(const TWalkInput& in) {
  std::fill(E.begin() + kFirstLine, E.begin() + kLastLine + kWalkSteps, -1);
  MedianLine = -1;
  StepCount = 0;  // nothing of an earlier walk
  // Bands replace the columns when no empty middle line is found (-1) or a step comes out too long
  // (-2). LineRanges needs the resulting columns and StepCount, so it runs last.
  if (FindMedianLine(in) < 1) BandSteps(in);
  LineRanges(in);
}

int32_t TDrResults::FindMedianLine(const TWalkInput& in) {
  std::fill(E.begin(), E.begin() + kLastColumn + kWalkSteps, -1);
  const int lines = in.Plate.lines;
  const int columns = in.Plate.columns;
  const int lastLine = lines - 1;
  const int lastColumn = columns - 1;
  const std::span<const uint8_t> img = in.MaxImage();
  if (img.empty() || lines < 1 || columns < 1) return -1;
  const auto rowLoaded = [&](int line) {
    if (line < 0 || line >= lines) return false;
    const auto row = img.subspan(std::size_t(line) * columns, columns);
    return std::any_of(row.begin(), row.end(), [&](uint8_t v) { return v > in.Threshold; });
  };

  int first = 0;
  while (first < lastLine && !rowLoaded(first)) ++first;
  int last = lastLine;
  while (last > 0 && !rowLoaded(last)) --last;
  MedianLine = first + (last - first) / 2;
  if (rowLoaded(MedianLine)) {
    int empty = -1;
    for (int l = std::max(MedianLine - kMedianSearch, 0); l < MedianLine + kMedianSearch; ++l) {
      if (!rowLoaded(l)) {
        empty = l;
        break;
      }
    }
    MedianLine = empty;
    if (empty < 0) return -1;
  }

  const int max = in.NbImages;
  const auto upper = [&](int c) { return ColumnLoaded(in, max, c, 0, MedianLine - 1); };
  const auto lower = [&](int c) { return ColumnLoaded(in, max, c, MedianLine + 1, lastLine); };
  // Ends on the last column when nothing is loaded, so a start there is later treated as no step.
  const auto firstWhere = [&](const auto& loaded) {
    int c = 0;
    while (c < lastColumn && !loaded(c)) ++c;
    return c;
  };
  const int u = firstWhere(upper);
  const int w = firstWhere(lower);
  // Walks from a step of one side to the next steps, alternating sides.
  const auto walk = [&](const auto& same, const auto& other, int c) {
    while (c < lastColumn && same(c)) ++c;
    while (c < lastColumn && !same(c)) ++c;
    // With one side loaded in columns 5-20 and 45-60 and the other in 25-40 and 65-80, the walk
    // from 25 sets E[2] to 45 and E[3] to 65. A start that is not found stays at -1.
    if (!same(c)) return;
    E[2] = c;
    while (c < lastColumn && other(c)) ++c;
    while (c < lastColumn && !other(c)) ++c;
    if (other(c)) E[3] = c;
  };
  if (u < w) {
    FirstFoot = 1;
    E[0] = u;
    E[1] = w;
    walk(upper, lower, w);
  } else {
    FirstFoot = 2;
    E[0] = w;
    E[1] = u;
    walk(lower, upper, u);
  }

  for (int k = kWalkSteps - 1; k >= 0; --k) {
    if (E[k] < 0 || E[k] >= lastColumn) continue;
    int bound = lastColumn;
    // The end of a step is searched back from just before the next step of the same side: if step
    // 2 starts at 45, step 0 is searched from 44.
    if (k < 2 && E[k + 2] >= 1 && E[k + 2] < lastColumn) bound = E[k + 2] - 1;
    const bool side1 = StepSide(k) == 1;
    // Both sides may include MedianLine, since that line is known to be empty here.
    const int top = side1 ? 0 : MedianLine;
    const int bottom = side1 ? MedianLine : lastLine;
    E[kLastColumn + k] = E[k];
    for (int c = bound; c >= E[k]; --c) {
      if (ColumnLoaded(in, max, c, top, bottom)) {
        E[kLastColumn + k] = c;
        break;
      }
    }
  }
  for (int k = kWalkSteps - 1; k >= 0; --k) {
    // A start in column 0 or in the last column does not raise the count by itself; the highest
    // other start does, and the steps below it are counted with it.
    if (E[k] > 0 && E[k] + 1 != columns) {
      StepCount = k + 1;
      break;
    }
  }
  for (int k = 0; k < kWalkSteps; ++k) {
    if (E[k] >= 0 && E[kLastColumn + k] - E[k] > kLongestStep) return -2;
  }
  return 1;
}

void TDrResults::BandSteps(const TWalkInput& in) {
  std::fill(E.begin(), E.begin() + kLastColumn + kWalkSteps, -1);
  const int columns = in.Plate.columns;
  const int max = in.NbImages;
  const auto loaded = [&](int c) {
    return ColumnLoaded(in, max, c, 0, in.Plate.lines - 1);
  };
  struct Band {
    int start, end;
  };
  std::vector<Band> bands;
  int start = -1;
  bool previous = false;
  for (int c = 0; c < columns && static_cast<int>(bands.size()) < kMostBands; ++c) {
    const bool now = loaded(c);
    if (now && !previous) start = c == 0 ? 0 : c - 1;
    // Loaded columns 11 to 18 give start 10 and c 19, and 18 < 19 keeps the band; one ending at 17
    // is dropped.
    if (!now && previous && start + kShortestBand < c) bands.push_back({start, c - 1});
    previous = now;
  }
  // A band still loaded at the plate's edge is closed there, without the length test.
  if (previous && static_cast<int>(bands.size()) < kMostBands) {
    bands.push_back({start, columns - 1});
  }
  int steps = 0;
  const int examined = std::min<int>(static_cast<int>(bands.size()), kBandsExamined);
  for (int b = 0; b < examined && steps < kWalkSteps; ++b) {
    E[kFirstColumn + steps] = bands[b].start;
    E[kLastColumn + steps] = bands[b].end;
    // Bands 10-18 and 29-40 become one step 10-40, since 29 < 30. Only one band is joined, so a
    // third starts its own step.
    if (b + 1 < static_cast<int>(bands.size()) &&
        bands[b + 1].start < bands[b].end + kSameStepGap) {
      E[kLastColumn + steps] = bands[b + 1].end;
      ++b;
    }
    ++steps;
  }
  StepCount = steps;
}

void TDrResults::LineRanges(const TWalkInput& in) {
  const int lastLine = in.Plate.lines - 1;
  for (int k = 0; k < StepCount && k < kWalkSteps; ++k) {
    int from = 0, to = lastLine;
    if (MedianLine >= 0) {
      const bool side1 = StepSide(k) == 1;
      from = side1 ? 0 : MedianLine;
      to = side1 ? MedianLine : lastLine;
    }
    // When no line is loaded, the first line ends at the number of lines and the last at 0, a
    // reversed range.
    int first = from;
    while (first <= lastLine && !LineLoaded(in, first, E[k], E[kLastColumn + k])) ++first;
    E[kFirstLine + k] = std::min(first, static_cast<int>(in.Plate.lines));
    int last = to;
    while (last >= 1 && !LineLoaded(in, last, E[k], E[kLastColumn + k])) --last;
    E[kLastLine + k] = std::max(last, 0);
  }
}

int32_t TDrResults::TimeSteps(const TWalkInput& in) {
  std::fill(E.begin() + kFirstImage, E.begin() + kEndImage + kWalkSteps, -1);
  if (StepCount > kWalkSteps) return -1;
  if (StepCount <= 0) {
    StepCount = 1;
    E[kFirstColumn] = 0;
    E[kLastColumn] = in.Plate.columns - 1;
    E[kFirstImage] = 0;
    E[kEndImage] = in.NbImages - 1;
    return 1;
  }
  const auto loadedAt = [&](int image, int k, int column) {
    return ColumnLoaded(in, image, column, E[kFirstLine + k], E[kLastLine + k]);
  };
  for (int i = 0; i < in.NbImages; ++i) {
    for (int k = 0; k < StepCount; ++k) {
      if (E[kFirstImage + k] >= 0 || !loadedAt(i, k, E[k] + 1)) continue;
      E[kFirstImage + k] = i;
      // The heel may show a frame or two earlier just behind its first column.
      for (const int back : {1, 2}) {
        // If the step is first seen in image 12, load in image 11 moves it to 11, and load in
        // image 10 then moves it to 10, even when 11 was empty.
        if (i >= back && (loadedAt(i - back, k, E[k] + 1) || loadedAt(i - back, k, E[k] + 2))) {
          E[kFirstImage + k] = i - back;
        }
      }
    }
  }
  int s = StepCount - 1;
  // Goes back from the last image and the last step. Each image ends at most one step, so the ends
  // decrease towards step 0; a step never found loaded leaves itself and those before it at -1.
  for (int i = in.NbImages - 1; i >= 0 && s >= 0; --i) {
    const int lastColumn = E[kLastColumn + s];
    for (int c = 0; c <= kEndColumns && c <= lastColumn; ++c) {
      if (loadedAt(i, s, lastColumn - c)) {
        E[kEndImage + s] = i + 1;
        --s;
        break;
      }
    }
  }
  return 1;
}

}  // namespace vardbox
