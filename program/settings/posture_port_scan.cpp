/*
 * Tells whether a serial device is a posture plate by sending it a short status query and counting
 * the bytes that come back; their content is not examined. PostureBaud gives the line speed to
 * pass in, and PosturePortNumber gives the number that stands for the device. The functions share
 * no state, and a port is opened and closed within one call.
 */
#include "settings/posture_port_scan.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/serial_port.h"

namespace vard99 {

namespace {

constexpr int kOlderPlateKind = 1;
constexpr int kOlderPlateBaud = 19200;
constexpr int kPlateBaud = 57600;
// A plate's status reply: its version, serial number and supply value.
constexpr int kStatusReplyLength = 35;
constexpr int kFirstByteMs = 350;  // the plate's reply time at most
constexpr int kReplyGapMs = 50;    // silence that ends a reply
constexpr const char* kStatusQuery = "ST\r";
constexpr const char* kNumberedPort = "ttyS";

}  // namespace

int PostureBaud(int plateKind) {
  return plateKind == kOlderPlateKind ? kOlderPlateBaud : kPlateBaud;
}

int PosturePortNumber(const std::filesystem::path& device, int placeInList) {
  const std::string name = device.filename().string();
  const std::string prefix = kNumberedPort;
  if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
    const std::string digits = name.substr(prefix.size());
    // At most three digits are accepted, so stoi cannot overflow: "ttyS0" gives 1, while
    // "ttyS1000" or "ttyS1a" falls back to the place in the list.
    if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 4)
      return std::stoi(digits) + 1;
  }
  return placeInList;
}

bool AnswersAsPosturePlate(const std::filesystem::path& device, int baud) {
  platform::SerialPort port;
  if (!port.open(device)) return false;
  bool plate = false;
  if (port.setLine(baud)) {
    port.purge();
    const std::string query = kStatusQuery;
    const auto* bytes = reinterpret_cast<const uint8_t*>(query.data());
    if (port.write({bytes, query.size()}) == static_cast<int>(query.size())) {
      std::array<uint8_t, 81> reply{};
      int received = 0;
      // A reply may come in pieces, each stored after the last: 20 bytes, then 15, make the 35
      // needed. A read that brings nothing ends the wait.
      while (received < kStatusReplyLength) {
        const int n =
            port.readReply(std::span<uint8_t>(reply).subspan(received), kFirstByteMs, kReplyGapMs);
        if (n <= 0) break;
        received += n;
      }
      plate = received >= kStatusReplyLength;
    }
  }
  port.close();
  return plate;
}

}  // namespace vard99
