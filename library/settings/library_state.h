// The library's module state: one copy per process, set at load and by VDInit,
// read by every export. Flags that the reading threads share are atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "vardbox.h"

namespace vardbox {

class TfmMain;
class TAcqui;

// HostWnd and DrawWindow before a window is given.
inline const VDWindow kNoWindow = reinterpret_cast<VDWindow>(intptr_t{-1});

// VDInit flag bits; the others have no effect.
constexpr int32_t kFlagParamDyn = 1 << 0;       // create the dynamic parameter dialog
constexpr int32_t kFlagParamPos = 1 << 1;       // create the posture parameter dialog
constexpr int32_t kFlagPostureMode = 1 << 2;    // serve the posture plate alone
constexpr int32_t kFlagPosturePlate = 1 << 10;  // open the posture plate beside the pressure plate

// The alias on which the posture records are neither opened nor checked.
inline constexpr const char* kAliasWithoutPosture = "REZERUZO";

extern std::atomic<bool> NotStarted;   // VDInit refuses while false
extern std::atomic<bool> Idle;         // VDExit refuses while false (an acquisition runs)
extern std::atomic<bool> Validated;    // ends a live preview or a wait and keeps the recording
extern std::atomic<bool> Paused;       // recording loops only pump messages while set
extern std::atomic<bool> SuspendSeen;  // a system suspend was announced since the plate opened

extern int64_t OwnerProcessId;  // the process that loaded the library
extern VDWindow HostWnd;        // receives the library's command messages
extern VDWindow DrawWindow;     // target of the drawing exports

extern std::filesystem::path HostFolder;  // Vardbox.ini, logs and the step store live here
extern std::filesystem::path DataFolder;  // set by VDCheckDBVersion; empty before

extern int32_t StartFlags;  // the flags of the last VDInit
extern bool PostureMode;
extern bool PosturePlatePresent;
extern bool HasParamDyn;
extern bool HasParamPos;
extern uint8_t PairsPerFrame;        // coordinate pairs in one posture sample frame
extern uint8_t ChannelSlots;         // posture channel slots of CurrentAcqui
extern uint8_t PostureSampleOffset;  // first single of the pair the posture results use

// The registered acquisition messages (0 until registered).
extern uint32_t MsgStartAcquisition;
extern uint32_t MsgStopAcquisition;
extern uint32_t MsgImpact;

// The data module: created by VDInit, released by VDExit.
extern std::unique_ptr<TfmMain> DataModule;
// The acquisition that the load, draw, result and edit exports work on: created when
// the library is loaded, freed when it is unloaded.
extern std::unique_ptr<TAcqui> CurrentAcqui;

// Sets the module state above, the display options and the drawing state to what the
// library sets when it is loaded (CurrentAcqui and the palette are set by their own
// rooms: InitializeLoadState sets them all).
void ResetModuleState();

}  // namespace vardbox
