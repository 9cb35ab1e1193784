// VDSetConfiguration and VDGetConfiguration: the host's keyed options, and the plate
// models the host reads back.
#include <cstdio>

#include "exports/run_export.h"
#include "plates/connected_plate.h"
#include "plates/plate_family.h"
#include "settings/dictionary.h"
#include "forms/param_dyn_form.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/unit_table.h"
#include "acquisition/acquisition.h"
#include "acquisition/current_acquisition.h"
#include "vardbox.h"

namespace vardbox {
namespace {

constexpr int32_t kUnknownKey = -1;
constexpr int32_t kDone = 1;
constexpr int32_t kScreenResolutionAnswer = 720;  // what key 39 has always answered
constexpr float kDrawPercentMin = 100.0f;
constexpr float kDrawPercentMax = 500.0f;
// VDConfig itself accepts key 29 too, but VDSetConfiguration answers -1 for it.
constexpr uint16_t kLastDisplayKey = 28;  // keys 0 to 28 go to the display options

// Keeps the low byte only, so 300 becomes 44. Without a loaded acquisition just the global
// threshold changes.
int32_t SetThreshold(int32_t value) {
  const auto threshold = static_cast<uint8_t>(value & 0xFF);
  SensorThreshold = threshold;
  if (!CurrentAcqui) return kDone;
  // Must be stored before the reload below, which picks its threshold from the stored settings. An
  // acquisition with a negative IdAcq is not reloaded.
  LoadedThresholdSetting(CurrentAcqui->Plate.Model) = threshold;
  // The reload chooses the threshold again from the stored ones; its result is not used.
  if (CurrentAcqui->IdAcq >= 0) LoadCurrentAcqui(CurrentAcqui->IdAcq);
  return kDone;
}

int32_t SetDrawPercent(int32_t value) {
  if (!CurrentAcqui) return kDone;
  const float percent = static_cast<float>(value);
  // A value out of range goes back to 100 instead of to the nearest limit: 600 gives 100, not 500.
  CurrentAcqui->DrawPercent =
      (percent < kDrawPercentMin || percent > kDrawPercentMax) ? 100.0f : percent;
  return kDone;
}

int32_t SetDrawShift(int32_t value) {
  if (!CurrentAcqui) return kDone;
  // X travels in the high 16 bits and Y in the low 16: 655380 (0x000A0014) gives X 10 and Y 20.
  // The unsigned cast keeps the right shift from spreading a sign bit, so both halves lie between
  // 0 and 65535.
  const auto bits = static_cast<uint32_t>(value);
  CurrentAcqui->DrawShiftX = static_cast<int32_t>(bits >> 16);
  CurrentAcqui->DrawShiftY = static_cast<int32_t>(bits & 0xFFFF);
  return kDone;
}

// First (45) or second (46) version number of the connected native plate; -1 otherwise.
int32_t PlateVersion(bool first) {
  if (!ConnectedPlate.IsOpen || !ReadsOverUsb(ConnectedPlate.Model)) return -1;
  int32_t major = 0;
  int32_t minor = 0;
  // The plate is asked again at each call. A part that is not positive is answered as -1, so
  // version 2.0 gives 2 for key 45 and -1 for key 46.
  if (ConnectedPlate.ReadVersion(major, minor) != 1) return -1;
  if (first) return major > 0 ? major : -1;
  return minor >= 1 ? minor : -1;
}

}  // namespace
}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDSetConfiguration(uint16_t key, int32_t value) {
  return RunExport(kUnknownKey, [&]() -> int32_t {
    switch (key) {
      case 38:
        // The language is chosen first, so the unit table and the form are redone with the new one
        // already in force.
        SelectDictionaryLanguage(value);
        RebuildUnitTable();
        RetranslateParamDynForm();
        return kDone;
      case 40:
        return SetThreshold(value);
      case 41:
        return SetDrawPercent(value);
      case 42:
        return SetDrawShift(value);
      default:
        if (key <= kLastDisplayKey) return VDConfig(key, value);
        return kUnknownKey;
    }
  });
}

// The readable keys are not the writable ones: 39, 45 and 46 can only be read, while 38, 41, 42
// and the display keys can only be set.
VD_EXPORT int32_t VDGetConfiguration(uint16_t key) {
  return RunExport(kUnknownKey, [&]() -> int32_t {
    switch (key) {
      case 39:
        return kScreenResolutionAnswer;
      case 40:
        return SensorThreshold;
      case 45:
        return PlateVersion(true);
      case 46:
        return PlateVersion(false);
      default:
        return kUnknownKey;
    }
  });
}

// The first argument is ignored; this is key 40 under another name, including its reload of the
// current acquisition.
VD_EXPORT int32_t VDSetFilter(int32_t, uint8_t threshold) { return VDSetConfiguration(40, threshold); }

VD_EXPORT int32_t VDGetPlateAcq() {
  return RunExport(0, [] { return int32_t{CodeOf(ConnectedPlate.Model)}; });
}

// Describes the plate the loaded acquisition was made with, which may differ from the connected
// one; 0 when nothing is loaded.
VD_EXPORT int32_t VDGetPlateMeasure() {
  return RunExport(0, [] { return CurrentAcqui ? int32_t{CodeOf(CurrentAcqui->Plate.Model)} : 0; });
}
