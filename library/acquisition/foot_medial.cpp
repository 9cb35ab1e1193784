// The medial split of a dynamic foot: each loaded sensor goes to the medial or the
// lateral part, by the side of the step's nearest centre of pressure it lies on.
#include <cmath>

#include "acquisition/acquisition.h"
#include "acquisition/foot_region.h"
#include "acquisition/foot_results.h"

namespace vardbox {

namespace {

constexpr int kLeftFoot = 1;

// The measure of one part: count, sum and largest value of its loaded sensors.
struct TPartSums {
  int64_t count = 0;
  int64_t sum = 0;
  uint8_t max = 0;
};

}  // namespace

void TResults::ComputeMedial(int image, int side, int firstLine, int lineCount) {
  const auto pixels = ImageBytes(image);
  const auto grid = foot::GridOf(*Acqui, pixels);
  const auto region = foot::Clip(grid, firstLine, 1, lineCount, grid.columns);
  const uint8_t threshold = Measure.Threshold;
  TPartSums parts[2];
  for (int l = region.lineBegin; l < region.lineEnd; ++l) {
    for (int c = 0; c < grid.columns; ++c) {
      const uint8_t v = pixels[std::size_t(l) * grid.columns + c];
      if (v <= threshold) continue;
      TPartSums& p = parts[MedialSide(side, c, l) - 1];
      ++p.count;
      p.sum += v;
      p.max = std::max(p.max, v);
    }
  }
  WeightPressure = foot::WeightPressureOf(*Acqui);
  MeanAcc = MeanAcc2 = PeakAcc = PeakAcc2 = 0;
  auto measure = [&](const TPartSums& p, int32_t& surface, int32_t& loadSum, double& mean,
                     double& peak) {
    const float s = foot::SurfaceOf(*Acqui, p.count);
    surface = static_cast<int32_t>(std::nearbyint(s));
    loadSum = static_cast<int32_t>(p.sum);
    if (surface != 0) mean = Acqui->Poids * (static_cast<double>(p.sum) * 1000) / s;
    if (p.sum != 0) peak = mean * p.max * static_cast<double>(p.count) / p.sum;
  };
  measure(parts[1], Surface2, LoadSum2, MeanAcc2, PeakAcc2);
  measure(parts[0], Surface, LoadSum, MeanAcc, PeakAcc);
  Computed = true;
}

int TResults::MedialSide(int side, double column, double line) const {
  const bool left = side == kLeftFoot;
  const int half = Acqui->NbImages / 2;
  const int first = left ? 0 : half, end = left ? half : Acqui->NbImages;
  const auto& results = Acqui->Results;
  auto centreOf = [&](int k) -> const TResultPoint* {
    return k >= 0 && k < static_cast<int>(results.size()) ? &results[k].Centre : nullptr;
  };
  // The nearest centre within a plate's width, the first nearest winning; else the
  // side's first image.
  double nearest = Acqui->Plate.NbCapX * double{Acqui->Plate.DimCapX};
  int chosen = first;
  for (int k = first; k < end; ++k) {
    const TResultPoint* centre = centreOf(k);
    if (centre == nullptr || centre->X == 0) continue;
    const double d = std::hypot(column - double{centre->X}, line - double{centre->Y});
    if (d < nearest) {
      nearest = d;
      chosen = k;
    }
  }
  const TResultPoint* centre = centreOf(chosen);
  const bool rightOfCentre = column - (centre != nullptr ? double{centre->X} : 0) >= 0;
  return rightOfCentre == left ? 2 : 1;
}

}  // namespace vardbox
