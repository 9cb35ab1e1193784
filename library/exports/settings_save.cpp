// VDSaveIni and VDConfigConstPost: the settings the host may have changed during the
// run go back to Vardbox.ini; the posture constants are read again.
#include "exports/run_export.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/settings_reader.h"
#include "settings/settings_text.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "vardbox.h"

using namespace vardbox;

VD_EXPORT void VDSaveIni() {
  RunExport([&] {
    platform::IniFile ini(SettingsFilePath());
    ini.writeInteger("DYNAMIC", "Freq", DynFreq);
    ini.writeInteger("DYNAMIC", "Duration", static_cast<int>(platform::roundHalfEven(DynDuration)));
    ini.writeBool("DYNAMIC", "Video", DynVideo);
    ini.writeInteger("POSTURO", "Freq", PostFreq);
    // Always with a point: the reader takes nothing else.
    ini.writeString("POSTURO", "Duration", ShortestDecimal(PostDuration));
    ini.writeInteger("POSTURO", "ScanFact", PostScanFact);
    ini.writeBool("POSTURO", "Video", PostVideo);
    ini.writeInteger("Config", "UnitPressure", PressureUnit);
    ini.writeInteger("Config", "MesureSystem", MeasureSystem);
    ini.writeInteger("Main", "LastUser", LastUser);
    ini.writeInteger("PLATE", "Filter", FilterStd);
    ini.writeInteger("PLATE", "UsbFilter", FilterUsb);
    ini.writeInteger("PLATE", "zpdFilter", FilterZpd);
  });
}

VD_EXPORT void VDConfigConstPost() {
  RunExport([&] {
    if (!platform::findFileNoCase(HostFolder, kSettingsFileName)) return;
    const platform::IniFile ini(SettingsFilePath());
    ReadPostureRatios(ini);
  });
}
