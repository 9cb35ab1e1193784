// The walkway exports that read results: the step summary, the result series, the
// centre of pressure of a step, and two steps turned into a two-feet dynamic record.
#include <algorithm>
#include <memory>
#include <vector>

#include "acquisition/current_acquisition.h"
#include "acquisition/walkway_acquisition.h"
#include "drawing/walkway_drawing.h"
#include "exports/run_export.h"
#include "exports/walkway_export_support.h"
#include "numeric/plate_coordinates.h"
#include "plates/plate_model.h"
#include "results/walkway_series.h"
#include "settings/box_log.h"
#include "settings/data_module.h"
#include "settings/library_lock.h"
#include "settings/library_state.h"
#include "settings/unit_table.h"
#include "vardbox.h"

namespace vardbox {

namespace {

// Negative codes report why an export gave no result; on success the reading exports return 1,
// while VDConvertTenD returns what AppendToDB gives.
constexpr int32_t kFailed = -1;
constexpr int32_t kBadStep = -2;
constexpr int32_t kNoCentre = -3;
constexpr int32_t kMillimetresPerCm = 10;

// Requests of VDResultDR besides the image numbers.
constexpr int32_t kStepSeries = -1;
// Requests are negative because positive indexes up to NbImages select an image.
constexpr int32_t kDifferences = -2;
constexpr int32_t kSummary = -3;
constexpr int32_t kSpeedCadence = -4;
constexpr int32_t kRatios = -5;
constexpr int32_t kSharedDifferences = -9;

// The side comparisons share the sensors on the step's centre line: set by -9, cleared
// by -2, and kept for the ratios.
bool SharedComparison = false;

// Adds behind what the caller's list already holds; the list is not cleared first.
template <class Item>
void Append(TDrResultList& list, const std::vector<Item>& items) {
  list.insert(list.end(), items.begin(), items.end());
}

// Splits the step into its two sides, collects one record series per side over the step's images
// and appends their differences or ratios. VDResultDR calls this before its own step check, so a
// step out of range gives kFailed here, not kBadStep.
int32_t SideComparison(TAcquiDR& walk, int32_t index, int32_t step, TDrResultList& list) {
  // The mode outlives the call and changes before the step is checked. A ratio request (-5)
  // matches neither line and so uses the mode of the last -2 or -9 request.
  if (index == kDifferences) SharedComparison = false;
  if (index == kSharedDifferences) SharedComparison = true;
  TDrResults& r = walk.DrResults;
  if (step < 0 || step >= r.StepCount) return kFailed;
  const TWalkInput in = walk.WalkInput();
  if (r.SplitStepSides(in, step) != 1) return kFailed;
  std::vector<TDrResultRec> side0, side1;
  const int first = r.E[kWalkFirstImage + step], end = r.E[kWalkEndImage + step];
  r.SideRecords(in, 0, first, end, SharedComparison, side0);
  r.SideRecords(in, 1, first, end, SharedComparison, side1);
  Append(list, index == kRatios ? SideRatios(side0, side1) : SideDifferences(side0, side1));
  return 1;
}

// Lines and columns of a two-feet record made from walkway steps.
constexpr int kTenDSide = kStepWindow;
// Equal to the window width, so the second copy starts at the column just after the first window.
constexpr int32_t kTenDSecondOffset = 64;  // a single step shown again, shifted

// Copies the images of step `step` from walkway column `offset` on into images
// `to`..`to + n - 1` of `target`; past the step's end image they stay empty.
void CopyStepImages(const TAcquiDR& walk, int step, int offset, int to, int n, TAcqui& target) {
  const TWalkTable& e = walk.DrResults.E;
  const int columns = walk.Plate.NbCapX, lines = walk.Plate.NbCapY;
  for (int k = 0; k < n; ++k) {
    const int source = e[kWalkFirstImage + step] + k;
    // The end image belongs to the step. With first image 10, end image 12 and n = 5, k = 0 to 2
    // are copied and k = 3 and 4 are skipped, which keeps the zeros the caller filled in.
    if (source > e[kWalkEndImage + step] || source > walk.NbImages) continue;
    const std::span<const uint8_t> image = walk.Image(source);
    uint8_t* out = target.Images.data() + std::size_t(to + k) * kTenDSide * kTenDSide;
    for (int l = 0; l < kTenDSide && l < lines; ++l) {
      // Stopping at the plate's last column matters because the images are stored line by line: a
      // larger column index would take sensors from the start of the next line.
      for (int c = 0; c < kTenDSide && offset + c < columns; ++c) {
        const std::size_t from = std::size_t(l) * columns + offset + c;
        if (from < image.size()) out[l * kTenDSide + c] = image[from];
      }
    }
  }
}

// Both ends count, so images 10 to 12 give 3. An end before the first image gives zero or less,
// which VDConvertTenD raises to 0.
int StepImageCount(const TWalkTable& e, int step) {
  return e[kWalkEndImage + step] - e[kWalkFirstImage + step] + 1;
}

}  // namespace

}  // namespace vardbox

