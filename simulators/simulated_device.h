// What the simulated native plate and walkway share behind PlateTransport: their
// presence, pipes and memory, the switches that make any step fail, and the log of
// the requests they received.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "platform/plate_transport.h"

namespace simulators {

using vardbox::PlatePipe;
using vardbox::UsbRequest;

// One request as the device received it, accepted or rejected.
struct LoggedRequest {
  PlatePipe pipe = PlatePipe::kData;
  uint32_t code = 0;
  uint32_t value = 0;
  uint32_t index = 0;
  bool withReply = false;       // sent as a request with reply
  std::size_t replyLength = 0;  // bytes asked for
};

class SimulatedDevice : public vardbox::PlateTransport {
 public:
  static constexpr std::size_t kMemorySize = 64;
  using Version = std::array<uint8_t, 8>;

  int CountDevices() override;
  bool OpenPipe(PlatePipe pipe, int member) override;
  void ClosePipe(PlatePipe pipe) override;
  bool IsPipeOpen(PlatePipe pipe) const override;
  bool RequestIn(PlatePipe pipe, const vardbox::RequestBlock& block,
                 std::span<uint8_t> reply) override;
  bool RequestOut(PlatePipe pipe, const vardbox::RequestBlock& block) override;
  int Read(PlatePipe pipe, std::span<uint8_t> buffer, int timeoutMs) override;
  // A simulated device answers at once: it needs no settle time and its first read
  // never fails. Made to start like a real plate, it takes each settle wait on the
  // program's clock and asks for the warm-up, so that a real plate's start-up can be
  // checked against it. Either way it notes the waits it was asked for.
  void Settle(uint32_t ms) override;
  bool NeedsWarmUp() const override;
  void StartLikeARealPlate(bool real = true);
  std::vector<uint32_t> Settles() const;

  // Switches: how many devices are present (1 by default), a pipe that will not
  // open, requests the device rejects, reads that fail.
  void SetDeviceCount(int count);
  void FailOpen(PlatePipe pipe, bool fail = true);
  void FailRequest(uint32_t code);
  void FailRequestIf(std::function<bool(const UsbRequest&)> rejects);
  void FailReads(PlatePipe pipe, bool fail = true);
  void ClearFailures();

  // What it received.
  std::vector<LoggedRequest> Requests() const;
  std::vector<uint32_t> RequestCodes() const;
  void ClearLog();
  // The member index of the last pipe opened; -1 before.
  int OpenedMember() const;

  // The plate's memory; a request reads `count` bytes from `address` on.
  void SetMemory(uint32_t address, std::span<const uint8_t> bytes);
  std::vector<uint8_t> Memory(uint32_t address, std::size_t count) const;

 protected:
  explicit SimulatedDevice(const Version& version);

  // Called with the device's lock held. A false answer is a rejected request.
  virtual bool AnswerIn(PlatePipe pipe, const UsbRequest& request, std::span<uint8_t> reply);
  virtual bool AnswerOut(PlatePipe pipe, const UsbRequest& request) = 0;
  // The bytes waiting on a pipe, at most buffer.size(); 0 when none.
  virtual int ReadPending(PlatePipe pipe, std::span<uint8_t> buffer) = 0;

  // Held by every public call, so the device may be driven from one thread and
  // watched from another.
  mutable std::mutex mutex_;
  std::array<uint8_t, kMemorySize> memory_{};

 private:
  bool Rejects(const UsbRequest& request) const;

  Version version_;
  int deviceCount_ = 1;
  int openedMember_ = -1;
  std::array<bool, 2> open_{};
  std::array<bool, 2> failOpen_{};
  std::array<bool, 2> failReads_{};
  std::vector<std::function<bool(const UsbRequest&)>> rejects_;
  std::vector<LoggedRequest> log_;
  bool startsLikeARealPlate_ = false;
  std::vector<uint32_t> settles_;
};

}  // namespace simulators
