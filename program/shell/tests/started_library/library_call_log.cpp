#include "shell/tests/started_library/library_call_log.h"

#include <dlfcn.h>

#include "vardbox.h"

namespace vard99::testing {

std::vector<SwitchCall>& SwitchCalls() {
  static std::vector<SwitchCall> calls;
  return calls;
}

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

void ClearLibraryCalls() {
  ClipboardCalls().clear();
  SwitchCalls().clear();
  PhaseCalls().clear();
  ConfigurationCalls().clear();
  LoadCalls().clear();
}

namespace {

template <typename F>
F Library(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace
}  // namespace vard99::testing

VD_EXPORT int32_t VDConfig(uint16_t key, int32_t value) {
  using Fn = int32_t (*)(uint16_t, int32_t);
  static const Fn library = vard99::testing::Library<Fn>("VDConfig");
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
  vard99::testing::LoadCalls().push_back(key);
  return library(key, buffer);
}

VD_EXPORT int32_t VDCopyToClipBoard(int32_t id, int32_t imageNo, uint8_t foot, uint8_t mode,
                                    int32_t left, int32_t top, int32_t right, int32_t bottom) {
  using Fn = int32_t (*)(int32_t, int32_t, uint8_t, uint8_t, int32_t, int32_t, int32_t, int32_t);
  static const Fn library = vard99::testing::Library<Fn>("VDCopyToClipBoard");
  vard99::testing::ClipboardCalls().push_back({id, imageNo, foot, mode, left, top, right, bottom});
  return library(id, imageNo, foot, mode, left, top, right, bottom);
}

VD_EXPORT int32_t VDSetConfiguration(uint16_t key, int32_t value) {
  using Fn = int32_t (*)(uint16_t, int32_t);
  static const Fn library = vard99::testing::Library<Fn>("VDSetConfiguration");
  vard99::testing::ConfigurationCalls().push_back({key, value});
  return library(key, value);
}
