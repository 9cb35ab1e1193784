// VDSaveIni and VDConfigConstPost: the settings the host may have changed during the
// run go back to Vardbox.ini; the posture constants are read again.
#include <string>

#include "exports/run_export.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/settings_reader.h"
#include "settings/settings_text.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/ini_save.h"
#include "platform/text.h"
#include "vardbox.h"

using namespace vardbox;

VD_EXPORT void VDSaveIni() {
  RunExport([&] {
    const auto whole = [](int v) { return std::to_string(v); };
    const auto flag = [](bool v) { return std::string(v ? "1" : "0"); };
    // One rewrite of the file: a crash leaves all the old values or all the new ones.
    platform::writeIniEntries(
        SettingsFilePath(), {},
        {
            {"DYNAMIC", "Freq", whole(DynFreq)},
            {"DYNAMIC", "Duration", whole(static_cast<int>(platform::roundHalfEven(DynDuration)))},
            {"DYNAMIC", "Video", flag(DynVideo)},
            {"POSTURO", "Freq", whole(PostFreq)},
            // Always with a point: the reader takes nothing else.
            {"POSTURO", "Duration", ShortestDecimal(PostDuration)},
            {"POSTURO", "ScanFact", whole(PostScanFact)},
            {"POSTURO", "Video", flag(PostVideo)},
            {"Config", "UnitPressure", whole(PressureUnit)},
            {"Config", "MesureSystem", whole(MeasureSystem)},
            {"Main", "LastUser", whole(LastUser)},
            {"PLATE", "Filter", whole(FilterStd)},
            {"PLATE", "UsbFilter", whole(FilterUsb)},
            {"PLATE", "zpdFilter", whole(FilterZpd)},
        });
  });
}

VD_EXPORT void VDConfigConstPost() {
  RunExport([&] {
    if (!platform::findFileNoCase(HostFolder, kSettingsFileName)) return;
    const platform::IniFile ini(SettingsFilePath());
    ReadPostureRatios(ini);
  });
}
