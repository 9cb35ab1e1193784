#include "recording/acquisition_messages.h"

#include "settings/box_log.h"
#include "settings/library_state.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace vardbox {

namespace {

uint32_t Register(const char* name) {
  const uint32_t id = platform::registerMessage(name);
  if (id == 0) DebugTrace(std::string("RegisterWindowMessage failed: ") + name);
  return id;
}

// A message that could not be registered is not sent.
void Broadcast(uint32_t msg, int64_t wParam, int64_t lParam) {
  if (msg != 0) platform::broadcastMessage(msg, wParam, lParam);
}

}  // namespace

void RegisterAcquisitionMessages() {
  MsgStartAcquisition = Register(kMsgStartAcquisitionName);
  MsgStopAcquisition = Register(kMsgStopAcquisitionName);
  MsgImpact = Register(kMsgImpactName);
}

void BroadcastStartAcquisition(int32_t foot) {
  Broadcast(MsgStartAcquisition, foot, 0);
}

void BroadcastImpact(int32_t foot) {
  Broadcast(MsgImpact, foot, platform::tickCount());
}

void BroadcastStopAcquisition() {
  Broadcast(MsgStopAcquisition, 0, 0);
}

}  // namespace vardbox
