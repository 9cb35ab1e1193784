// What every stand-in driver library shares: switches that make an entry point
// fail, and the log of the entry points called. Tests reach them through the extra
// entry points below, looked up in the loaded library.
#pragma once

#include <cstdint>
#include <optional>

namespace stand_in {

// Notes the call in the log (unless `logged` is false) and returns the result a
// test asked the entry point to give, if any.
std::optional<int32_t> Called(const char* entryPoint, bool logged = true);

}  // namespace stand_in

#pragma GCC visibility push(default)
extern "C" {
// From now on `entryPoint` gives `result` instead of doing its work.
void standInFail(const char* entryPoint, int32_t result);
// Clears the failures and the log.
void standInReset();
// The entry points called since the last reset, one name a line (the latest few thousand).
const char* standInCalls();
}
#pragma GCC visibility pop
