/*
 * Holds the plate levels, walkway settings and ghost switches that the plate code shares, with a
 * function that restores them to their starting values, and a millisecond timer for measuring or
 * waiting out spans.
 */
#include "plates/plate_unit_state.h"

#include "platform/clock.h"

namespace vardbox {

DiagLevelBytes DiagLevels{};
uint8_t WalkwayModules = 0;
uint8_t WalkwayGeneration = 1;
uint8_t WalkwayThresholdByte = 0;
std::array<uint8_t, 16> WalkwayLevels{};
bool GhostFiltered = false;
bool GhostColumn = false;
bool GhostColumnZpd = false;
bool GhostDiagonal = false;
bool GhostEnabled = false;
std::array<uint8_t, kWalkwayInfoBufferSize> WalkwayInfoBuffer{};
THPCounter HighResTimer;

void THPCounter::Start() {
  start_ = platform::tickCount();
}

uint32_t THPCounter::Elapsed() const {
  // Unsigned subtraction stays right across one wrap of the 32-bit tick count.
  return platform::tickCount() - start_;
}

void THPCounter::Wait(uint32_t ms) {
  Start();
  // Sleeps the rest of the span rather than spinning: the clock is a millisecond one.
  for (uint32_t elapsed = Elapsed(); elapsed <= ms; elapsed = Elapsed()) {
    // With ms 10 and 4 elapsed it sleeps 7, to reach 11.
    platform::sleepMs(ms + 1 - elapsed);
  }
}

void ResetPlateUnitState() {
  DiagLevels = {};
  WalkwayModules = 0;
  WalkwayGeneration = 1;
  WalkwayThresholdByte = 0;
  WalkwayLevels = {};
  GhostFiltered = GhostColumn = GhostColumnZpd = GhostDiagonal = GhostEnabled = false;
}

}  // namespace vardbox
