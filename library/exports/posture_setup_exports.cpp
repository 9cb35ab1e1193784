// The posture plate's set-up calls: opening it, the empty-plate offsets, the
// calibration read from its memory and the pro switch.
#include <sched.h>

#include <algorithm>

#include "exports/run_export.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "plates/posture/posture_plate.h"
#include "plates/posture/posture_plate_start.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "vardbox.h"

namespace vardbox {

namespace {

constexpr int32_t kNoSettingsFile = -8;
constexpr int32_t kFailed = -1;

// Opens the plate when it is still wanted after one yield; afresh unless the port
// handed over by the host is reused.
int32_t OpenWhenWanted(bool reopen) {
  sched_yield();
  if (!PosturePlate.Enabled) return 0;
  if (!reopen) PosturePlate.Close();
  return PosturePlate.Init(reopen);
}

}  // namespace

int32_t OpenPosturePlate(uint8_t port, int32_t speed) {
  PosturePlate.Enabled = true;
  PosturePlate.PortNumber = port;
  PosturePlate.BaudRate = speed;
  return OpenWhenWanted(false);
}

void ConfigurePostureLink(bool realTime) {
  PosturePlate.SetupPort(realTime ? kPortModeImmediate : kPortModeWaiting);
}

}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDInitPlate(uint8_t reopen) {
  return RunExport(kFailed, [&]() -> int32_t {
    if (!platform::findFileNoCase(HostFolder, kSettingsFileName)) return kNoSettingsFile;
    const platform::IniFile ini(SettingsFilePath());
    const int32_t port = ini.readInteger(kPostureSection, "PortComm", 0);
    PosturePlate.Enabled = true;
    PosturePlate.PortNumber = port;
    if (reopen) {
      // The port that the host's scan left open is taken over only when it is a
      // terminal on this very port; otherwise the plate opens the port by name.
      const int handle = ini.readInteger(kPostureSection, "hComm", 0);
      if (!PosturePlate.Adopt(handle)) PosturePlate.Close();
      LectureCoeff = false;
      PosturePlate.ProPlate = false;
    }
    const int32_t result = OpenWhenWanted(reopen != 0);
    if (result <= 0) return result;
    PosturePlate.SetupPort(kPortModeImmediate);
    return 1;
  });
}

VD_EXPORT int32_t VDTestPFVide() {
  return RunExport(kFailed, [&]() -> int32_t {
    return PosturePlate.MeasureOffsets();
  });
}

VD_EXPORT int32_t VDReadCoefCalibration(float* coefficients) {
  return RunExport(kFailed, [&]() -> int32_t {
    if (PostureMode) PosturePlate.SetupPort(kPortModeWaiting);
    const int32_t result = PosturePlate.ReadCoefficients();
    if (PostureMode) ConfigurePostureLink(VisuRealTime);
    if (coefficients) {
      std::copy(PosturePlate.Coefficients.begin(), PosturePlate.Coefficients.end(), coefficients);
    }
    if (result == 1) PosturePlate.SaveCoefficients();
    return result;
  });
}

VD_EXPORT void VDSetProPlate(bool value) {
  PosturePlate.ProPlate = value;
}
