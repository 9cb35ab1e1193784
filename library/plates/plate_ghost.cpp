// The ghost table of models 7 and 9: loading it from the settings and building it
// from an empty plate.
#include <algorithm>
#include <vector>

#include "plates/ghost_table.h"
#include "settings/library_settings.h"
#include "settings/message_pump.h"
#include "plates/plate_corrections.h"
#include "plates/plate_device.h"
#include "plates/plate_device_part.h"
#include "plates/plate_unit_state.h"
#include "platform/clock.h"
#include "platform/ini.h"

namespace vardbox {

namespace {

constexpr const char* kGhostSection = "VESKA";
constexpr const char* kGhostTableKey = "GhostTable";
// Images of the empty plate whose maximum makes the table, and their spacing.
constexpr int kGhostImages = 10;
constexpr uint32_t kGhostImageSpacingMs = 100;

}  // namespace

int32_t TPlate::LoadGhostTable() {
  const platform::IniFile ini(SettingsFilePath());
  std::vector<TGhostRecord>& list = Dev().ghostList;
  // Emptied before the Filtered test, so switching the filter off leaves no records from an
  // earlier load.
  list.clear();
  GhostFiltered = ini.readBool(kGhostSection, "Filtered", false);
  // The flags read below keep their former values on this path, so they count only together with
  // GhostFiltered, as BuildGhostTable tests them.
  if (!GhostFiltered) return 1;
  GhostColumn = ini.readBool(kGhostSection, "fColonne", false);
  GhostColumnZpd = ini.readBool(kGhostSection, "fColonneZpd", false);
  GhostDiagonal = ini.readBool(kGhostSection, "fDiagonale", false);
  GhostEnabled = ini.readBool(kGhostSection, "fGhost", false);
  const std::string table = ini.readString(kGhostSection, kGhostTableKey);
  if (GhostEnabled && !table.empty()) list = BuildGhostList(table, NbCapX, SensorCount);
  return 1;
}

// Returns how many sensors stay non-zero after filtering, or -1 when measuring can't start. The
// table goes to the settings file only; the list in memory follows at the next LoadGhostTable.
int32_t TPlate::BuildGhostTable() {
  if (StartContinuous() != 1) return -1;
  std::vector<uint8_t> maximum(SensorCount), image(SensorCount);
  for (int k = 0; k < kGhostImages; ++k) {
    if (k > 0) {
      PumpMessages();
      platform::sleepMs(kGhostImageSpacingMs);
    }
    // Ten images with nine waits of 100 ms take at least 900 ms. Each sensor keeps its highest
    // value: readings of 0, 3 and 1 leave 3, so one flicker is enough to mark it.
    ReadMuxSensors(image);
    std::transform(maximum.begin(), maximum.end(), image.begin(), maximum.begin(),
                   [](uint8_t a, uint8_t b) { return std::max(a, b); });
  }
  StopContinuous();
  if (GhostFiltered && GhostColumn) ColumnFilter(maximum, NbCapX, NbCapY);
  if (GhostFiltered && GhostDiagonal) DiagonalFilter(maximum);

  platform::IniFile(SettingsFilePath())
      .writeString(kGhostSection, kGhostTableKey, GhostTableText(maximum));
  return static_cast<int32_t>(
      std::count_if(maximum.begin(), maximum.end(), [](uint8_t v) { return v != 0; }));
}

// The shared empty list keeps the reference valid without a device; a device's own list is gone
// after ReleaseDevice.
const std::vector<TGhostRecord>& TPlate::GhostList() const {
  static const std::vector<TGhostRecord> kNone;
  return device_ ? device_->ghostList : kNone;
}

uint8_t TPlate::ConfigThreshold() const {
  return device_ ? device_->configThreshold : 0;
}

}  // namespace vardbox
