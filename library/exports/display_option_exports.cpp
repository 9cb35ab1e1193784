// The display options the host switches (VDConfig, saved and restored around
// temporary changes) and the stabilogram switches of VDSetOutilsDraw.
#include <QImage>
#include <QString>
#include <array>
#include <filesystem>
#include <memory>

#include "exports/run_export.h"
#include "settings/library_state.h"
#include "acquisition/acquisition.h"
#include "settings/display_options.h"
#include "vardbox.h"

namespace vardbox {
namespace {

constexpr int32_t kStored = 1;
constexpr int32_t kUnknownKey = -1;

// Keys 1, 2 and 25 share the interpolation factor: on sets their factor, off clears it.
constexpr uint8_t kFactorOfKey1 = 2;
constexpr uint8_t kFactorOfKey2 = 4;
constexpr uint8_t kFactorOfKey25 = 8;
// Also sizes the table below, which is indexed directly by key: a new key needs both this limit
// and an entry at its own position.
constexpr uint16_t kLastKey = 29;

using TOption = uint8_t TDisplayOptions::*;

// The byte each key stores; the interpolation keys are handled apart (null here).
constexpr std::array<TOption, kLastKey + 1> kKeyOptions = {
    nullptr,                               // 0: no option
    nullptr,                               // 1: interpolation 2
    nullptr,                               // 2: interpolation 4
    &TDisplayOptions::OptSquareCells,      // 3
    &TDisplayOptions::OptFullCells,        // 4
    &TDisplayOptions::OptCentreIcon,       // 5
    &TDisplayOptions::OptLeftCentreIcon,   // 6
    &TDisplayOptions::OptRightCentreIcon,  // 7
    &TDisplayOptions::OptMaxIcon,          // 8
    &TDisplayOptions::OptCopTrace,         // 9
    &TDisplayOptions::OptLeftCopTrace,     // 10
    &TDisplayOptions::OptRightCopTrace,    // 11
    &TDisplayOptions::OptMaxTrace,         // 12
    &TDisplayOptions::OptIsoDigits,        // 13
    &TDisplayOptions::OptIsoContours,      // 14
    &TDisplayOptions::OptImageNumber,      // 15
    &TDisplayOptions::OptOverlays,         // 16
    &TDisplayOptions::OptAxes,             // 17
    &TDisplayOptions::OptGlobalImage,      // 18
    &TDisplayOptions::OptCellGrid,         // 19
    &TDisplayOptions::OptToolItems,        // 20
    &TDisplayOptions::OptJoinPoints,       // 21
    &TDisplayOptions::OptGaitLine,         // 22
    &TDisplayOptions::OptMaxLine,          // 23
    &TDisplayOptions::OptDistribution,     // 24
    nullptr,                               // 25: interpolation 8
    &TDisplayOptions::OptStatoGlobal,      // 26
    &TDisplayOptions::OptPhases,           // 27
    &TDisplayOptions::OptGreyFile,         // 28
    &TDisplayOptions::OptStatoCG,          // 29
};

// The options VDSaveConfig keeps: one copy, zeros until the first save.
constexpr std::array<TOption, 16> kSavedOptions = {
    &TDisplayOptions::OptInterpolation,  &TDisplayOptions::OptSquareCells,
    &TDisplayOptions::OptFullCells,      &TDisplayOptions::OptCentreIcon,
    &TDisplayOptions::OptLeftCentreIcon, &TDisplayOptions::OptRightCentreIcon,
    &TDisplayOptions::OptMaxIcon,        &TDisplayOptions::OptCopTrace,
    &TDisplayOptions::OptLeftCopTrace,   &TDisplayOptions::OptRightCopTrace,
    &TDisplayOptions::OptMaxTrace,       &TDisplayOptions::OptIsoDigits,
    &TDisplayOptions::OptIsoContours,    &TDisplayOptions::OptImageNumber,
    &TDisplayOptions::OptOverlays,       &TDisplayOptions::OptImageCount,
};
// Entry i belongs to kSavedOptions[i], so saving and restoring must walk the same list. There is
// one level only: a second save overwrites the first, and pairs cannot be nested. Options outside
// the list, such as OptAxes or OptPhases, keep their current value through a restore.
std::array<uint8_t, kSavedOptions.size()> SavedConfig{};

// Bits of VDSetOutilsDraw's flags; bit 2 switches nothing.
constexpr int32_t kBitEllipse = 1 << 0;
// Example for the whole set: flags of 11 (1 + 2 + 8) switch on the ellipse, the grid and the
// reference axes, and switch the others off.
constexpr int32_t kBitGrid = 1 << 1;
constexpr int32_t kBitRefAxes = 1 << 3;
constexpr int32_t kBitSlope = 1 << 4;
constexpr int32_t kBitFeet = 1 << 5;
constexpr int32_t kBitRefPoints = 1 << 6;
constexpr int32_t kBitNorm = 1 << 7;

// The picture of that file when it exists; otherwise the picture is dropped.
void LoadFootPicture(std::unique_ptr<QImage>& picture, const char* fileName) {
  // With an error code, a path that cannot be examined counts as no file instead of throwing.
  std::error_code ec;
  if (fileName != nullptr && std::filesystem::is_regular_file(fileName, ec)) {
    if (!picture) picture = std::make_unique<QImage>();
    // A file that exists but cannot be decoded falls through to the reset below, so the earlier
    // picture does not remain in place of the one asked for.
    if (picture->load(QString::fromUtf8(fileName))) return;
  }
  // The QImage object is kept and only its content emptied. A pointer that was never filled stays
  // null, so users of the picture must expect both a null pointer and a null image.
  if (picture) *picture = QImage();
}

}  // namespace
}  // namespace vardbox

