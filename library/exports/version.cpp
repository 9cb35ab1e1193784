// The library's version text.
#include "platform/text.h"
#include "vardbox.h"

namespace {
constexpr double kLibraryVersion = 7.2;
}

VD_EXPORT void VDGetVersion(std::string* text) {
  try {
    if (text) *text = platform::formatNumber("%.2f", kLibraryVersion);
  } catch (...) {
  }
}
