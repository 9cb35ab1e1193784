// The library's one posture plate, its reading threads, and what the plate holds
// when the library is loaded.
#include "settings/acquisition_progress.h"
#include "plates/coupling_thread.h"
#include "settings/library_settings.h"
#include "plates/posture/posture_plate.h"
#include "plates/posture_thread.h"
#include "platform/files.h"
#include "platform/ini.h"

namespace vardbox {

namespace {
constexpr int32_t kLoadReplyTimeout = 300;  // ms, until the port is set up by kind
}  // namespace

TPlatePosturo PosturePlate;
bool LectureCoeff = true;
// Defined after the plate, so that a thread still alive at exit goes before the plate.
std::unique_ptr<TAcqPosturo> PostureThread;
std::unique_ptr<TAcqCouplage> CouplingThread;
TAcqProgress AcqProgress;

TPlatePosturo::TPlatePosturo() = default;

TPlatePosturo::~TPlatePosturo() {
  Close();
}

void ResetPosturePlate(const std::filesystem::path& hostFolder) {
  TPlatePosturo& p = PosturePlate;
  p.Close();
  p.FreeStream();
  for (auto& channel : p.RawChannels) channel.clear();
  p.TypePlate = kPostureKindUsb;
  p.BaudRate = 0;
  p.Status = 0;
  p.ReplyTimeout = kLoadReplyTimeout;
  p.FrameLength = kPostureFrameLength;
  p.ChunkSize = 2 * kPostureFrameLength;
  p.ProPlate = true;
  p.Enabled = false;
  p.Offsets = {};
  p.Coefficients = {};
  p.Frequency = 0;
  p.DurationMs = 0;
  p.FramesReceived = 0;
  p.Reading = false;

  const platform::IniFile ini(platform::resolveNoCase(hostFolder, kSettingsFileName));
  LectureCoeff = ini.readBool(kPostureSection, "Lecture Coeff", true);
  p.PortNumber = ini.readInteger(kPostureSection, "PortComm", 0);
  p.TypePlate = ini.readInteger(kPostureSection, "TypePlate", kPostureKindUsb);
}

namespace {
// Runs when the library is loaded.
const bool kPosturePlateLoaded = [] {
  try {
    ResetPosturePlate(platform::homeFolder());
  } catch (...) {
  }
  return true;
}();
}  // namespace

}  // namespace vardbox
