#include "posture/acq_cg_dora.h"

#include <algorithm>
#include <chrono>

#include "platform/clock.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr int32_t kPeriodRefused = -2;
constexpr int32_t kShortestPeriodMs = 10;  // refused itself, as the longest
constexpr int32_t kLongestPeriodMs = 500;

}  // namespace

BalanceLibraryCalls LibraryBalanceCalls() {
  return {VDStartAcqContinue, VDReadDoraCG, VDStopAcqContinue};
}

TAcqCgDora::TAcqCgDora(BalanceLibraryCalls calls) : calls_(std::move(calls)) {
  thread_ = std::thread([this] { Execute(); });
  created_ = true;
}

TAcqCgDora::~TAcqCgDora() {
  Finish();
}

int32_t TAcqCgDora::Start() {
  calls_.startScan();
  {
    std::lock_guard lock(mutex_);
    // What was read before this loop is not the new loop's.
    unread_.clear();
    running_ = true;
  }
  wake_.notify_all();
  return 1;
}

int32_t TAcqCgDora::Stop() {
  {
    std::unique_lock lock(mutex_);
    running_ = false;
    wake_.notify_all();
    // The library must not be reading while continuous scanning stops.
    wake_.wait(lock, [this] { return !inRead_; });
  }
  calls_.stopScan();
  return 1;
}

int32_t TAcqCgDora::SetPeriod(int32_t ms) {
  if (ms <= kShortestPeriodMs || ms >= kLongestPeriodMs) return kPeriodRefused;
  {
    std::lock_guard lock(mutex_);
    period_ = ms;
  }
  wake_.notify_all();
  return 0;
}

int32_t TAcqCgDora::Period() const {
  std::lock_guard lock(mutex_);
  return period_;
}

bool TAcqCgDora::Reading() const {
  std::lock_guard lock(mutex_);
  return running_;
}

void TAcqCgDora::Finish() {
  if (!created_ || !thread_.joinable()) return;
  if (Reading()) Stop();
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

BalanceSnapshot TAcqCgDora::Snapshot() const {
  std::lock_guard lock(mutex_);
  return snapshot_;
}

BalanceTake TAcqCgDora::Take() {
  std::lock_guard lock(mutex_);
  BalanceTake take{snapshot_, {unread_.begin(), unread_.end()}};
  unread_.clear();
  return take;
}

bool TAcqCgDora::WaitPeriod(std::unique_lock<std::mutex>& lock, uint32_t start) {
  for (;;) {
    if (!running_ || finishing_) return false;
    const uint32_t elapsed = platform::tickCount() - start;
    if (elapsed >= uint32_t(period_)) return true;
    // A stop or a new period wakes the wait at once; otherwise the tick count is looked
    // at again when the rest of the period should have passed.
    wake_.wait_for(lock, std::chrono::milliseconds(uint32_t(period_) - elapsed));
  }
}

void TAcqCgDora::Execute() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return running_ || finishing_; });
    if (finishing_) return;
    if (!WaitPeriod(lock, platform::tickCount())) continue;
    // A read that fails leaves the values as they were.
    float x = snapshot_.x, y = snapshot_.y, left = snapshot_.left, right = snapshot_.right;
    inRead_ = true;
    lock.unlock();
    const int32_t result = calls_.read(&x, &y, &left, &right);
    lock.lock();
    inRead_ = false;
    snapshot_.lastResult = result;
    if (result == 1) {
      snapshot_.x = x;
      snapshot_.y = y;
      snapshot_.left = left;
      snapshot_.right = right;
      ++snapshot_.reading;
      if (unread_.size() == kKeptReadings) unread_.pop_front();
      unread_.push_back({left, right});
    }
    wake_.notify_all();
  }
}

}  // namespace vard99
