// The walk's results: per image and per step surfaces, pressures and centres, and the
// spatio-temporal pairs of the steps.
#include "results/walkway_results.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace vardbox {

namespace {

// The sum that stands for the body weight is a little below the largest image sum.
constexpr double kWeightShare = 0.91;
// g/cm² to kPa, for forces in other units than kPa.
constexpr float kGramsToKpa = 0.09807f;
constexpr int32_t kKpa = 1;
// An image needs at least this value sum to have a centre.
constexpr int32_t kLeastSum = 2;

// Entries of the step table.
constexpr int kFirstColumn = 0, kLastColumn = 4, kFirstLine = 8, kLastLine = 12;
// These offsets must stay equal to the kWalk constants of the header, through which the series
// code reads the same table.
constexpr int kFirstImage = 16, kEndImage = 20, kSpeed = 24, kCadence = 25, kAngle = 50;

}  // namespace

// Gives an empty span for a negative k, an empty plate or an image that does not fit whole in the
// stream, so callers test for empty() before they index. On a plate of 12 sensors image 2 is bytes
// 24 to 35.
std::span<const uint8_t> TWalkInput::Image(int k) const {
  const std::size_t size = std::size_t{Plate.columns} * Plate.lines;
  const std::size_t start = static_cast<std::size_t>(k) * size;
  if (k < 0 || size == 0 || start + size > Images.size()) return {};
  return Images.subspan(start, size);
}

float WalkForceUnit(int32_t pressureUnit) { return pressureUnit == kKpa ? 1.0f : kGramsToKpa; }

// The table holds int32_t, so a single is kept by its bits, not converted. An entry written by
// SetSingle must be read back with Single: 1.0f read as an integer would be 1065353216.
float TDrResults::Single(int index) const { return std::bit_cast<float>(E[index]); }

void TDrResults::SetSingle(int index, float value) { E[index] = std::bit_cast<int32_t>(value); }

void TImgRes::Clear() { *this = TImgRes{}; }

TWalkTable RegionTable(int firstColumn, int firstLine, int lastColumn, int lastLine) {
  TWalkTable e{};
  // Zero is a valid first line, so the zeroed table would describe four rectangles; -1 is what
  // makes Compute pass over the other steps.
  for (int k = 0; k < kWalkSteps; ++k) e[kFirstLine + k] = -1;
  e[kFirstColumn] = firstColumn;
  e[kFirstLine] = firstLine;
  e[kLastColumn] = lastColumn;
  e[kLastLine] = lastLine;
  return e;
}

// Sums over the rectangles, not over the plate: a sensor outside all of them is ignored, and one
// inside two of them counts twice in the image totals. The pressures left here are not final, as
// Calculate still divides them by WalkLoadSum and applies the pressure factor.
void TImgRes::Compute(std::span<const uint8_t> image, const TPlateGrid& plate, const TWalkTable& e,
                      double poids) {
  Clear();
  const int columns = plate.columns;
  const int lines = plate.lines;
  double momentX = 0, momentY = 0;
  std::array<double, kWalkSteps> stepX{}, stepY{};
  std::array<int32_t, kWalkSteps> stepCount{};
  int32_t count = 0;
  for (int k = 0; k < kWalkSteps; ++k) {
    if (e[kFirstLine + k] < 0) continue;
    const int lastLine = std::min(e[kLastLine + k], lines - 1);
    const int lastColumn = std::min(e[kLastColumn + k], columns - 1);
    for (int l = e[kFirstLine + k]; l <= lastLine; ++l) {
      for (int c = std::max(e[kFirstColumn + k], 0); c <= lastColumn; ++c) {
        const std::size_t i = static_cast<std::size_t>(l) * columns + c;
        if (i >= image.size()) continue;
        const uint8_t v = image[i];
        if (v == 0) continue;
        ++count;
        ++stepCount[k];
        // The strict comparison keeps the first sensor met when several share the largest value.
        if (v > PeakValue) {
          PeakValue = v;
          PeakPoint = {true, static_cast<float>(c), static_cast<float>(l)};
        }
        momentX += static_cast<double>(v) * c;
        momentY += static_cast<double>(v) * l;
        LoadSum += v;
        stepX[k] += static_cast<double>(v) * c;
        stepY[k] += static_cast<double>(v) * l;
        StepSum[k] += v;
        StepPeak[k] = std::max(StepPeak[k], static_cast<float>(v));
      }
    }
  }
  Surface = count;
  // Below this sum the image has no centre or pressure and Computed stays false, but the count,
  // peak value and sums gathered so far remain.
  if (LoadSum < kLeastSum) return;
  Computed = true;
  // Sensor c covers c to c + 1, so its middle is at c + 0.5: a load on column 3 alone has its
  // centre at 3.5.
  CentreX = static_cast<float>(momentX / LoadSum + 0.5);
  CentreY = static_cast<float>(momentY / LoadSum + 0.5);
  const double cell = double{plate.pitchX} * plate.pitchY * 0.01;  // cm² of one sensor
  for (int k = 0; k < kWalkSteps; ++k) {
    if (StepSum[k] == 0) continue;
    StepCentre[k] = {true, static_cast<float>(stepX[k] / StepSum[k] + 0.5),
                     static_cast<float>(stepY[k] / StepSum[k] + 0.5)};
    StepSurface[k] = static_cast<float>(stepCount[k] * cell);
    // Weight in grams times the step's share of values, per cm². It becomes a pressure only once
    // divided by the sum that stands for the body weight.
    StepMean[k] =
        StepSurface[k] == 0 ? 0 : static_cast<float>(poids * StepSum[k] * 1000 / StepSurface[k]);
  }
  const double s = count * cell;
  Surface = static_cast<int32_t>(std::nearbyint(s));
  MeanAcc = s == 0 ? 0 : poids * LoadSum * 1000 / s;
  // The mean value of a loaded sensor is LoadSum / count, so this scales the mean pressure by peak
  // over mean. Values 10, 20 and 30 give 30 x 3 / 60, a peak of 1.5 times the mean.
  PeakAcc = MeanAcc * PeakValue * count / LoadSum;
}

