/*
 * Sends switch values to the library and remembers the last one sent for each key in a map shared
 * by all callers. The scope guard reads the library's own values first, then switches off and
 * restores through Set, so the remembered values follow it.
 */
#include "shell/library_switches.h"

#include "vardbox.h"

namespace vard99 {

std::map<LibrarySwitch, int32_t>& LibrarySwitches::values() {
  static std::map<LibrarySwitch, int32_t> last;
  return last;
}

int32_t LibrarySwitches::Set(LibrarySwitch key, int32_t value) {
  // Remembered whatever the library answers.
  values()[key] = value;
  // Keys from 40 up take the other call: TrackZoom (41) goes here, CellGrid (19) to VDConfig.
  if (key >= LibrarySwitch::Threshold) return VDSetConfiguration(static_cast<uint16_t>(key), value);
  return VDConfig(static_cast<uint16_t>(key), value);
}

LibrarySwitchesOff::LibrarySwitchesOff(std::initializer_list<LibrarySwitch> keys) {
  for (const LibrarySwitch key : keys) {
    saved_.emplace_back(key, VDGetConfiguration(static_cast<uint16_t>(key)));
    LibrarySwitches::Set(key, 0);
  }
}

LibrarySwitchesOff::~LibrarySwitchesOff() {
  for (const auto& [key, value] : saved_) LibrarySwitches::Set(key, value);
}

std::optional<int32_t> LibrarySwitches::Last(LibrarySwitch key) {
  const auto found = values().find(key);
  // None means never set, unlike a remembered 0.
  if (found == values().end()) return std::nullopt;
  return found->second;
}

int32_t LibrarySwitches::Get(LibrarySwitch key) {
  return VDGetConfiguration(static_cast<uint16_t>(key));
}

std::optional<int32_t>& LibrarySwitches::tools() {
  static std::optional<int32_t> flags;
  return flags;
}

void LibrarySwitches::SetTools(int32_t flags, float lineHeight, bool keepFootPictures) {
  tools() = flags;
  if (keepFootPictures)
    VDSetOutilsDraw(flags, lineHeight, nullptr, nullptr);
  else
    VDSetOutilsDraw(flags, lineHeight, "", "");
}

std::optional<int32_t> LibrarySwitches::LastTools() {
  return tools();
}

}  // namespace vard99
