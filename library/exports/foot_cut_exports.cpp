// Cuts of the current acquisition: one foot of an image kept with its share of the
// weight, both steps of a dynamic acquisition isolated and centred, and a range of
// images stored as a new acquisition.
#include <cstdint>

#include "acquisition/acquisition.h"
#include "acquisition/current_acquisition.h"
#include "acquisition/foot_results.h"
#include "acquisition/intermediate_sequence.h"
#include "exports/run_export.h"
#include "settings/data_module.h"
#include "settings/library_state.h"
#include "vardbox.h"
#include "settings/current_measure.h"

namespace vardbox {

namespace {

constexpr int32_t kDone = 1;
constexpr int32_t kFailed = -1;
constexpr uint8_t kLeftFoot = 1;
constexpr uint8_t kRightFoot = 2;
constexpr int32_t kIsolateSteps = 1;
constexpr double kPercent = 0.01;

// The stored images of the acquisition held, in place of the edited ones.
int32_t ReloadCurrent() {
  return LoadCurrentAcqui(CurrentAcqui->IdAcq);
}

int32_t RecupOneFoot(uint8_t foot) {
  if (!CurrentAcqui) return kDone;
  TAcqui& a = *CurrentAcqui;
  ReloadCurrent();
  // A record that did not load leaves no images to cut.
  if (foot != 0 && a.Loaded && a.NbImages > 0) {
    const int lines = a.Plate.NbCapY;
    TRepartResult upper{};
    TRepartResult lower{};
    TResults detail(a, CurrentMeasureSettings());
    detail.ComputeDetail(a.NbImages - 1, foot, upper, lower, lines / 2, lines, a.Plate.NbCapX);
    a.ClearHalf(foot == kLeftFoot ? kRightFoot : kLeftFoot);
    a.CenterHorizontally(0);
    a.CenterVertically(0);
    // The weight that foot carries.
    a.Poids = a.Poids * (upper.LoadShare + lower.LoadShare) * kPercent;
  }
  a.Foot = foot;
  return kDone;
}

int32_t ManageGlobalFoot(int32_t mode) {
  if (!CurrentAcqui) return kDone;
  TAcqui& a = *CurrentAcqui;
  if (mode != kIsolateSteps) {
    ReloadCurrent();
    return kDone;
  }
  // Each step loses the other half of the plate and is centred on its own.
  a.ClearHalf(kRightFoot);
  a.CenterVertically(kLeftFoot);
  a.CenterHorizontally(kLeftFoot);
  a.ClearHalf(kLeftFoot);
  a.CenterVertically(kRightFoot);
  a.CenterHorizontally(kRightFoot);
  return kDone;
}

int32_t CreateIntermediateSeq(const TSeqRange& range, int32_t* imageCount, int32_t* durationMs) {
  if (!DataModule || !CurrentAcqui) return kFailed;
  const TAcqui& source = *CurrentAcqui;
  TAcqui sequence;
  const int32_t count = BuildIntermediateSeq(source, range, sequence);
  if (count < 1) return kFailed;
  if (imageCount != nullptr) *imageCount = count;
  if (durationMs != nullptr) *durationMs = static_cast<int32_t>(count * source.ImagePeriodMs);
  return sequence.AppendToDB(DataModule->TAcq);
}

}  // namespace
}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDRecupOneFoot(uint8_t foot) {
  return RunExport(kDone, [&]() -> int32_t {
    return RecupOneFoot(foot);
  });
}

VD_EXPORT int32_t VDManageGlobalFoot(int32_t mode) {
  return RunExport(kDone, [&]() -> int32_t {
    return ManageGlobalFoot(mode);
  });
}

VD_EXPORT int32_t VDCreateIntermediateSeq(int32_t firstLeft, int32_t lastLeft, int32_t firstRight,
                                          int32_t lastRight, int32_t* imageCount,
                                          int32_t* durationMs) {
  return RunExport(kFailed, [&]() -> int32_t {
    return CreateIntermediateSeq({firstLeft, lastLeft, firstRight, lastRight}, imageCount,
                                 durationMs);
  });
}
