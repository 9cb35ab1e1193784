// The library's own posture windows: the two live balance displays and the posture
// comparison, each shown modally from its export.
#include "exports/run_export.h"
#include "forms/electro_window.h"
#include "forms/live_window.h"
#include "forms/post_comp_window.h"
#include "forms/posture_window_links.h"
#include "settings/library_lock.h"
#include "settings/library_state.h"
#include "vardbox.h"

namespace vardbox {
namespace {

constexpr int32_t kShown = 1;
constexpr int32_t kFailed = -1;
constexpr int32_t kTimedSequence = 2;

}  // namespace
}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDElectroPosturo(int32_t pointCount) {
  const LibraryLock lock;
  return RunExport(kFailed, [&]() -> int32_t {
    Idle = false;
    TfmElectro form;
    form.SetPointCount(static_cast<uint16_t>(pointCount));
    return form.exec();
  });
}

VD_EXPORT int32_t VDLive(int32_t) {
  const LibraryLock lock;
  return RunExport(kFailed, [&]() -> int32_t {
    Idle = false;
    TfmLive form;
    return form.exec();
  });
}

VD_EXPORT int32_t VDPostComp(const char* title1, const char* title2, int32_t key1, int32_t key2) {
  const LibraryLock lock;
  return RunExport(kFailed, [&]() -> int32_t {
    if (VDType(key1) != kTimedSequence || VDType(key2) != kTimedSequence) return kFailed;
    // The comparison leaves the host's measurements as they were, threshold included.
    const TThresholdKeeper threshold;
    TfmPostComp form;
    if (!form.LoadAcquisitions(key1, key2)) return kFailed;
    form.FillValues(title1 != nullptr ? title1 : "", title2 != nullptr ? title2 : "");
    form.exec();
    return kShown;
  });
}
