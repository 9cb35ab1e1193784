// What the plate device keeps once per library: the levels and configuration read
// from the connected native plate or walkway, the ghost switches of [VESKA], the
// walkway's information buffer, and the millisecond timer the recordings pace with.
#pragma once

#include <array>
#include <cstdint>

#include "plates/usb_plate_open.h"

namespace vardbox {

// Levels subtracted from the five corner sensors of model 9.
extern DiagLevelBytes DiagLevels;

// The walkway's configuration, read when it is opened.
extern uint8_t WalkwayModules;
extern uint8_t WalkwayGeneration;  // 1 or 2
extern uint8_t WalkwayThresholdByte;
// Four groups of four: offsets (0) and electrodes (1) of the static and timed modes,
// offsets (2) and electrodes (3) of walking.
extern std::array<uint8_t, 16> WalkwayLevels;

// [VESKA] Filtered, fColonne, fColonneZpd, fDiagonale and fGhost.
extern bool GhostFiltered;
extern bool GhostColumn;
extern bool GhostColumnZpd;
extern bool GhostDiagonal;
extern bool GhostEnabled;

// Room for the larger of the walkway's information blocks.
constexpr std::size_t kWalkwayInfoBufferSize = 49184;
extern std::array<uint8_t, kWalkwayInfoBufferSize> WalkwayInfoBuffer;

// Milliseconds on the library's monotonic clock.
class THPCounter {
 public:
  void Start();
  // Whole milliseconds since Start.
  uint32_t Elapsed() const;
  // Starts, then waits until more than `ms` milliseconds have passed.
  void Wait(uint32_t ms);

 private:
  uint32_t start_ = 0;
};

extern THPCounter HighResTimer;

// The plate unit's state as at library load.
void ResetPlateUnitState();

}  // namespace vardbox
