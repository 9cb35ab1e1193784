// The connected plate outside a recording: its image rate, its ghost table, its
// continuous reading for the host's live loops; and the posture analysis window.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "acquisition/walkway_acquisition.h"
#include "exports/run_export.h"
#include "plates/connected_plate.h"
#include "plates/driver_library.h"
#include "plates/plate_family.h"
#include "settings/box_log.h"
#include "settings/library_settings.h"
#include "settings/message_pump.h"
#include "results/posture_analysis_window.h"
#include "platform/clock.h"
#include "vardbox.h"

namespace vardbox {
namespace {

constexpr int32_t kNativeRate = 100;    // images per second told for the native plates
constexpr uint32_t kMuxSettleMs = 30;   // after the multiplexer starts measuring
constexpr uint32_t kCountSpanMs = 499;  // reads are counted over half a second
constexpr uint32_t kMaxCount = 65535;   // the count is kept in 16 bits
constexpr int32_t kContinuousFailed = -6;
constexpr int32_t kFailed = -1;
// The weight the walkway's live picture spreads over the sensors, kg.
constexpr double kLiveWeight = 80;

// Whole seconds, truncated towards zero (a value beyond the integers is held at their end).
int32_t WholeSeconds(float seconds) {
  if (std::isnan(seconds)) return 0;
  const double whole = std::trunc(static_cast<double>(seconds));
  return static_cast<int32_t>(std::clamp(whole, double{INT32_MIN}, double{INT32_MAX}));
}

}  // namespace
}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDScanSpeed() {
  return RunExport(0, [&]() -> int32_t {
    TPlate& plate = ConnectedPlate;
    if (CanScanContinuously(plate.Model)) {
      if (!plate.IsOpen || plate.StartContinuous() != 1) return 0;
      platform::sleepMs(kMuxSettleMs);  // measuring is left running
    } else if (IsInterfaceLibrary(plate.Model) && !plate.IsOpen) {
      if (!DriverEntries.init_interface_ardune || DriverEntries.init_interface_ardune(0) < 0) {
        return 0;
      }
      plate.IsOpen = true;
    } else if (IsNativeUsb(plate.Model)) {
      return kNativeRate;
    }
    std::vector<uint8_t> image(plate.SensorCount);
    uint32_t count = 0;
    const uint32_t start = platform::tickCount();
    for (;;) {
      if (platform::tickCount() - start > kCountSpanMs) return static_cast<int32_t>(count * 2);
      plate.ReadImage(image.data(), 1);
      count = std::min(count + 1, kMaxCount);
      PumpMessages();
    }
  });
}

VD_EXPORT int32_t VDBuildGhostList() {
  return RunExport(kFailed, [&]() -> int32_t {
    if (!HasGhostTable(ConnectedPlate.Model)) return kFailed;
    return ConnectedPlate.BuildGhostTable();
  });
}

VD_EXPORT int32_t VDStartAcqContinue() {
  return RunExport(kFailed, [&]() -> int32_t {
    if (IsWalkway(ConnectedPlate.Model)) {
      // The walkway shows what stands on it with the static one-image parameters.
      CurrentWalk.reset();
      CurrentWalk = std::make_unique<TAcquiDR>();
      CurrentWalk->Poids = kLiveWeight;
      CurrentWalk->TypeAcq = TAcqType::Static;
      CurrentWalk->NbImages = 1;
      if (CurrentWalk->SendParams() < 0) {
        DebugTrace("erreur send param acqui");
        CurrentWalk.reset();
        return kFailed;
      }
    }
    if (CanScanContinuously(ConnectedPlate.Model)) {
      if (ConnectedPlate.StartContinuous() != 1) return kContinuousFailed;
      SensorThreshold = FilterUsb;
    }
    return 1;
  });
}

VD_EXPORT int32_t VDStopAcqContinue() {
  try {
    if (IsWalkway(ConnectedPlate.Model) && CurrentWalk) ConnectedPlate.StopScan();
    if (CanScanContinuously(ConnectedPlate.Model)) ConnectedPlate.StopContinuous();
  } catch (...) {
  }
  return 1;
}

VD_EXPORT int32_t VDCutPosturo(float start, float end) {
  AnalysisStartSec = std::max(0, WholeSeconds(start));
  AnalysisEndSec = WholeSeconds(end);
  if (AnalysisEndSec < AnalysisStartSec) std::swap(AnalysisStartSec, AnalysisEndSec);
  // A negative end swapped to the front would start the window before the recording.
  AnalysisStartSec = std::max(0, AnalysisStartSec);
  return AnalysisEndSec;
}
