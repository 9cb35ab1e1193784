// One monotonic millisecond clock for the library and the programs; tests
// install a fake one.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds from an arbitrary origin, never going back (the "tick count").
uint32_t tickCount();

// Sleep in milliseconds; a fake clock advances instead of sleeping.
void sleepMs(uint32_t ms);

// Tests: replace the clock. Passing empty functions restores the real clock.
void setClockForTests(std::function<uint32_t()> now, std::function<void(uint32_t)> sleep);

}  // namespace platform
