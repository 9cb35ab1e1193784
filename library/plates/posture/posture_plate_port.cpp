// The posture plate's serial port and the command and reply transaction.
#include <algorithm>
#include <cstring>

#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "plates/posture/posture_plate.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ini.h"

namespace vardbox {

namespace {

constexpr int32_t kBaudUsb = 57600;     // kind 2
constexpr int32_t kBaudSerial = 19200;  // kind 1
constexpr int32_t kReplyTimeoutUsb = 350;
constexpr int32_t kReplyTimeoutSerial = 200;
constexpr int kPortTimeoutMs = 1000;  // reads and writes wait at most this long
// Bytes asked per read of a reply.
constexpr std::size_t kReplyChunk = 81;
// Silence after a reply's last byte that ends one read of it (a USB serial adapter
// passes bytes on every 16 ms).
constexpr int kReplyGapMs = 50;

// Texts in a reply that say the plate did not know the command.
constexpr const char* kBadCommandText = "BADCOM";

}  // namespace

std::filesystem::path PosturePortDevice(int32_t number) {
  const std::string named =
      platform::IniFile(SettingsFilePath()).readString(kPostureSection, "PortDevice");
  if (!named.empty()) return named;
  if (number < 1) return {};
  return "/dev/ttyS" + std::to_string(number - 1);
}

bool TPlatePosturo::Open() {
  Port.close();
  const std::filesystem::path device = PosturePortDevice(PortNumber);
  const bool opened = !device.empty() && Port.open(device);
  // The host hands a port it opened over by this number (VDInitPlate).
  platform::IniFile(SettingsFilePath()).writeInteger(kPostureSection, "hComm", Port.handle());
  IsOpen = opened;
  if (opened) SetupPort(kPortModeWaiting);
  return IsOpen;
}

bool TPlatePosturo::Adopt(int handle) {
  const std::filesystem::path device = PosturePortDevice(PortNumber);
  if (device.empty() || !platform::isSameTerminal(handle, device)) return false;
  if (!Port.adopt(handle)) return false;
  IsOpen = true;
  return true;
}

void TPlatePosturo::Close() {
  IsOpen = false;
  Port.close();
}

bool TPlatePosturo::SetupPort(int32_t mode) {
  const bool usb = TypePlate == kPostureKindUsb;
  BaudRate = usb ? kBaudUsb : kBaudSerial;
  ReplyTimeout = usb ? kReplyTimeoutUsb : kReplyTimeoutSerial;
  if (!Port.setLine(BaudRate)) return false;
  platform::SerialTimeouts timeouts;
  timeouts.immediate = TypePlate == kPostureKindSerial && mode == kPortModeImmediate;
  timeouts.readTotalMs = kPortTimeoutMs;
  timeouts.writeTotalMs = kPortTimeoutMs;
  Port.setTimeouts(timeouts);
  return true;
}

void TPlatePosturo::Purge() {
  Port.purge();
}

void TPlatePosturo::SetCommand(const char* text, std::size_t length) {
  length = std::min(length, Command.size());
  Command.fill(0);
  std::memcpy(Command.data(), text, length);
  CommandLength = static_cast<int32_t>(length);
}

std::string TPlatePosturo::ReplyText() const {
  return std::string(Reply.data(), strnlen(Reply.data(), Reply.size()));
}

int32_t TPlatePosturo::Transact() {
  if (!IsOpen) {
    Status = kPosturePortClosed;
    return Status;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    Status = kPostureOk;
    Purge();
    Port.write({reinterpret_cast<const uint8_t*>(Command.data()),
                static_cast<std::size_t>(CommandLength)});
    Received = 0;
    Reply.fill(0);
    // The wait runs from the last bytes received, so a reply that keeps coming is waited for.
    uint32_t last = platform::tickCount();
    while (Received < Expected) {
      const int32_t quiet = static_cast<int32_t>(platform::tickCount() - last);
      if (quiet >= ReplyTimeout) break;
      uint8_t chunk[kReplyChunk];
      const int n = Port.readReply(chunk, ReplyTimeout - quiet, kReplyGapMs);
      // Nothing within the time left, or the line is gone: the reply is over.
      if (n <= 0) break;
      if (Received + n >= static_cast<int32_t>(Reply.size())) {
        Status = kPostureReplyTooLong;
      } else {
        std::memcpy(Reply.data() + Received, chunk, static_cast<std::size_t>(n));
        Received += n;
      }
      last = platform::tickCount();
    }
    if (ReplyText().find(kBadCommandText) != std::string::npos) {
      Status = kPostureBadCommand;
    } else if (Received == 0) {
      Status = kPostureNoReply;
    }
    if (Status == kPostureOk) break;
  }
  return Status;
}

}  // namespace vardbox