// Runs in two passes: the first builds each image, the second scales them all by WalkLoadSum,
// which needs the largest sum of the first. Only the key and the store flag decide whether held
// results are reused, so other settings changed under the same key have no effect. Callers must
// test for 1, since a missing image 0 returns 0.
int32_t TDrResults::Calculate(const TWalkInput& in) {
  if (ComputedForInput(in)) return 1;
  if (in.Static) return -1;
  // Cleared before the work and set again only at the end, so that an early return does not leave
  // half-built results marked as those of in.Key.
  ComputedFor = -1;
  WalkLoadSum = 0;
  ImageResults.clear();
  const double cell = double{in.Plate.pitchX} * in.Plate.pitchY;
  // The pressure in g/cm² if the whole weight stood on one sensor: 70 kg on 10 x 10 mm gives
  // 70000. The second pass multiplies it by a step's peak value over WalkLoadSum.
  WeightPressure = cell == 0 ? 0 : static_cast<float>(in.Poids * 1000 * 100 / cell);
  FirstFoot = 0;

  DetectSteps(in);
  TimeSteps(in);
  // At least 1 and at most 4, so that the entries and per-step arrays indexed below stay in range
  // whatever number of steps was found.
  const int n = std::clamp(StepCount, 1, kWalkSteps);

  SetSingle(kSpeed, 0);
  SetSingle(kCadence, 0);
  const double time = (E[kEndImage + n - 1] - E[kFirstImage]) * in.ImagePeriodMs;
  const double distance = (E[kLastColumn + n - 1] - E[kFirstColumn]) * double{in.Plate.pitchX};
  // Millimetres per millisecond are metres per second: 1200 mm in 1000 ms gives 1.2.
  if (time > 0) SetSingle(kSpeed, static_cast<float>(distance / time));
  const double stepTime = (E[kFirstImage + 1] - E[kFirstImage]) * in.ImagePeriodMs;
  // Steps per minute, from the first two steps alone: 55 images of 10 ms are 550 ms, which gives
  // 109.09.
  if (n >= 2 && stepTime > 0) SetSingle(kCadence, static_cast<float>(60000 / stepTime));

  int32_t largest = 0;
  ImageResults.reserve(std::size_t{in.NbImages} + 1);
  for (int i = 0; i <= in.NbImages; ++i) {
    const std::span<const uint8_t> image = in.Image(i);
    if (image.empty()) return -i;  // the stream does not hold this image
    ImageResults.emplace_back().Compute(image, in.Plate, E, in.Poids);
    // The maximum image gathers the load of the whole walk, so it must not set the weight sum.
    if (i < in.NbImages) largest = std::max(largest, ImageResults.back().LoadSum);
  }
  // With no load at all, 0.91 still rounds to 1, so the divisions below never meet a 0.
  WalkLoadSum = static_cast<int32_t>(std::nearbyint(kWeightShare * std::max(largest, 1)));

  float maxForce = 0;
  for (std::size_t i = 0; i < ImageResults.size(); ++i) {
    TImgRes& r = ImageResults[i];
    r.MeanAcc = r.Surface != 0 ? r.MeanAcc * in.PressureFactor / WalkLoadSum : 0;
    r.PeakAcc = r.PeakAcc * in.PressureFactor / WalkLoadSum;
    for (int k = 0; k < n; ++k) {
      float force = 0;
      if (r.StepSurface[k] != 0) {
        r.StepMean[k] = r.StepMean[k] * in.PressureFactor / WalkLoadSum;
        // One kPa on one cm² is 0.1 N, hence the 0.1.
        force = r.StepMean[k] * in.ForceUnit * 0.1f * r.StepSurface[k];
      } else {
        r.StepMean[k] = 0;
      }
      r.StepPeak[k] = WeightPressure * r.StepPeak[k] / WalkLoadSum * in.PressureFactor;
      if (i + 1 < ImageResults.size()) maxForce = std::max(maxForce, force);
    }
  }
  // WholeWalkSeries divides by this, so it is 1 when no image has a force.
  MaxForce = maxForce == 0 ? 1.0f : maxForce;

  if (FirstFoot == 0 && E[kFirstImage] >= 0 && E[kFirstImage + 1] >= 1) {
    const auto centreY = [&](int image, int step) {
      if (image >= static_cast<int>(ImageResults.size())) return 0.0f;
      const TWalkPoint& p = ImageResults[image].StepCentre[step];
      return p.Valid ? p.Y : 0.0f;
    };
    FirstFoot = centreY(E[kFirstImage], 0) >= centreY(E[kFirstImage + 1], 1) ? 2 : 1;
  }
  if (FirstFoot == 0) FirstFoot = 1;

  // Must follow the choice of FirstFoot, which decides whether the pairs are swapped.
  if (n >= 2) Pairs(in);
  for (int k = 0; k < n; ++k) {
    double slope = 0, intercept = 0, angle = 0;
    SetSingle(kAngle + k,
              FootAngle(in, k, slope, intercept, angle) == 1 ? static_cast<float>(angle) : 0.0f);
  }
  ComputedFor = in.Key;
  ComputedInStepStore = in.StepStore;
  return 1;
}

