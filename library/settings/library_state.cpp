// The library's module state and what the library sets when it is loaded.
#include "settings/library_state.h"

#include <unistd.h>

#include "settings/data_module.h"
#include "settings/display_options.h"
#include "settings/drawing_state.h"
#include "platform/files.h"

namespace vardbox {

std::atomic<bool> NotStarted{true};
std::atomic<bool> Idle{true};
std::atomic<bool> Validated{false};
std::atomic<bool> Paused{false};
std::atomic<bool> SuspendSeen{false};

int64_t OwnerProcessId = 0;
VDWindow HostWnd = kNoWindow;
VDWindow DrawWindow = kNoWindow;

std::filesystem::path HostFolder;
std::filesystem::path DataFolder;

int32_t StartFlags = 0;
bool PostureMode = false;
bool PosturePlatePresent = false;
bool HasParamDyn = false;
bool HasParamPos = false;
uint8_t PairsPerFrame = 4;
uint8_t ChannelSlots = 4;
uint8_t PostureSampleOffset = 6;

uint32_t MsgStartAcquisition = 0;
uint32_t MsgStopAcquisition = 0;
uint32_t MsgImpact = 0;

// Defined here so that they exist before the load state below is set.
TDisplayOptions DisplayOptions;
TDrawingState Drawing;

std::unique_ptr<TfmMain> DataModule;

void ResetModuleState() {
  DataModule.reset();
  HostWnd = kNoWindow;
  DrawWindow = kNoWindow;
  DisplayOptions = TDisplayOptions{};
  Drawing = TDrawingState{};
  DataFolder.clear();
  Idle = true;
  Validated = false;
  Paused = false;
  SuspendSeen = false;
  NotStarted = true;
  OwnerProcessId = getpid();
  try {
    HostFolder = platform::homeFolder();
  } catch (...) {
    HostFolder = std::filesystem::current_path();
  }
}

namespace {
// Runs when the library is loaded.
const bool kLoadStateSet = [] {
  try {
    ResetModuleState();
  } catch (...) {
  }
  return true;
}();
}  // namespace

}  // namespace vardbox
