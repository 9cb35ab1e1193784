// One step seen along its centre-of-pressure trace: the two sides of the foot, their
// per-image records, and the angle of the foot to the walk line.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "results/walkway_results.h"

namespace vardbox {

namespace {

constexpr int kFirstImage = 16, kEndImage = 20, kLastColumn = 4;
// Sensors kept on each side of the trace, and on it.
constexpr std::size_t kSideSensors = 300;
// Sensors beyond these limits are dropped in the order of the scan, so the highest lines lose
// theirs first.
constexpr std::size_t kTraceSensors = 100;
// The trace of the steps after the first lies a little towards line 0.
constexpr float kLaterStepOffset = 0.6f;
// Entries at the start of a trace filled from the entry after them.
constexpr int kFilledFromAfter = 10;
// A value sum must exceed this to make a record.
constexpr int64_t kLeastSum = 2;
// The foot angle is measured on the first three steps.
constexpr int kAngleSteps = 3;
// Vectors longer than the plate mean a line that missed the foot.
constexpr int kMostColumns = 192;
constexpr int kMostLines = 64;
// Stands in for the endless slope when both ends of the foot lie in the same column.
constexpr double kSlopeOfUpright = 1000;
constexpr double kNoAngle = 0.00001;

}  // namespace

// Gives one line per column of the step, entry 0 being its first column. The caller must size the
// vector to the step and fill it with a negative value, which marks a column with no centre yet.
// The centres are laid down image by image, then the gaps are filled from their neighbours.
int32_t TDrResults::BuildCentreTrace(const TWalkInput& in, int step,
                                     std::vector<float>& trace) const {
  const int first = E[step];
  const int firstImage = E[kFirstImage + step];
  if (firstImage < 0 || firstImage >= static_cast<int>(ImageResults.size())) return -1;
  const TWalkPoint& start = ImageResults[firstImage].StepCentre[step];
  // Without a centre in the step's first image there is nothing to start from, and the trace is
  // left untouched.
  if (!start.Valid || start.X < first) return -1;
  const float offset = step == 0 ? 0 : kLaterStepOffset;
  const int endImage = std::min<int>(E[kEndImage + step], in.NbImages);
  for (int i = firstImage; i <= endImage && i < static_cast<int>(ImageResults.size()); ++i) {
    const TWalkPoint& p = ImageResults[i].StepCentre[step];
    if (!p.Valid) continue;
    // The centre is in sensors + 0.5 and a tie rounds to the even number: with first 10, a centre
    // at 13.5 goes to entry 4.
    const long index = std::lround(std::nearbyint(p.X)) - first;
    if (index < 0 || index >= static_cast<long>(trace.size())) continue;
    // The first image to reach a column keeps it; a later centre in the same column is ignored.
    if (trace[index] < 0) trace[index] = p.Y - offset;
  }
  const int last = static_cast<int>(trace.size()) - 1;
  // Goes backwards so that a value spreads to the start: if entry 3 is the first one filled,
  // entries 2, 1 and 0 take its line. Starting at last - 1 at most keeps k + 1 inside the trace.
  for (int k = std::min(kFilledFromAfter, last - 1); k >= 0; --k) {
    if (trace[k] < 0) trace[k] = trace[k + 1];
  }
  // The remaining gaps take the line before them, so this pass must come second, once the start is
  // filled.
  for (int k = 1; k <= last; ++k) {
    if (trace[k] < 0) trace[k] = trace[k - 1];
  }
  return 1;
}

// Sorts the loaded sensors of the maximum image into list 0, list 1 and, for those on the trace,
// list 2. SideRecords and TraceShare read these lists, so this must run first for the same step.
// The lists are replaced only on success; after -1 those of an earlier call are still there.
int32_t TDrResults::SplitStepSides(const TWalkInput& in, int step) {
  const int first = E[step];
  const int last = E[kLastColumn + step];
  if (first < 0 || last < first) return -1;
  std::vector<float> trace(std::size_t(last - first + 1), -1.0f);
  if (BuildCentreTrace(in, step, trace) != 1) return -1;
  const std::span<const uint8_t> img = in.MaxImage();
  std::vector<TSideList> lists(3);
  const std::size_t limits[3] = {kSideSensors, kSideSensors, kTraceSensors};
  const auto add = [&](int list, int32_t sensor) {
    if (lists[list].Sensors.size() >= limits[list]) return;
    lists[list].Sensors.push_back(sensor);
    lists[list].Count = static_cast<int32_t>(lists[list].Sensors.size());
  };
  const bool side1 = StepSide(step) == 1;
  for (int line = 0; line < in.Plate.lines; ++line) {
    for (int c = first; c <= last && c < in.Plate.columns; ++c) {
      const int32_t sensor = line * in.Plate.columns + c;
      if (img[sensor] <= in.Threshold) continue;
      const float t = trace[c - first];
      if (std::nearbyint(t) == line) {
        add(2, sensor);
      } else {
        add((line < t && side1) || (line > t && !side1) ? 0 : 1, sensor);
      }
    }
  }
  SideLists = std::move(lists);
  return 1;
}

// Shares each trace sensor between the two lists in proportion to its neighbours on the lines
// before and after. A value of 10 between 30 and 10 gives 7.5 to list 0 and 2.5 to list 1; with
// both neighbours at 0 each list gets half. Rounding is done once, on the total.
int32_t TDrResults::TraceShare(const TWalkInput& in, int list, int image, int32_t& count) const {
  count = 0;
  const std::span<const uint8_t> img = in.Image(image);
  if (SideLists.size() < 3 || img.empty()) return 0;
  const int columns = in.Plate.columns;
  double sum = 0;
  for (const int32_t sensor : SideLists[2].Sensors) {
    const int line = sensor / columns;
    const uint8_t v = img[sensor];
    // The sensors above and below must both be on the plate.
    if (v <= in.Threshold || line <= 0 || line >= in.Plate.lines - 1) continue;
    const double above = img[sensor - columns];
    const double below = img[sensor + columns];
    sum += above + below == 0 ? v * 0.5 : v * (list == 0 ? above : below) / (above + below);
    ++count;
  }
  return static_cast<int32_t>(std::nearbyint(sum));
}

// Appends to out and keeps what it holds. An image missing from the stream gives no record, so
// there can be fewer records than images asked for.
void TDrResults::SideRecords(const TWalkInput& in, int list, int firstImage, int lastImage,
                             bool withTrace, std::vector<TDrResultRec>& out) const {
  if (list < 0 || list >= static_cast<int>(SideLists.size())) return;
  const double cell = double{in.Plate.pitchX} * in.Plate.pitchY * 0.01;
  int touched = 0;  // images so far in which the side is loaded
  for (int i = firstImage; i <= lastImage; ++i) {
    if (i == in.NbImages) continue;  // the maximum image
    const std::span<const uint8_t> img = in.Image(i);
    if (img.empty()) continue;
    int32_t count = 0;
    int64_t sum = 0;
    uint8_t largest = 0;
    for (const int32_t sensor : SideLists[list].Sensors) {
      const uint8_t v = img[sensor];
      if (v <= in.Threshold) continue;
      ++count;
      sum += v;
      largest = std::max(largest, v);
    }
    // Counted before the trace is added, so an image loaded on the trace alone does not lengthen
    // the contact time.
    if (count > 0) ++touched;
    if (withTrace) {
      int32_t onTrace = 0;
      sum += TraceShare(in, list, i, onTrace);
      // Values on the trace are shared out, but its sensors count in full for the side asked for.
      count += onTrace;
    }
    TDrResultRec r;
    if (sum > kLeastSum) {
      r.F0 = static_cast<float>(count * cell);
      r.F3 = static_cast<float>(sum);
      if (WalkLoadSum > 0 && r.F0 > 0) {
        const double mean = in.Poids * sum * 1000 / r.F0;
        // The largest value comes from the side's own sensors; the trace changes the peak only
        // through the mean, count and sum.
        const double peak = largest * mean * count / sum;
        r.F2 = static_cast<float>(mean * in.PressureFactor / WalkLoadSum);
        r.F1 = static_cast<float>(peak * in.PressureFactor / WalkLoadSum);
        r.F5 = r.F0 * r.F2 * in.ForceUnit * 0.1f;
      }
    }
    // The time grows with the loaded images so far: 12 of them at 100 images per second give 120
    // ms. It is set even when the image has too little load for the other fields.
    r.F4 = in.Frequence < 1 ? 0 : static_cast<float>(touched * 1000.0 / in.Frequence);
    out.push_back(r);
  }
}

// Draws a line through the foot from a loaded run in each half of its columns, and measures its
// angle to the middle line of the plate. Slope and intercept may already be set when it returns
// -1, but angle is written only on success. The fourth step is refused, so Calculate stores 0 for
// it.
int32_t TDrResults::FootAngle(const TWalkInput& in, int step, double& slope, double& intercept,
                              double& angle) const {
  if (step >= kAngleSteps || step < 0 || E[step] < 0 || E[kLastColumn + step] < 0) return -1;
  const std::span<const uint8_t> img = in.MaxImage();
  if (img.empty()) return -1;
  const int columns = in.Plate.columns;
  const int lastLine = in.Plate.lines - 1;
  const int from = E[step];
  const int to = std::min(E[kLastColumn + step], columns - 1);
  // Column from + h belongs to both halves, so a foot one column wide can still be found in each.
  const int h = (to - from) / 2;
  const auto value = [&](int line, int c) { return img[std::size_t(line) * columns + c]; };
  const auto anyIn = [&](int line, int a, int b) {
    for (int c = a; c <= b; ++c) {
      if (value(line, c) != 0) return true;
    }
    return false;
  };
  // Side 2 is searched from line 0 down, side 1 from the last line up; reaching the
  // far end means nothing was found.
  const bool down = StepSide(step) == 2;
  const int dir = down ? 1 : -1;
  const auto reachedEnd = [&](int line) { return down ? line >= lastLine : line <= 1; };
  int i = down ? 0 : lastLine;
  while (!reachedEnd(i) && !anyIn(i, from, from + h)) i += dir;
  if (reachedEnd(i)) return -1;
  // Starts one line further on, so i and j always differ and the slope cannot be 0 through equal
  // lines.
  int j = i + dir;
  while (!reachedEnd(j) && !anyIn(j, from + h, to)) j += dir;
  if (reachedEnd(j)) return -1;

  // The middle of the first run of loaded columns.
  const auto middle = [&](int line, int a, int b) {
    int f = a;
    while (f <= b && value(line, f) == 0) ++f;
    int g = -1;
    if (f >= 1) {
      for (int c = f; c <= b; ++c) {
        if (value(line, c) == 0) {
          g = c;
          break;
        }
      }
    }
    // A run over columns 12 to 15 with column 16 empty has f 12 and g 16, and gives 14.
    return f + (g - f) / 2;
  };
  const int m = middle(i, from, from + h);
  const int a = middle(j, from + h, to);
  slope = a == m ? (j - i) * kSlopeOfUpright : double(j - i) / (a - m);
  intercept = i - m * slope;

  const double walkLine = in.Plate.lines * 0.5;
  // The column where the foot line crosses the middle of the plate. With slope 1, intercept -5 and
  // 64 lines it is 32 + 5 = 37.
  const long d = slope != 0 ? std::lround(std::nearbyint((walkLine - intercept) / slope)) : 1;
  const long y0 = std::lround(std::nearbyint(d * slope + intercept));
  const long y1 = std::lround(std::nearbyint(from * slope + intercept));
  const long y2 = std::lround(std::nearbyint(walkLine));
  // Both vectors start at the crossing point: p runs along the foot line to the step's first
  // column, q along the middle line to its last column.
  const double px = from - d, py = y1 - y0;
  const double qx = E[kLastColumn + step] - d, qy = y2 - y0;
  if (std::abs(px) > kMostColumns || std::abs(qx) > kMostColumns || std::abs(py) > kMostLines ||
      std::abs(qy) > kMostLines) {
    return -1;
  }
  const double lengths = std::hypot(px, py) * std::hypot(qx, qy);
  // A crossing point that falls on an end of the step leaves a vector of length 0, which has no
  // direction to divide by.
  if (lengths == 0) return -1;
  const double cosine = (px * qx + py * qy) / lengths;
  // Near 0 the cosine cannot be a divisor, so 90 is given directly. Otherwise the result takes the
  // sign of the cosine: 0.5 gives 60 degrees and -0.5 gives -60, not 120.
  angle = std::abs(cosine) <= kNoAngle
              ? 90.0
              : std::atan(std::sqrt(1 - cosine * cosine) / cosine) * 180 / std::numbers::pi;
  if (y0 < 0) angle = -angle;
  return 1;
}

}  // namespace vardbox
