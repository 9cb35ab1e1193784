/*
 * Registers the three acquisition messages by name and stores their numbers in the shared library
 * state. After a failed registration the number there is 0, so senders must treat 0 as no message.
 */
#include "core/acquisition_messages.h"

#include "core/box_log.h"
#include "core/library_state.h"
#include "platform/messages.h"

namespace vardbox {

namespace {
uint32_t Register(const char* name) {
  const uint32_t id = platform::registerMessage(name);
  if (id == 0) DebugTrace(std::string("RegisterWindowMessage failed: ") + name);
  return id;
}
}  // namespace

void RegisterAcquisitionMessages() {
  MsgStartAcquisition = Register(kMsgStartAcquisitionName);
  MsgStopAcquisition = Register(kMsgStopAcquisitionName);
  MsgImpact = Register(kMsgImpactName);
}

}  // namespace vardbox
