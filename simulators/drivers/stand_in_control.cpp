/*
 * Logs the calls made to a driver library's entry points and holds the results tests force on
 * them. An entry point asks Called first, which notes the call and looks up a result left by
 * standInFail. One mutex guards the log and the failures.
 */
#include "simulators/drivers/stand_in_control.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace stand_in {

namespace {

constexpr std::size_t kLogLines = 4096;  // a long demo keeps the latest calls only

std::mutex Mutex;
std::map<std::string, int32_t> Failures;
std::deque<std::string> Log;
std::string LogText;

}  // namespace

std::optional<int32_t> Called(const char* entryPoint, bool logged) {
  std::lock_guard lock(Mutex);
  if (logged) {
    Log.emplace_back(entryPoint);
    if (Log.size() > kLogLines) Log.pop_front();
  }
  const auto failure = Failures.find(entryPoint);
  // A forced 0 is still a value, so the caller returns it without doing its work.
  if (failure == Failures.end()) return std::nullopt;
  return failure->second;
}

}  // namespace stand_in

using namespace stand_in;

void standInFail(const char* entryPoint, int32_t result) {
  std::lock_guard lock(Mutex);
  Failures[entryPoint] = result;
}

void standInReset() {
  std::lock_guard lock(Mutex);
  Failures.clear();
  Log.clear();
}

const char* standInCalls() {
  std::lock_guard lock(Mutex);
  // The returned pointer refers to this shared text and holds only until the next call.
  LogText.clear();
  for (const std::string& line : Log) LogText += line + "\n";
  return LogText.c_str();
}
