// The extended zones of a foot: twelve zones cut by two oblique lines and four bands
// of lines, and the surface, pressures and contact time of one zone over the images.
#include <cmath>

#include "acquisition/acquisition.h"
#include "acquisition/foot_region.h"
#include "acquisition/foot_results.h"
#include "acquisition/acquisition_type.h"

namespace vardbox {

namespace {

constexpr int kLeftFoot = 1;
// Stands for a zero slope of an oblique line.
constexpr float kFlatSlope = 0.01f;
// A zone whose value sum is at most this has no surface and no mean.
constexpr int64_t kZoneMinSum = 4;

// First zone of the band of line l (from 1): 10, 7, 4 or 1 from the top band down; 0
// outside the bounds.
int BandOf(int l, const std::array<int32_t, 5>& r) {
  if (r[0] <= l && l < r[1]) return 10;
  if (r[1] <= l && l < r[2]) return 7;
  if (r[2] <= l && l < r[3]) return 4;
  if (r[3] <= l && l <= r[4]) return 1;
  return 0;
}

}  // namespace

void TResults::PrepareZonesExt(int image, int side, const std::array<float, 8>& lines,
                               const std::array<int32_t, 5>& bounds) {
  ZoneLists.assign(kExtZoneCount, TZoneSensorList{});
  const double sA = lines[4] != 0 ? lines[4] : kFlatSlope, bA = lines[5];
  const double sB = lines[6] != 0 ? lines[6] : kFlatSlope, bB = lines[7];
  const auto pixels = ImageBytes(image);
  const auto grid = foot::GridOf(*Acqui, pixels);
  const uint8_t threshold = Measure.Threshold;
  for (int l = 1; l <= grid.lines; ++l) {
    const int band = BandOf(l, bounds);
    if (band == 0) continue;
    // Columns up to tA lie before line A, up to tB before line B.
    const double tA = std::nearbyint((l - bA) / sA), tB = std::nearbyint((l - bB) / sB);
    for (int c = 1; c <= grid.columns; ++c) {
      const int index = (l - 1) * grid.columns + (c - 1);
      if (pixels[index] < threshold) continue;
      int zone;
      if (side == kLeftFoot)
        zone = tB >= c ? band : c <= tA ? band + 1 : band + 2;
      else
        zone = c <= tA ? band + 2 : tB >= c ? band + 1 : band;
      ZoneLists[zone - 1].Add(index);
    }
  }
}

int32_t TResults::ComputeZonesExt(int side, int zone, std::vector<TZoneExtResultRec>& list) {
  if (zone < 1 || zone > static_cast<int>(ZoneLists.size())) return -1;
  const TZoneSensorList& sensors = ZoneLists[zone - 1];
  const TAcqui& acqui = *Acqui;
  const bool dynamic = acqui.TypeAcq == TAcqType::TwoFeet;

  // The side's images then its maximum image (dynamic), or every image then the
  // maximum image, which a type without one leaves as an empty record.
  int first = 0, end = acqui.NbImages, maxImage = acqui.NbImages;
  if (dynamic) {
    const int half = acqui.NbImages / 2;
    if (side != kLeftFoot) {
      first = half;
      maxImage = acqui.NbImages + 1;
    } else {
      end = half;
    }
  }
  const bool hasMaxImage = acqui.MaxImageCount() > 0;

  const uint8_t threshold = Measure.Threshold;
  const float weightPressure = foot::WeightPressureOf(acqui);
  const double pressureFactor = Measure.PressureFactor;
  int contacts = 0;
  auto visit = [&](int image) {
    const auto pixels = acqui.Image(image);
    if (pixels.empty()) {
      list.push_back({});
      return;
    }
    int64_t count = 0, sum = 0;
    uint8_t max = 0;
    for (int i = 0; i < sensors.Count; ++i) {
      const int32_t index = sensors.Index[i];
      if (index < 0 || index >= static_cast<int32_t>(pixels.size())) continue;
      const uint8_t v = pixels[index];
      if (v <= threshold) continue;
      ++count;
      sum += v;
      max = std::max(max, v);
    }
    double surface = 0, mean = 0;
    if (sum > kZoneMinSum) {
      WeightPressure = weightPressure;
      surface = std::nearbyint(count * double{foot::SensorArea(acqui)} * 0.01);
      if (dynamic)
        mean = surface < 1 ? 0 : sum * double{acqui.DynLoadCoef} / surface * 1000 * pressureFactor;
      else
        mean = surface == 0
                   ? 0
                   : acqui.Poids * sum * 1000 / surface / acqui.MaxLoadSum * pressureFactor;
    }
    if (count > 0) ++contacts;
    TZoneExtResultRec record;
    record.Surface = static_cast<float>(surface);
    record.PMax =
        static_cast<float>(max * double{WeightPressure} / acqui.MaxLoadSum * pressureFactor);
    record.PMoy = static_cast<float>(mean);
    record.ContactTime =
        acqui.Frequence < 1 ? 0 : static_cast<float>(contacts * 1000.0 / acqui.Frequence);
    list.push_back(record);
  };
  for (int k = first; k < end; ++k) visit(k);
  if (dynamic || hasMaxImage)
    visit(maxImage);
  else
    list.push_back({});
  return 1;
}

}  // namespace vardbox