using namespace vardbox;

VD_EXPORT int32_t VDConfig(uint16_t key, int32_t value) {
  return RunExport(kUnknownKey, [&]() -> int32_t {
    // This check protects the table access below: larger keys would read past its end, and key 0
    // has a null entry. The other null entries, 1, 2 and 25, are caught by their own cases.
    if (key == 0 || key > kLastKey) return kUnknownKey;
    // Only the low byte counts, so 256 is the same as 0 and switches an option off.
    const auto byte = static_cast<uint8_t>(value & 0xFF);
    uint8_t factor = 0;
    switch (key) {
      case 1:
        factor = kFactorOfKey1;
        break;
      case 2:
        factor = kFactorOfKey2;
        break;
      case 25:
        factor = kFactorOfKey25;
        break;
      default:
        // The byte is stored as given, not reduced to 0 or 1.
        DisplayOptions.*kKeyOptions[key] = byte;
        return kStored;
    }
    // The last call wins, whichever of the three keys it uses. Key 25 with 1 sets the factor to 8;
    // key 1 with 0 then clears it, although key 1 never set it.
    DisplayOptions.OptInterpolation = byte != 0 ? factor : 0;
    return kStored;
  });
}

VD_EXPORT void VDSaveConfig() {
  for (std::size_t i = 0; i < kSavedOptions.size(); ++i) {
    SavedConfig[i] = DisplayOptions.*kSavedOptions[i];
  }
}

// Called before any save, this writes zeros and so switches off all sixteen options of the list.
VD_EXPORT void VDRestoreConfig() {
  for (std::size_t i = 0; i < kSavedOptions.size(); ++i) {
    DisplayOptions.*kSavedOptions[i] = SavedConfig[i];
  }
}

// Each call replaces the whole set of switches on the loaded acquisition: a bit left out turns its
// item off. Without an acquisition the call has no effect, and nothing is remembered for the next
// one loaded.
VD_EXPORT void VDSetOutilsDraw(int32_t flags, float lineHeight, const char* leftPicture,
                               const char* rightPicture) {
  RunExport([&] {
    if (!CurrentAcqui) return;
    TAcqui& acqui = *CurrentAcqui;
    acqui.ShowEllipse = (flags & kBitEllipse) != 0;
    acqui.ShowGrid = (flags & kBitGrid) != 0;
    acqui.ShowRefAxes = (flags & kBitRefAxes) != 0;
    acqui.ShowSlope = (flags & kBitSlope) != 0;
    acqui.ShowFeet = (flags & kBitFeet) != 0;
    acqui.ShowRefPoints = (flags & kBitRefPoints) != 0;
    acqui.ShowNorm = (flags & kBitNorm) != 0;
    acqui.LineHeight = lineHeight;
    // Only posture mode draws foot pictures; a null first name keeps both as they are.
    if (!PostureMode || leftPicture == nullptr) return;
    // The two names are not treated alike: a null left name has already ended the call, while a
    // null right name reaches LoadFootPicture and drops the right picture. To remove the left
    // picture, pass a name that is no file, such as an empty one.
    LoadFootPicture(acqui.LeftFootPicture, leftPicture);
    LoadFootPicture(acqui.RightFootPicture, rightPicture);
  });
}
