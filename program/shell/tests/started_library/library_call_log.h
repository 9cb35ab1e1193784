// The library calls of the settings window whose effect the library keeps to itself
// (display switches, gait phases) or that a test counts (loads): this test program puts its own
// definitions of them in front of the library's, notes each call and passes it on to the library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vard99::testing {

struct SwitchCall {
  uint16_t key;
  int32_t value;
};

std::vector<SwitchCall>& SwitchCalls();
// The last value given to a display switch, or -1 when it was not set since the last clear.
int32_t LastSwitchValue(uint16_t key);
std::vector<std::vector<int32_t>>& PhaseCalls();
// The keyed options given to the library (VDSetConfiguration), in order.
std::vector<SwitchCall>& ConfigurationCalls();
// The acquisition keys loaded, in order.
std::vector<int32_t>& LoadCalls();
// The arguments of each copy of a picture onto the clipboard.
std::vector<std::vector<int32_t>>& ClipboardCalls();
// The turns and foot copies of the current acquisition, as "VDRotateFoot(key,left,right,save)",
// "VDManageGlobalFoot(mode)" and "VDRecupOneFoot(foot)".
std::vector<std::string>& FootCalls();
// The walkway steps converted into two-feet records: {walkway key, first step, second step}.
std::vector<std::vector<int32_t>>& ConvertCalls();
// A zone (1 to 12) whose extended-zone results the library refuses, as it does for a
// zone it cannot compute; 0 none. Cleared with the calls.
int& RefusedZone();
void ClearLibraryCalls();

}  // namespace vard99::testing
