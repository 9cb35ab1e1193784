// The two-part repartition of an image: the load and surface above and below a
// split line, over the whole width or one half.
#include "acquisition/foot_results.h"

namespace vardbox {

// Runs ComputeRect three times, so this object's own measure ends as that of the lower part. With
// an odd columnCount the last column counts in the total but in neither half.
int32_t TResults::ComputeDetail(int image, int part, TRepartResult& upper, TRepartResult& lower,
                                int splitLine, int lineCount, int columnCount) {
  upper = {};
  lower = {};
  ComputeRect(image, 1, 1, lineCount, columnCount);
  // Kept before the next ComputeRect overwrites LoadSum; both load shares are percentages of this
  // full-width load, even for one half.
  const int64_t total = LoadSum;
  int firstColumn = 1, columns = columnCount;
  if (part == 1) {
    columns = columnCount / 2;
  } else if (part == 2) {
    firstColumn = columnCount / 2 + 1;
    columns = columnCount / 2;
  }
  auto measure = [&](TRepartResult& record, int firstLine, int lines) {
    ComputeRect(image, firstLine, firstColumn, lines, columns);
    record.Surface = static_cast<float>(Surface * Measure.SurfaceFactor);
    record.LoadShare = total > 0 ? static_cast<float>(LoadSum * 100.0 / total) : 0;
  };
  measure(upper, 1, splitLine);
  measure(lower, splitLine + 1, lineCount - splitLine);
  if (upper.LoadShare > 0) {
    // Part shares relate to the chosen width alone: load shares of 15 and 45 give 25 and 75.
    upper.PartShare = static_cast<float>(double{upper.LoadShare} /
                                         (double{upper.LoadShare} + lower.LoadShare) * 100);
    lower.PartShare = 100 - upper.PartShare;
  } else {
    upper.PartShare = 0;
    lower.PartShare = lower.LoadShare > 0 ? 100 : 0;
  }
  return -1;
}

}  // namespace vardbox