// Fills the pairs in walking order, the first entry from the step that comes earlier, then swaps
// them if the walk began on the right, so that readers find left before right.
void TDrResults::Pairs(const TWalkInput& in) {
  // A value that needs a step the walk does not have is 0.
  const auto has = [&](std::initializer_list<int> steps) {
    return std::all_of(steps.begin(), steps.end(), [&](int s) { return s < StepCount; });
  };
  const auto first = [&](int s) { return E[kFirstImage + s]; };
  const auto end = [&](int s) { return E[kEndImage + s]; };
  const auto time = [&](double images) {
    return static_cast<int32_t>(std::nearbyint(images * in.ImagePeriodMs));
  };
  // First columns start at entry 0, so a step number is also the index of its first column.
  const auto length = [&](int a, int b) {
    return static_cast<int32_t>(std::nearbyint((E[a] - E[b]) * double{in.Plate.pitchX}));
  };
  // T(a, b) on image entries of steps sa and sb.
  const auto t = [&](int a, int sa, int b, int sb) {
    return has({sa, sb}) ? time(E[a] - E[b]) : 0;
  };
  const auto l = [&](int sa, int sb) { return has({sa, sb}) ? length(sa, sb) : 0; };

  // Entries 16 to 19 are first images and 20 to 23 end images. Steps that start at images 0 and 55
  // give 55 images here, or 550 ms at 10 ms each.
  E[26] = t(17, 1, 16, 0);
  E[27] = t(18, 2, 17, 1);
  E[29] = t(18, 2, 16, 0);
  E[30] = t(19, 3, 17, 1);
  E[32] = t(18, 2, 20, 0);
  E[33] = t(19, 3, 21, 1);
  // Adds the overlaps of step 1 with the step before and the step after it. With steps at 0 to 67,
  // 55 to 122 and from 110, that is 12 + 12 = 24 images.
  E[35] = has({0, 1, 2}) ? time(end(0) - first(1) + end(1) - first(2)) : 0;
  E[36] = has({1, 2, 3}) ? time(end(1) - first(2) + end(2) - first(3)) : 0;
  E[38] = t(21, 1, 16, 0);
  E[39] = t(22, 2, 17, 1);
  E[41] = t(22, 2, 16, 0);
  E[42] = t(23, 3, 17, 1);
  E[44] = l(1, 0);
  E[45] = l(2, 1);
  E[47] = l(2, 0);
  E[48] = l(3, 1);
  if (FirstFoot == 2) {
    // Pairs start every third entry, so the entry after each pair is left alone.
    for (int pair = 26; pair <= 47; pair += 3) std::swap(E[pair], E[pair + 1]);
  }
}

}  // namespace vardbox
