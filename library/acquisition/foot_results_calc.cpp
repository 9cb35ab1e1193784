// The foot results of a whole acquisition: one TResults per stored image, the
// largest load, the dynamic load coefficient and the pressures in the current unit;
// the maximum images; the two-zone split of a dynamic foot.
#include <algorithm>
#include <array>
#include <cmath>

#include "acquisition/acquisition.h"
#include "numeric/image_buffers.h"
#include "platform/prompt.h"
#include "acquisition/acquisition_type.h"
#include "plates/plate_family.h"

namespace vardbox {

namespace {

constexpr const char* kCalcResultsError = "TAcqui.CalcResults : unknown error";
// Entries of the load series of the left step's second quarter.
constexpr int kLoadSeriesLength = 100;
// Dynamic load coefficient of a step whose load series gives nothing.
constexpr float kDefaultDynLoadCoef = 0.009f;
// Widest plate, in columns, whose dynamic feet are split in two zones.
constexpr int kTwoZonesMaxColumns = 48;

// Weight divided by the largest step of the load series, each entry replaced in
// turn by its rounded step from the two before it (as already replaced).
float DynamicLoadCoefficient(std::array<int64_t, kLoadSeriesLength>& e, double poids) {
  int64_t largest = 0;
  for (int k = 2; k < kLoadSeriesLength; ++k) {
    const double fromSecond = static_cast<double>(e[k] - e[k - 2]);
    const double fromFirst = static_cast<double>(e[k] - e[k - 1]);
    e[k] = static_cast<int64_t>(
        std::nearbyint(std::sqrt(std::abs(fromSecond * fromSecond - fromFirst * fromFirst))));
    largest = std::max(largest, e[k]);
  }
  return largest > 0 ? static_cast<float>(poids / largest) : kDefaultDynLoadCoef;
}

// Results of the images 0 .. n - 1 of `a`, then the normalisation.
void ComputeFootResults(TAcqui& a, const TMeasureSettings& measure) {
  a.MaxLoadImage = 0;
  a.MaxLoadSum = 0;
  a.Results.clear();
  int n = a.NbImages;
  switch (a.TypeAcq) {
    case TAcqType::TwoFeet:
      n += 2;
      break;
    case TAcqType::Sequence:
    case TAcqType::Coupled:
      n += 1;
      break;
    case TAcqType::Walkway:
      return;  // the walkway has results of its own
    default:
      break;
  }
  const bool dynamic = a.TypeAcq == TAcqType::TwoFeet;
  std::array<int64_t, kLoadSeriesLength> series{};
  a.Results.reserve(n);
  for (int i = 0; i < n; ++i) {
    TResults& r = a.Results.emplace_back(a, measure);
    r.ComputeImage(i);
    if (i < a.NbImages && r.LoadSum > a.MaxLoadSum) {
      a.MaxLoadImage = static_cast<int16_t>(i + 1);
      a.MaxLoadSum = r.LoadSum;
    }
    if (dynamic && n / 4 < i && i < n / 2 && i - n / 4 - 1 < kLoadSeriesLength)
      series[i - n / 4 - 1] = r.LoadSum;
  }
  if (dynamic) {
    a.DynLoadCoef = DynamicLoadCoefficient(series, a.Poids);
    a.Results[n - 2].ComputeAxisPoints(n - 2);  // the left foot's maximum image
  }
  const bool axisType = a.TypeAcq != TAcqType::Static && a.TypeAcq != TAcqType::SingleImage;
  // A walkway's maximum image gets no axis points.
  if (axisType && !HasWalkwayFootResults(a.Plate.Model) && n > 0) a.Results[n - 1].ComputeAxisPoints(n - 1);
  if (a.MaxLoadSum == 0) a.MaxLoadSum = 1;

  const double pressureFactor = measure.PressureFactor;
  for (TResults& r : a.Results) {
    if (!r.Computed) continue;
    if (dynamic)
      r.MeanAcc = r.Surface == 0
                      ? 0
                      : r.LoadSum * double{a.DynLoadCoef} / r.Surface * 1000 * pressureFactor;
    else
      r.MeanAcc = r.MeanAcc / a.MaxLoadSum * pressureFactor;
    r.PeakAcc = r.PeakAcc / a.MaxLoadSum * pressureFactor;
  }
}

}  // namespace

void TAcqui::CalcResults(const TMeasureSettings& measure) {
  try {
    ComputeFootResults(*this, measure);
  } catch (...) {
    platform::showMessage(kCalcResultsError, {}, platform::PromptIcon::Error);
  }
}

void TAcqui::BuildMaxImages() {
  if (TypeAcq == TAcqType::Static) return;
  const std::size_t dim = DimImage;
  std::span<uint8_t> stream(Images);
  // Writes nothing where the store made no room for the maximum image.
  auto build = [&](int first, int count, int into) {
    if ((std::size_t(into) + 1) * dim > stream.size()) return;
    MaxImages(stream.subspan(first * dim, count * dim), stream.subspan(into * dim, dim), DimImage,
              static_cast<uint16_t>(count));
  };
  if (TypeAcq == TAcqType::TwoFeet) {
    const int half = NbImages / 2;
    build(0, half, NbImages);
    build(half, half, NbImages + 1);
  } else {
    build(0, NbImages, NbImages);
  }
}

int32_t TAcqui::CalcResults2Zones(uint8_t side, int32_t splitLine,
                                  std::vector<TZoneExtResultRec>& upperList,
                                  std::vector<TZoneExtResultRec>& lowerList,
                                  const TMeasureSettings& measure) {
  if (TypeAcq != TAcqType::TwoFeet || Plate.NbCapX > kTwoZonesMaxColumns) return -1;
  Foot = side;
  const auto pixels = Image(side == 1 ? NbImages : NbImages + 1);
  const uint8_t threshold = measure.Threshold;
  TResults scratch(*this, measure);
  scratch.ZoneLists.assign(2, TZoneSensorList{});
  const int columns = Plate.NbCapX;
  for (std::size_t i = 0; columns > 0 && i < pixels.size(); ++i) {
    if (pixels[i] < threshold) continue;
    const bool upper = static_cast<int64_t>(i / columns) < splitLine;
    scratch.ZoneLists[upper ? 0 : 1].Add(static_cast<int32_t>(i));
  }
  scratch.ComputeZonesExt(side, 1, upperList);
  scratch.ComputeZonesExt(side, 2, lowerList);
  return 1;
}

}  // namespace vardbox