using namespace vardbox;

// Either pointer may be null when the caller does not want that value; nothing is written if the
// walk cannot be loaded.
VD_EXPORT int32_t VDGetSummaryDRCalculation(int32_t id, uint8_t* firstFoot, int32_t* steps) {
  const LibraryLock lock;
  return RunExport(kFailed, [&]() -> int32_t {
    if (LoadWalkOf(id) < 0) return kFailed;
    const TDrResults& r = CurrentWalk->DrResults;
    if (firstFoot != nullptr) *firstFoot = r.FirstFoot;
    if (steps != nullptr) *steps = r.StepCount;
    return 1;
  });
}

VD_EXPORT int32_t VDResultDR(int32_t id, int32_t index, int32_t step, TDrResultList* list) {
  const LibraryLock lock;
  return RunExport(kFailed, [&]() -> int32_t {
    if (list == nullptr || LoadWalkOf(id) < 0) return kFailed;
    TAcquiDR& walk = *CurrentWalk;
    const TDrResults& r = walk.DrResults;
    // Holds for every request, even those about a single step or image.
    if (r.StepCount < 2) return kFailed;
    // These requests leave before the step check below: the comparisons do their own, and the
    // summary and speed requests do not use the step.
    switch (index) {
      case kDifferences:
      case kSharedDifferences:
      case kRatios:
        return SideComparison(walk, index, step, *list);
      case kSummary:
        Append(*list, WalkSummary(r));
        return 1;
      case kSpeedCadence:
        Append(*list, SpeedAndCadence(r));
        return 1;
      default:
        break;
    }
    if (step < 0 || step >= r.StepCount) return kBadStep;
    const float forceUnit = walk.WalkInput().ForceUnit;
    if (index >= 1 && index <= walk.NbImages) {
      // The results are indexed by the image number itself, so image 5 needs at least 6 entries.
      if (std::size_t(index) >= r.ImageResults.size()) return kFailed;
      list->push_back(OneImageRecord(r, index, step));
    } else if (index == kStepSeries) {
      Append(*list, StepImageSeries(r, step, forceUnit));
    } else {
      // Index 0, unlisted negative numbers and numbers above NbImages all end here.
      Append(*list, WholeWalkSeries(r, step, forceUnit));
    }
    return 1;
  });
}

