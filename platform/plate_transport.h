// How the library talks to a native USB plate: a data pipe that carries the
// images and the requests, and the walkway's information pipe. The libusb
// transport and the simulated plates implement it; the plate logic never knows
// which one it holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/clock.h"

namespace vardbox {

enum class PlatePipe : int {
  kData = 0,  // images, and every request of the native plates
  kInfo = 1,  // the walkway's per-image information and its version request
};

// Requests the plate understands (the request code of the request block).
constexpr uint32_t kRequestVersion = 1;        // reply: 8 version bytes
constexpr uint32_t kRequestWalkwayStatus = 3;  // reply: 16-bit state, 16-bit image count
constexpr uint32_t kRequestReadMemory = 4;     // index: memory address; reply: the bytes asked
constexpr uint32_t kRequestWalkwayInfo = 5;    // reply: sizes of the pending info and data blocks
constexpr uint32_t kRequestElectrodeLevel = 128;  // value: level x 256 + module
constexpr uint32_t kRequestOffsetLevel = 129;     // value: level x 256 + module
constexpr uint32_t kRequestConfiguration = 131;   // value and index: the two configuration words
constexpr uint32_t kRequestAcquisitionControl = 132;  // value: image count; index: mode

// Every request travels as 12 bytes: code, value and index, 32-bit little-endian each.
constexpr std::size_t kRequestBlockSize = 12;
using RequestBlock = std::array<uint8_t, kRequestBlockSize>;

struct UsbRequest {
  uint32_t code = 0;
  uint32_t value = 0;
  uint32_t index = 0;
};

constexpr RequestBlock EncodeRequestBlock(const UsbRequest& request) {
  RequestBlock block{};
  const uint32_t words[3] = {request.code, request.value, request.index};
  for (std::size_t w = 0; w < 3; ++w) {
    for (std::size_t b = 0; b < 4; ++b)
      block[w * 4 + b] = static_cast<uint8_t>(words[w] >> (8 * b));
  }
  return block;
}

constexpr UsbRequest DecodeRequestBlock(const RequestBlock& block) {
  uint32_t words[3] = {};
  for (std::size_t w = 0; w < 3; ++w) {
    for (std::size_t b = 0; b < 4; ++b) words[w] |= uint32_t{block[w * 4 + b]} << (8 * b);
  }
  return UsbRequest{words[0], words[1], words[2]};
}

class PlateTransport {
 public:
  virtual ~PlateTransport() = default;

  // Devices of the plate class present now.
  virtual int CountDevices() = 0;

  // Opens `pipe` of device `member` (0 is the first device); a pipe already open
  // is closed and opened again.
  virtual bool OpenPipe(PlatePipe pipe, int member) = 0;
  virtual void ClosePipe(PlatePipe pipe) = 0;
  virtual bool IsPipeOpen(PlatePipe pipe) const = 0;

  // A request whose reply fills `reply` whole; on failure `reply` is left as it was.
  virtual bool RequestIn(PlatePipe pipe, const RequestBlock& block, std::span<uint8_t> reply) = 0;
  // A request without reply.
  virtual bool RequestOut(PlatePipe pipe, const RequestBlock& block) = 0;

  // Reads at most `buffer.size()` bytes, waiting at most `timeoutMs` (0: no limit).
  // Returns the bytes read (0 when none came in time), -1 when the pipe is not open
  // or the device failed.
  virtual int Read(PlatePipe pipe, std::span<uint8_t> buffer, int timeoutMs) = 0;

  // What the device needs while it starts. A real plate needs `ms` to settle between
  // two steps of its start-up, as its maker asks, and its first read after power-up
  // may fail, so it is warmed up with one read and set up again. A device that
  // answers at once needs neither and says so.
  virtual void Settle(uint32_t ms) { platform::sleepMs(ms); }
  virtual bool NeedsWarmUp() const { return true; }
};

}  // namespace vardbox
