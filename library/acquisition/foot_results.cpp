// The region measures of the foot results: loaded count and sum, peak, centres,
// surface and the pressures before their normalisation.
#include "acquisition/foot_results.h"

#include <cmath>

#include "acquisition/foot_region.h"

namespace vardbox {

using foot::Clip;
using foot::GridOf;
using foot::LoadedSums;
using foot::TLineSums;

namespace {

// Moments of the loaded sensors of a region, columns and lines counted from 1.
struct TMoments {
  int64_t count = 0;
  int64_t sum = 0;
  int64_t columnMoment = 0;
  int64_t lineMoment = 0;

  // `line` counts from 0, while the moments count from 1, hence the + 1; CentreInto takes it off
  // again.
  void AddLine(const TLineSums& s, int line) {
    count += s.count;
    sum += s.sum;
    columnMoment += s.columnMoment;
    lineMoment += int64_t{s.sum} * (line + 1);
  }
  // The centre (from 0) into `point`; invalid when nothing is loaded.
  void CentreInto(TResultPoint& point) const {
    // Avoids the division by zero; X and Y keep their former values, so readers must test Valid
    // first.
    if (sum == 0) {
      point.Valid = false;
      return;
    }
    // Load-weighted mean position: values 10 in column 0 and 30 in column 1 give (10 x 1 + 30 x 2)
    // / 40 - 1 = 0.75.
    point = {true, static_cast<float>(static_cast<double>(columnMoment) / sum - 1),
             static_cast<float>(static_cast<double>(lineMoment) / sum - 1)};
  }
};

// The first line of a scan whose largest value is above those of the lines before;
// its column is looked for once the scan is done.
struct TPeakSearch {
  uint8_t value = 0;
  int line = -1;
  void Take(uint8_t lineMax, int l) {
    // The strict comparison keeps the first of several equal lines, and leaves line at -1 when
    // every maximum is 0.
    if (lineMax > value) {
      value = lineMax;
      line = l;
    }
  }
};

}  // namespace

std::span<const uint8_t> TResults::ImageBytes(int image) const {
  return Acqui->Image(image);
}

// LeftCentre, RightCentre and WeightPressure are left alone, and invalidated points keep their
// coordinates.
void TResults::ClearMeasure() {
  Computed = false;
  Centre.Valid = false;
  PeakPoint.Valid = false;
  Surface = 0;
  LoadSum = 0;
  MeanAcc = 0;
  PeakAcc = 0;
  PeakValue = 0;
}

void TResults::PlacePeak(std::span<const uint8_t> pixels, int columns, int begin, int end,
                         uint8_t value, int line) {
  // Without a peak line PeakValue and PeakPoint stay as they are, so callers reset what they need
  // beforehand.
  if (line < 0) return;
  const uint8_t* row = pixels.data() + std::size_t(line) * columns;
  // `value` is known to occur in the range, so the last column needs no test and the scan cannot
  // run past `end`.
  int c = begin;
  while (c < end - 1 && row[c] != value) ++c;
  PeakValue = value;
  PeakPoint = {true, static_cast<float>(c), static_cast<float>(line)};
}

void TResults::FinishMeasure(int64_t count, int64_t sum, int64_t columnMoment, int64_t lineMoment) {
  Surface = static_cast<int32_t>(count);
  LoadSum = static_cast<int32_t>(sum);
  // Below 2 the centre stays invalid, the pressures stay 0 and Computed stays false, which makes
  // CalcResults skip the normalisation.
  if (LoadSum < 2) return;
  TMoments{count, sum, columnMoment, lineMoment}.CentreInto(Centre);
  Computed = true;
  // Fewer than four sensors keep the count and the pressures of before.
  if (count < 4) return;
  WeightPressure = foot::WeightPressureOf(*Acqui);
  const float s = foot::SurfaceOf(*Acqui, count);
  Surface = static_cast<int32_t>(std::nearbyint(s));
  // Divides by the unrounded surface, not by the Surface field. The result still lacks the
  // division by MaxLoadSum, which CalcResults does once every image is measured.
  MeanAcc = Acqui->Poids * (static_cast<double>(LoadSum) * 1000) / s;
  // Scales the mean by the peak over the average loaded value: 4 sensors with sum 40 and peak 20
  // give 20 x 4 / 40, twice the mean.
  PeakAcc = MeanAcc * PeakValue * static_cast<double>(count) / LoadSum;
}

void TResults::ComputeRect(int image, int firstLine, int firstColumn, int lineCount,
                           int columnCount) {
  ClearMeasure();
  const auto pixels = ImageBytes(image);
  const auto grid = GridOf(*Acqui, pixels);
  const auto region = Clip(grid, firstLine, firstColumn, lineCount, columnCount);
  const uint8_t threshold = Measure.Threshold;
  TMoments m;
  TPeakSearch peak;
  for (int l = region.lineBegin; l < region.lineEnd; ++l) {
    const uint8_t* line = pixels.data() + std::size_t(l) * grid.columns;
    const TLineSums s = LoadedSums(line, region.columnBegin, region.columnEnd, threshold);
    m.AddLine(s, l);
    peak.Take(s.max, l);
  }
  // Must come before FinishMeasure, which reads PeakValue for the peak pressure.
  PlacePeak(pixels, grid.columns, region.columnBegin, region.columnEnd, peak.value, peak.line);
  FinishMeasure(m.count, m.sum, m.columnMoment, m.lineMoment);
}

void TResults::ComputeImage(int image) {
  // The two half centres and the whole-image measure in one visit of the image.
  ClearMeasure();
  const auto pixels = ImageBytes(image);
  const auto grid = GridOf(*Acqui, pixels);
  const int half = grid.columns / 2;
  const uint8_t threshold = Measure.Threshold;
  TMoments left, right, whole;
  TPeakSearch peak;
  for (int l = 0; l < grid.lines; ++l) {
    const uint8_t* line = pixels.data() + std::size_t(l) * grid.columns;
    const TLineSums ls = LoadedSums(line, 0, half, threshold);
    // With 5 columns the halves are columns 0-1 and 2-3. Column moments count from the start of
    // the line, not of the half, so RightCentre is in whole-plate coordinates too.
    const TLineSums rs = LoadedSums(line, half, 2 * half, threshold);
    left.AddLine(ls, l);
    right.AddLine(rs, l);
    whole.AddLine(ls, l);
    whole.AddLine(rs, l);
    uint8_t max = std::max(ls.max, rs.max);
    if (2 * half < grid.columns) {  // an odd last column belongs to neither half
      const TLineSums os = LoadedSums(line, 2 * half, grid.columns, threshold);
      whole.AddLine(os, l);
      max = std::max(max, os.max);
    }
    // Taken once per line with the maximum over all its pieces, so PlacePeak can search the full
    // width for the first column holding it.
    peak.Take(max, l);
  }
  PlacePeak(pixels, grid.columns, 0, grid.columns, peak.value, peak.line);
  left.CentreInto(LeftCentre);
  right.CentreInto(RightCentre);
  FinishMeasure(whole.count, whole.sum, whole.columnMoment, whole.lineMoment);
}

void TResults::ComputeLeftHalf(int image) {
  ComputeRect(image, 1, 1, Acqui->Plate.NbCapY, Acqui->Plate.NbCapX / 2);
}

void TResults::ComputeRightHalf(int image) {
  const int half = Acqui->Plate.NbCapX / 2;
  // Columns are passed from 1: with 48 columns the right half starts at 25, which Clip turns into
  // index 24.
  ComputeRect(image, 1, half + 1, Acqui->Plate.NbCapY, half);
}

// Updates just the chosen centre, without ClearMeasure, so the sums, peak and Computed of an
// earlier measure survive.
void TResults::ComputePart(int image, int which, int firstLine, int firstColumn, int lineCount,
                           int columnCount) {
  const auto pixels = ImageBytes(image);
  const auto grid = GridOf(*Acqui, pixels);
  const auto region = Clip(grid, firstLine, firstColumn, lineCount, columnCount);
  const uint8_t threshold = Measure.Threshold;
  TMoments m;
  for (int l = region.lineBegin; l < region.lineEnd; ++l) {
    const uint8_t* line = pixels.data() + std::size_t(l) * grid.columns;
    m.AddLine(LoadedSums(line, region.columnBegin, region.columnEnd, threshold), l);
  }
  m.CentreInto(which == 1 ? LeftCentre : which == 2 ? RightCentre : Centre);
}

void TResults::ComputePeak(int image, int firstLine, int firstColumn, int lineCount,
                           int columnCount) {
  const auto pixels = ImageBytes(image);
  const auto grid = GridOf(*Acqui, pixels);
  const auto region = Clip(grid, firstLine, firstColumn, lineCount, columnCount);
  // Needed because PlacePeak writes nothing when the region holds only zeros.
  PeakValue = 0;
  // Loaded or not, every sensor counts here.
  TPeakSearch peak;
  // The column test keeps max_element from running on an empty range, whose result must not be
  // dereferenced.
  for (int l = region.lineBegin; l < region.lineEnd && region.columnBegin < region.columnEnd; ++l) {
    const uint8_t* line = pixels.data() + std::size_t(l) * grid.columns;
    peak.Take(*std::max_element(line + region.columnBegin, line + region.columnEnd), l);
  }
  PlacePeak(pixels, grid.columns, region.columnBegin, region.columnEnd, peak.value, peak.line);
  // A peak under the threshold is reported as value 0 at a valid point (0, 0); one equal to the
  // threshold is kept.
  if (PeakValue < Measure.Threshold) {
    PeakValue = 0;
    PeakPoint = {true, 0, 0};
  }
}

}  // namespace vardbox