VD_EXPORT int32_t VDGetCgCoordDR(int32_t /*reserved*/, uint16_t imgNo, int32_t step, float* x,
                                 float* y) {
  const LibraryLock lock;
  return RunExport(kFailed, [&]() -> int32_t {
    // It reads the walkway as it stands: no walkway object, no centre.
    if (!CurrentWalk || !CurrentAcqui) return kFailed;
    TAcquiDR& walk = *CurrentWalk;
    // Must come before the results are read below, since this export does not go through
    // LoadWalkOf.
    walk.EnsureResults();
    const TDrResults& r = walk.DrResults;
    if (imgNo > CurrentAcqui->NbImages) {
      DebugTrace("numImg > nbImages");
      return kFailed;
    }
    if (imgNo >= r.ImageResults.size()) {
      DebugTrace("GetCgCoord nb res < nb img");
      return kFailed;
    }
    if (step < 0 || step >= std::min(r.StepCount, kWalkSteps)) return kBadStep;
    const TWalkPoint& c = r.ImageResults[imgNo].StepCentre[step];
    // A separate code lets the caller tell a step without a centre on this image from a failed
    // call.
    if (!c.Valid) return kNoCentre;
    const TPlateGrid grid = CurrentAcqui->Plate.Grid();
    if (x != nullptr)
      *x = static_cast<float>(ColToCm(grid, c.X) * Units.LengthFactor * kMillimetresPerCm);
    if (y != nullptr)
      *y = static_cast<float>(LineToCm(grid, c.Y) * Units.LengthFactor * kMillimetresPerCm);
    return 1;
  });
}

VD_EXPORT int32_t VDConvertTenD(int32_t id, int32_t step1, int32_t step2) {
  const LibraryLock lock;
  return RunExport(kFailed, [&]() -> int32_t {
    if (LoadWalkOf(id) < 0 || !DataModule) return kFailed;
    const TAcquiDR& walk = *CurrentWalk;
    const TDrResults& r = walk.DrResults;
    // A step the walk does not have would read outside the step table.
    const int steps = std::min(r.StepCount, kWalkSteps);
    if (step1 < 0 || step1 >= steps || step2 < 0 || step2 >= steps) return kBadStep;
    // The side of step1 alone decides the order: if it is 1, step1 fills the first half of the
    // record, otherwise step2 does. The caller's order therefore does not fix the halves.
    const bool leftFirst = r.StepSide(step1) == 1;
    const int first = leftFirst ? step1 : step2, second = leftFirst ? step2 : step1;
    const bool two = r.StepCount >= 2;
    // Both halves get the length of the longer step. Steps of 30 and 42 images give n = 42: images
    // 0 to 41 for the first, 42 to 83 for the second, with 12 empty images closing the shorter
    // half.
    const int n = std::max({StepImageCount(r.E, step1), two ? StepImageCount(r.E, step2) : 0, 0});

    auto tenD = std::make_unique<TAcqui>();
    tenD->TypeAcq = TAcqType::TwoFeet;
    tenD->Plate.LoadById(CodeOf(TPlateModel::Passo), DataModule->TPla);
    // Whatever the Plates row says, the record holds the steps' 64 x 64 windows.
    tenD->Plate.NbCapX = tenD->Plate.NbCapY = kTenDSide;
    tenD->Plate.SensorCount = kTenDSide * kTenDSide;
    tenD->DimImage = tenD->Plate.SensorCount;
    tenD->Poids = walk.Poids;
    tenD->Frequence = walk.Frequence;
    tenD->ImagePeriodMs = walk.ImagePeriodMs;
    tenD->NbImages = static_cast<uint16_t>(2 * n);
    // Zero-filled, as CopyStepImages relies on, with room for two images more than NbImages; the
    // copies do not reach those two.
    tenD->Images.assign(std::size_t(2 * n + 2) * tenD->DimImage, 0);
    CopyStepImages(walk, first, StepWindowOffset(r.E, first), 0, n, *tenD);
    if (two) {
      const int a = r.E[kWalkFirstColumn + second];
      const int extent = r.E[kWalkLastColumn + second] - a + 1;
      // Centres the foot in the window. Columns 70 to 89 give an extent of 20 and a margin of (64
      // - 20) / 2 = 22, so the window starts at 48. A foot starting at column 10 would give -12,
      // which becomes 0.
      CopyStepImages(walk, second, std::max(a - (kStepWindow - extent) / 2, 0), n, n, *tenD);
    } else {
      CopyStepImages(walk, first, kTenDSecondOffset, n, n, *tenD);
    }
    // Runs after both copies because it works from the finished images.
    tenD->BuildMaxImages();
    return tenD->AppendToDB(DataModule->TAcq);
  });
}
