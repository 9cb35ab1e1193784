// VDInit and VDExit: what the library creates, opens and releases around a run.
#include "exports/library_start.h"

#include <unistd.h>

#include <string>

#include "acquisition/acquisition.h"
#include "acquisition/walkway_acquisition.h"
#include "exports/library_load.h"
#include "exports/read_settings.h"
#include "exports/run_export.h"
#include "forms/message_box_window.h"
#include "forms/param_dyn_form.h"
#include "forms/param_pos_form.h"
#include "forms/progress_window.h"
#include "forms/tool_mes_window.h"
#include "plates/posture/posture_plate_start.h"
#include "platform/files.h"
#include "platform/ini_save.h"
#include "recording/reading_threads.h"
#include "settings/data_module.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/processor_probe.h"
#include "settings/unit_table.h"
#include "vardbox.h"

namespace vardbox {

namespace {

constexpr int32_t kDone = 1;
constexpr int32_t kPostureStepOff = 2;  // the posture plate's second status
constexpr int32_t kOtherProcess = -1;
constexpr int32_t kAlreadyStarted = -2;
constexpr int32_t kStartFailed = -3;
constexpr int32_t kPosturePlateFailed = -6;
constexpr int32_t kNotIdle = -1;

constexpr int32_t kPosturePlateSpeed = 19200;  // baud
constexpr float kStartLineHeight = 0.5f;       // axis line height of the drawings

void StoreFlags(int32_t flags) {
  StartFlags = flags;
  HasParamDyn = (flags & kFlagParamDyn) != 0;
  HasParamPos = (flags & kFlagParamPos) != 0;
  PostureMode = (flags & kFlagPostureMode) != 0;
  PosturePlatePresent = (flags & kFlagPosturePlate) != 0;
  // Posture mode reads the posture plate alone: one pair per frame, eight channels.
  PostureSampleOffset = PostureMode ? 0 : 6;
  PairsPerFrame = PostureMode ? 1 : 4;
  ChannelSlots = PostureMode ? 8 : 4;
}

// The posture plate's open result folded into the start result.
int32_t WithPosturePlate(int32_t result) {
  const int32_t open = OpenPosturePlate(PortComm, kPosturePlateSpeed);
  if (open == 1) {
    if (!PostureMode) return result;
    ConfigurePostureLink(VisuRealTime);
    return kDone;
  }
  return open == kPostureStepOff ? kPostureStepOff : kPosturePlateFailed;
}

// The library's own windows; a host without a widget application gets none.
void CreateLibraryForms() {
  CreateMsgBoxForm();
  if (!PostureMode) CreateToolMesForm();
  CreateProgressForm();
}

int32_t Start(VDWindow hostWnd, const std::string& alias, int32_t flags) {
  RunProcessorProbe();
  DataModule = std::make_unique<TfmMain>();
  DataModule->OpenDatabase(alias);
  DataModule->OpenMainTables();

  // A save of the settings that a crash interrupted leaves its temporary file behind.
  platform::removeStaleIniTemporaries(SettingsFilePath());
  int32_t result = ReadSettings();
  RebuildUnitTable();
  StoreFlags(flags);
  CurrentAcqui->LineHeight = kStartLineHeight;
  if (HasParamDyn) CreateParamDynForm();
  if (HasParamPos) CreateParamPosForm();
  CreateReadingThread();
  if (PostureMode) CurrentAcqui->CreateFootPictures();

  if (alias != kAliasWithoutPosture) {
    DataModule->OpenPosturo();
    CurrentAcqui->CreateChannelStreams(ChannelSlots);
  }

  if (PosturePlatePresent || PostureMode) result = WithPosturePlate(result);
  if (!PostureMode) {
    DataModule->OpenStepStore(platform::resolveNoCase(HostFolder, kStepStoreFolder));
  }
  CreateLibraryForms();

  NotStarted = false;
  HostWnd = hostWnd;
  return result == 0 ? kDone : result;
}

}  // namespace

void ReleaseLibraryForms() {
  ReleaseToolMesForm();
  ReleaseProgressForm();
  ReleaseMsgBoxForm();
  ReleaseParamPosForm();
  ReleaseParamDynForm();
}

void ShutDown() {
  NotStarted = true;
  ReleaseLibraryForms();
  FreeReadingThread();
  if (PostureMode) CurrentAcqui->FreeFootPictures();
  CurrentWalk.reset();
  if (!DataModule) return;
  DataModule->CloseTables();
  DataModule.reset();
}

}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDInit(int32_t, VDWindow hostWnd, const char* alias, int32_t flags) {
  // A forked child shares the parent's state but not its plates and connections.
  if (getpid() != OwnerProcessId) return kOtherProcess;
  return RunExport(kStartFailed, [&]() -> int32_t {
    if (!NotStarted) return kAlreadyStarted;
    try {
      return Start(hostWnd, alias ? alias : "", flags);
    } catch (...) {
      // Whatever the step, a failed start leaves the library stopped.
      try {
        ShutDown();
      } catch (...) {
      }
      return kStartFailed;
    }
  });
}

VD_EXPORT int32_t VDExit() {
  return RunExport(kNotIdle, [&]() -> int32_t {
    if (!Idle) return kNotIdle;
    ShutDown();
    // The next start is a new session, and a clean one: its database may be another, and
    // nothing of this session's settings or state carries over.
    ResetForNextStart();
    return kDone;
  });
}
