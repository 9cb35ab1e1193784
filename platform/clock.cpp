#include "platform/clock.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace platform {
namespace {

struct Hooks {
  std::function<uint32_t()> now;
  std::function<void(uint32_t)> sleep;
};

std::mutex hooksMutex;
std::shared_ptr<const Hooks> installedHooks;  // guarded by hooksMutex; null: the real clock
std::atomic<bool> hooksInstalled{false};      // lets the real clock skip the lock

// A copy, so that a swap in another thread never pulls a function from under a caller.
std::shared_ptr<const Hooks> currentHooks() {
  if (!hooksInstalled.load(std::memory_order_acquire)) return nullptr;
  std::lock_guard lock(hooksMutex);
  return installedHooks;
}

}  // namespace

uint32_t tickCount() {
  if (const auto hooks = currentHooks(); hooks && hooks->now) return hooks->now();
  const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void sleepMs(uint32_t ms) {
  if (const auto hooks = currentHooks(); hooks && hooks->sleep) return hooks->sleep(ms);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void setClockForTests(std::function<uint32_t()> now, std::function<void(uint32_t)> sleep) {
  std::shared_ptr<const Hooks> hooks;
  if (now || sleep) hooks = std::make_shared<const Hooks>(Hooks{std::move(now), std::move(sleep)});
  std::lock_guard lock(hooksMutex);
  installedHooks = std::move(hooks);
  hooksInstalled.store(installedHooks != nullptr, std::memory_order_release);
}

FakeClock::FakeClock(uint32_t start) : now_(std::make_shared<std::atomic<uint32_t>>(start)) {
  setClockForTests([now = now_] { return now->load(); },
                   [now = now_](uint32_t ms) { now->fetch_add(ms); });
}

FakeClock::~FakeClock() {
  setClockForTests({}, {});
}

}  // namespace platform
