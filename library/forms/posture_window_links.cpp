/*
 * Connects the posture windows to the rest of the library: the connected plate, the shared
 * settings, the database and the host window. The functions keep no state of their own and work on
 * the library's globals. A successful StartLiveReading is to be matched by StopLiveReading.
 */
#include "forms/posture_window_links.h"

#include <QObject>

#include "acquisition/acquisition.h"
#include "plates/connected_plate.h"
#include "plates/plate_family.h"
#include "settings/data_module.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace vardbox {

namespace {

// Host messages: a library window closed; print the prepared report (wParam 8).
constexpr uint32_t kMsgWindowClosed = 32541;
constexpr uint32_t kMsgRedraw = 32530;
constexpr uint32_t kMsgPrint = 32529;
constexpr int64_t kPrintReport = 8;
// The multiplexer settles this long after it starts measuring.
constexpr uint32_t kContinuousSettleMs = 1000;

QObject* HostWindow() {
  // Both a null handle and kNoWindow mean there is no host window.
  if (HostWnd == nullptr || HostWnd == kNoWindow) return nullptr;
  return static_cast<QObject*>(HostWnd);
}

}  // namespace

TPlate& LivePlate() {
  return ConnectedPlate;
}

bool StartLiveReading() {
  // A plate without continuous scanning has nothing to start, which counts as success.
  // StopLiveReading makes the same test.
  if (!CanScanContinuously(ConnectedPlate.Model)) return true;
  if (ConnectedPlate.StartContinuous() != 1) return false;
  // Blocks the calling thread for the whole second.
  platform::sleepMs(kContinuousSettleMs);
  return true;
}

void StopLiveReading() {
  if (CanScanContinuously(ConnectedPlate.Model)) ConnectedPlate.StopContinuous();
}

uint8_t StaticScans() {
  return StaticNbScan;
}

void SetStaticScans(uint8_t scans) {
  StaticNbScan = scans;
}

TThresholdKeeper::TThresholdKeeper() : saved_(SensorThreshold) {}

// Puts back the threshold found at construction, however the scope is left, so a window can change
// SensorThreshold freely while the keeper lives.
TThresholdKeeper::~TThresholdKeeper() {
  SensorThreshold = saved_;
}

int32_t LoadOwnAcquisition(TAcqui& acqui, int32_t id) {
  // Without a data module there is no database to read; callers take a negative result as failure.
  if (!DataModule) return -1;
  // A timed sequence has no posture part: the timing stays with this call.
  TThreadTiming timing;
  return acqui.LoadFromDB(id, DataModule->Database, DataModule->TAcq, DataModule->TPla, DataModule->TPosturo, timing);
}

std::filesystem::path HomeSoundFile(const std::string& name) {
  // An empty path means the host folder has no such file.
  return platform::findFileNoCase(HostFolder, name).value_or(std::filesystem::path());
}

void PostWindowClosedToHost() {
  platform::postMessage(HostWindow(), kMsgWindowClosed, 0, 0);
}

void PostRedrawToHost() {
  platform::postMessage(HostWindow(), kMsgRedraw, 0, 0);
}

void AskHostToPrint() {
  // Without a host window nothing is sent, and the caller is not told.
  if (QObject* host = HostWindow()) platform::sendMessage(host, kMsgPrint, kPrintReport, 0);
}

}  // namespace vardbox
