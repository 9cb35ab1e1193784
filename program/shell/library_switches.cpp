#include "shell/library_switches.h"

#include "vardbox.h"

namespace vard99 {

std::map<uint16_t, int32_t>& LibrarySwitches::values() {
  static std::map<uint16_t, int32_t> last;
  return last;
}

int32_t LibrarySwitches::Set(uint16_t key, int32_t value) {
  values()[key] = value;
  return VDConfig(key, value);
}

std::optional<int32_t> LibrarySwitches::Last(uint16_t key) {
  const auto found = values().find(key);
  if (found == values().end()) return std::nullopt;
  return found->second;
}

std::optional<int32_t>& LibrarySwitches::tools() {
  static std::optional<int32_t> flags;
  return flags;
}

void LibrarySwitches::SetTools(int32_t flags, float lineHeight) {
  tools() = flags;
  VDSetOutilsDraw(flags, lineHeight, "", "");
}

std::optional<int32_t> LibrarySwitches::LastTools() {
  return tools();
}

}  // namespace vard99
