// The library's version text.
#include "exports/run_export.h"
#include "platform/text.h"
#include "vardbox.h"

namespace {
constexpr double kLibraryVersion = 7.2;
}

VD_EXPORT void VDGetVersion(std::string* text) {
  vardbox::RunExport([&] {
    // Two decimals are printed, so 7.2 gains a trailing zero. A null target is left alone.
    if (text) *text = platform::formatNumber("%.2f", kLibraryVersion);
  });
}
