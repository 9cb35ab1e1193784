// What the balance reading thread hands to the live balance window: the latest reading
// as one snapshot, and the loads read since the window's last copy, so that a display
// pass that comes late still shows every reading once.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace vard99 {

// The load of each foot, in percent of the whole.
struct BalanceLoads {
  float left = 0;
  float right = 0;
};

struct BalanceSnapshot {
  float x = 0, y = 0;  // live centre of pressure
  float left = 0, right = 0;
  int32_t lastResult = 0;  // of the last library read: 1, or -1 when no image was read
  uint64_t reading = 0;    // number of good readings so far; 0 before the first
};

// One copy by the window: the snapshot, and the loads read since the previous copy,
// oldest first.
struct BalanceTake {
  BalanceSnapshot snapshot;
  std::vector<BalanceLoads> readings;
};

// The library calls the thread makes; tests wrap them to see their order.
struct BalanceLibraryCalls {
  std::function<int32_t()> startScan;
  std::function<int32_t(float* x, float* y, float* left, float* right)> read;
  std::function<int32_t()> stopScan;
};

// VDStartAcqContinue, VDReadDoraCG and VDStopAcqContinue.
BalanceLibraryCalls LibraryBalanceCalls();

}  // namespace vard99
