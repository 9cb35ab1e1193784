/*
 * Defines functions under the library's own names, so that the program's calls arrive here first.
 * Most note their arguments in a log and then forward to the library's definition, found through
 * dlsym; VDResultZoneExt keeps no log but can answer with a refusal instead. The logs last as long
 * as the process, so a test that counts calls has to start from ClearLibraryCalls.
 */
#include "shell/tests/started_library/library_call_log.h"

#include <dlfcn.h>

#include "vardbox.h"

namespace vard99::testing {

// The static is built on first use, so it is ready however early a call comes. The reference lets
// wrappers and tests share one vector.
std::vector<SwitchCall>& SwitchCalls() {
  static std::vector<SwitchCall> calls;
  return calls;
}

// Searches from the newest entry back: after {5, 1} and then {5, 0}, key 5 gives 0. Only VDConfig
// calls count, since VDSetConfiguration has its own log.
int32_t LastSwitchValue(uint16_t key) {
  for (auto it = SwitchCalls().rbegin(); it != SwitchCalls().rend(); ++it)
    if (it->key == key) return it->value;
  return -1;
}

std::vector<std::vector<int32_t>>& PhaseCalls() {
  static std::vector<std::vector<int32_t>> calls;
  return calls;
}

std::vector<SwitchCall>& ConfigurationCalls() {
  static std::vector<SwitchCall> calls;
  return calls;
}

std::vector<int32_t>& LoadCalls() {
  static std::vector<int32_t> calls;
  return calls;
}

std::vector<std::vector<int32_t>>& ClipboardCalls() {
  static std::vector<std::vector<int32_t>> calls;
  return calls;
}

std::vector<std::string>& FootCalls() {
  static std::vector<std::string> calls;
  return calls;
}

std::vector<std::vector<int32_t>>& ConvertCalls() {
  static std::vector<std::vector<int32_t>> calls;
  return calls;
}

int& RefusedZone() {
  static int zone = 0;
  return zone;
}

// Empties the vectors in place, so references already taken stay valid. The refused zone is reset
// too, or one test's refusal would carry over into the next.
void ClearLibraryCalls() {
  RefusedZone() = 0;
  FootCalls().clear();
  ConvertCalls().clear();
  ClipboardCalls().clear();
  SwitchCalls().clear();
  PhaseCalls().clear();
  ConfigurationCalls().clear();
  LoadCalls().clear();
}

namespace {

// RTLD_NEXT looks only in the objects loaded after this one, which skips the wrapper of the same
// name; a default lookup could find the wrapper again and recurse without end. The cast is
// unchecked, so F must repeat the library's signature exactly.
template <typename F>
F Library(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace
}  // namespace vard99::testing

VD_EXPORT int32_t VDConfig(uint16_t key, int32_t value) {
  using Fn = int32_t (*)(uint16_t, int32_t);
  // Static, so the lookup runs once, on the first call.
  static const Fn library = vard99::testing::Library<Fn>("VDConfig");
  // Noted before forwarding, so the log holds what was asked for, whatever the library answers.
  vard99::testing::SwitchCalls().push_back({key, value});
  return library(key, value);
}

VD_EXPORT int32_t VDSetPhasePas(int32_t p1, int32_t p2, int32_t p3) {
  using Fn = int32_t (*)(int32_t, int32_t, int32_t);
  static const Fn library = vard99::testing::Library<Fn>("VDSetPhasePas");
  vard99::testing::PhaseCalls().push_back({p1, p2, p3});
  return library(p1, p2, p3);
}

VD_EXPORT int32_t VDLoadData(int32_t key, uint8_t* buffer) {
  using Fn = int32_t (*)(int32_t, uint8_t*);
  static const Fn library = vard99::testing::Library<Fn>("VDLoadData");
  // Only the key is kept; the buffer belongs to the caller and goes straight through.
  vard99::testing::LoadCalls().push_back(key);
  return library(key, buffer);
}

VD_EXPORT int32_t VDCopyToClipBoard(int32_t id, int32_t imageNo, uint8_t foot, uint8_t mode,
                                    int32_t left, int32_t top, int32_t right, int32_t bottom) {
  using Fn = int32_t (*)(int32_t, int32_t, uint8_t, uint8_t, int32_t, int32_t, int32_t, int32_t);
  static const Fn library = vard99::testing::Library<Fn>("VDCopyToClipBoard");
  // Stored in parameter order and widened to int32_t: foot is at index 2, the rectangle at 4 to 7.
  vard99::testing::ClipboardCalls().push_back({id, imageNo, foot, mode, left, top, right, bottom});
  return library(id, imageNo, foot, mode, left, top, right, bottom);
}

VD_EXPORT int32_t VDSetConfiguration(uint16_t key, int32_t value) {
  using Fn = int32_t (*)(uint16_t, int32_t);
  static const Fn library = vard99::testing::Library<Fn>("VDSetConfiguration");
  vard99::testing::ConfigurationCalls().push_back({key, value});
  return library(key, value);
}

VD_EXPORT int32_t VDRotateFoot(int32_t id, int32_t leftAngle, int32_t rightAngle, uint8_t save) {
  using Fn = int32_t (*)(int32_t, int32_t, int32_t, uint8_t);
  static const Fn library = vard99::testing::Library<Fn>("VDRotateFoot");
  // to_string promotes the byte to int, so save 1 is written as "1". The result has no spaces, as
  // in "VDRotateFoot(12,-5,5,1)", and tests must compare with that form.
  vard99::testing::FootCalls().push_back("VDRotateFoot(" + std::to_string(id) + "," +
                                         std::to_string(leftAngle) + "," +
                                         std::to_string(rightAngle) + "," + std::to_string(save) + ")");
  return library(id, leftAngle, rightAngle, save);
}

VD_EXPORT int32_t VDManageGlobalFoot(int32_t mode) {
  using Fn = int32_t (*)(int32_t);
  static const Fn library = vard99::testing::Library<Fn>("VDManageGlobalFoot");
  // Shares one log with VDRotateFoot and VDRecupOneFoot, which keeps the order of calls among the
  // three.
  vard99::testing::FootCalls().push_back("VDManageGlobalFoot(" + std::to_string(mode) + ")");
  return library(mode);
}

VD_EXPORT int32_t VDRecupOneFoot(uint8_t foot) {
  using Fn = int32_t (*)(uint8_t);
  static const Fn library = vard99::testing::Library<Fn>("VDRecupOneFoot");
  vard99::testing::FootCalls().push_back("VDRecupOneFoot(" + std::to_string(foot) + ")");
  return library(foot);
}

VD_EXPORT int32_t VDConvertTenD(int32_t id, int32_t step1, int32_t step2) {
  using Fn = int32_t (*)(int32_t, int32_t, int32_t);
  static const Fn library = vard99::testing::Library<Fn>("VDConvertTenD");
  vard99::testing::ConvertCalls().push_back({id, step1, step2});
  return library(id, step1, step2);
}

VD_EXPORT int32_t VDResultZoneExt(float a1, float a2, float a3, float a4, float a5, float a6,
                                  float a7, float a8, int32_t b1, int32_t b2, int32_t b3,
                                  int32_t b4, int32_t b5, int32_t zone,
                                  std::vector<TZoneExtResultRec>* list) {
  using Fn = int32_t (*)(float, float, float, float, float, float, float, float, int32_t, int32_t,
                         int32_t, int32_t, int32_t, int32_t, std::vector<TZoneExtResultRec>*);
  static const Fn library = vard99::testing::Library<Fn>("VDResultZoneExt");
  // Read on each call, so a test can change the zone between two calls. A refusal returns before
  // the library is entered and leaves list untouched.
  if (zone == vard99::testing::RefusedZone()) return -4;
  return library(a1, a2, a3, a4, a5, a6, a7, a8, b1, b2, b3, b4, b5, zone, list);
}
