/*
 * Stands in for a plate on the far side of the transport, answering requests from its own state. A
 * request is decoded, logged, checked against the open pipes and the reject rules, and only then
 * handed to AnswerIn or AnswerOut; Read goes to ReadPending in the same way. Those hooks run with
 * the mutex held, and it is not recursive, so neither they nor a reject rule may call the public
 * methods.
 */
#include "simulators/simulated_device.h"

#include <algorithm>

#include "platform/clock.h"

namespace simulators {

namespace {
// The enum value is used directly as an index, so it must be 0 or 1: the per-pipe arrays have two
// entries.
std::size_t PipeIndex(PlatePipe pipe) {
  return static_cast<std::size_t>(pipe);
}
}  // namespace

SimulatedDevice::SimulatedDevice(const Version& version) : version_(version) {}

int SimulatedDevice::CountDevices() {
  std::lock_guard lock(mutex_);
  return deviceCount_;
}

bool SimulatedDevice::OpenPipe(PlatePipe pipe, int member) {
  std::lock_guard lock(mutex_);
  const std::size_t i = PipeIndex(pipe);
  // With the default count of 1 only member 0 opens. A failed attempt also closes a pipe that was
  // open, while openedMember_ keeps the last member that succeeded.
  open_[i] = !failOpen_[i] && member >= 0 && member < deviceCount_;
  if (open_[i]) openedMember_ = member;
  return open_[i];
}

void SimulatedDevice::ClosePipe(PlatePipe pipe) {
  std::lock_guard lock(mutex_);
  open_[PipeIndex(pipe)] = false;
}

bool SimulatedDevice::IsPipeOpen(PlatePipe pipe) const {
  std::lock_guard lock(mutex_);
  return open_[PipeIndex(pipe)];
}

bool SimulatedDevice::Rejects(const UsbRequest& request) const {
  return std::any_of(rejects_.begin(), rejects_.end(),
                     [&](const auto& rejects) { return rejects(request); });
}

bool SimulatedDevice::RequestIn(PlatePipe pipe, const vardbox::RequestBlock& block,
                                std::span<uint8_t> reply) {
  std::lock_guard lock(mutex_);
  const UsbRequest request = vardbox::DecodeRequestBlock(block);
  // Logged before the checks, so that a request on a closed pipe shows up too.
  log_.push_back({pipe, request.code, request.value, request.index, true, reply.size()});
  if (!open_[PipeIndex(pipe)] || Rejects(request)) return false;
  // The answer is built aside so that a rejected request leaves the caller's buffer alone.
  std::vector<uint8_t> answer(reply.size());
  if (!AnswerIn(pipe, request, answer)) return false;
  std::copy(answer.begin(), answer.end(), reply.begin());
  return true;
}

bool SimulatedDevice::RequestOut(PlatePipe pipe, const vardbox::RequestBlock& block) {
  std::lock_guard lock(mutex_);
  const UsbRequest request = vardbox::DecodeRequestBlock(block);
  log_.push_back({pipe, request.code, request.value, request.index, false, 0});
  if (!open_[PipeIndex(pipe)] || Rejects(request)) return false;
  return AnswerOut(pipe, request);
}

int SimulatedDevice::Read(PlatePipe pipe, std::span<uint8_t> buffer, int /*timeoutMs*/) {
  std::lock_guard lock(mutex_);
  const std::size_t i = PipeIndex(pipe);
  // -1 tells a closed or failing pipe from an open one with nothing waiting, which gives 0.
  if (!open_[i] || failReads_[i]) return -1;
  // Nothing arrives while a simulated reader waits, so an empty pipe answers at once.
  return ReadPending(pipe, buffer);
}

void SimulatedDevice::Settle(uint32_t ms) {
  bool wait = false;
  {
    std::lock_guard lock(mutex_);
    settles_.push_back(ms);
    // Copied under the lock, because the wait below is decided after its release.
    wait = startsLikeARealPlate_;
  }
  // Outside the lock, so that a watching thread is not held up by the wait.
  if (wait) platform::sleepMs(ms);
}

bool SimulatedDevice::NeedsWarmUp() const {
  std::lock_guard lock(mutex_);
  return startsLikeARealPlate_;
}

void SimulatedDevice::StartLikeARealPlate(bool real) {
  std::lock_guard lock(mutex_);
  startsLikeARealPlate_ = real;
}

std::vector<uint32_t> SimulatedDevice::Settles() const {
  std::lock_guard lock(mutex_);
  return settles_;
}

// An override must pass on the codes it does not handle itself, or the version and memory requests
// stop being answered.
bool SimulatedDevice::AnswerIn(PlatePipe /*pipe*/, const UsbRequest& request,
                               std::span<uint8_t> reply) {
  switch (request.code) {
    case vardbox::kRequestVersion:
      if (reply.size() != version_.size()) return false;
      std::copy(version_.begin(), version_.end(), reply.begin());
      return true;
    case vardbox::kRequestReadMemory:
      // The index is checked first because the subtraction is unsigned and would wrap for an index
      // past the end. With 64 bytes of memory, 4 bytes from 60 are served and 5 are rejected, not
      // shortened.
      if (request.index > memory_.size() || reply.size() > memory_.size() - request.index) {
        return false;
      }
      std::copy_n(memory_.begin() + request.index, reply.size(), reply.begin());
      return true;
    default:
      return false;
  }
}

void SimulatedDevice::SetDeviceCount(int count) {
  std::lock_guard lock(mutex_);
  // Looked at only when a pipe is opened; pipes already open stay open.
  deviceCount_ = count;
}

void SimulatedDevice::FailOpen(PlatePipe pipe, bool fail) {
  std::lock_guard lock(mutex_);
  failOpen_[PipeIndex(pipe)] = fail;
}

void SimulatedDevice::FailRequest(uint32_t code) {
  // Takes no lock here, since FailRequestIf locks the same mutex.
  FailRequestIf([code](const UsbRequest& request) { return request.code == code; });
}

void SimulatedDevice::FailRequestIf(std::function<bool(const UsbRequest&)> rejects) {
  std::lock_guard lock(mutex_);
  // Rules add up: one match is enough to reject a request, and they stay until ClearFailures.
  rejects_.push_back(std::move(rejects));
}

void SimulatedDevice::FailReads(PlatePipe pipe, bool fail) {
  std::lock_guard lock(mutex_);
  // Checked at each read, so it also affects a pipe that is already open, unlike FailOpen.
  failReads_[PipeIndex(pipe)] = fail;
}

// The device count, the open pipes and the real-plate start are left as they are.
void SimulatedDevice::ClearFailures() {
  std::lock_guard lock(mutex_);
  failOpen_ = {};
  failReads_ = {};
  rejects_.clear();
}

std::vector<LoggedRequest> SimulatedDevice::Requests() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<uint32_t> SimulatedDevice::RequestCodes() const {
  std::lock_guard lock(mutex_);
  std::vector<uint32_t> codes;
  for (const LoggedRequest& request : log_) codes.push_back(request.code);
  return codes;
}

void SimulatedDevice::ClearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
  // The noted waits go with the requests; openedMember_ stays.
  settles_.clear();
}

int SimulatedDevice::OpenedMember() const {
  std::lock_guard lock(mutex_);
  return openedMember_;
}

void SimulatedDevice::SetMemory(uint32_t address, std::span<const uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  // Bytes past the end are dropped: 4 bytes at address 62 store only the first two.
  for (std::size_t i = 0; i < bytes.size() && address + i < memory_.size(); ++i) {
    memory_[address + i] = bytes[i];
  }
}

std::vector<uint8_t> SimulatedDevice::Memory(uint32_t address, std::size_t count) const {
  std::lock_guard lock(mutex_);
  std::vector<uint8_t> bytes;
  // The result may be shorter than count, and is empty from address 64 on, where a memory request
  // for any bytes would be rejected.
  for (std::size_t i = 0; i < count && address + i < memory_.size(); ++i) {
    bytes.push_back(memory_[address + i]);
  }
  return bytes;
}

}  // namespace simulators
