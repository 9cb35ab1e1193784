// The settings reader: the keys of Vardbox.ini that the library keeps for the run, in
// the groups that ReadSettings reads at start.
#include "settings/settings_reader.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <system_error>

#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/settings_text.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/prompt.h"

namespace vardbox {

namespace {

// The host's message loop ends once the current call has returned.
void RequestQuit() {
  // Without an application object there is no loop to end. The queued call lets the current call
  // unwind before quit runs.
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
  }
}

}  // namespace

// Looks in the folder again after each confirmation, so the file can be put in place while the
// question is open. It also returns when the user cancels, with the file still absent and the quit
// only queued.
void WaitForSettingsFile() {
  while (!platform::findFileNoCase(HostFolder, kSettingsFileName)) {
    if (!platform::askOkCancel(kMissingSettingsText, {}, platform::PromptIcon::Warning)) {
      RequestQuit();
      return;
    }
  }
}

// The whole text must parse with a point as separator: "1.5" gives 1.5, while "1,5" stops at the
// comma and gives def, as does an empty text.
double ReadDecimal(const platform::IniFile& ini, const char* section, const char* key, double def) {
  double value = def;
  return ParseDecimal(ini.readString(section, key), &value) ? value : def;
}

// The cast keeps the low 8 bits, so 300 in the file is read as 44.
uint8_t ReadByte(const platform::IniFile& ini, const char* section, const char* key, int def) {
  return static_cast<uint8_t>(ini.readInteger(section, key, def));
}

uint16_t ReadWord(const platform::IniFile& ini, const char* section, const char* key, int def) {
  return static_cast<uint16_t>(ini.readInteger(section, key, def));
}

// Assigns every setting on each call, so a key that has been removed from the file falls back to
// the default given here instead of keeping its earlier value.
void ReadRecordingSettings(const platform::IniFile& ini) {
  StaticNbScan = ReadByte(ini, "STATIC", "NBSCAN", 10);

  DynDuration = ReadDecimal(ini, "DYNAMIC", "Duration", 1.0);
  DynNbImgMax = ReadWord(ini, "DYNAMIC", "NBImgMax", 200);
  DynFreq = ReadWord(ini, "DYNAMIC", "Freq", 60);
  DynFreqSlow = ReadWord(ini, "DYNAMIC", "FreqSlow", 30);
  DynFreqNorm = ReadWord(ini, "DYNAMIC", "FreqNorm", 60);
  DynFreqFast = ReadWord(ini, "DYNAMIC", "FreqFast", 80);
  DynFreqRun = ReadWord(ini, "DYNAMIC", "FreqRun", 100);
  DynNbStart = ReadByte(ini, "DYNAMIC", "NbStart", 5);
  DynVideo = ini.readBool("DYNAMIC", "Video", false);

  PostDuration = ReadDecimal(ini, "POSTURO", "Duration", 51.2);
  PostNbImgMax = ReadWord(ini, "POSTURO", "NBImgMax", 512);
  PostFreq = ReadWord(ini, "POSTURO", "Freq", 100);
  PostScanFact = ReadWord(ini, "POSTURO", "ScanFact", 50);
  ReadPostureRatios(ini);
  PostVideo = ini.readBool("POSTURO", "Video", false);
  PostNbInit = ini.readInteger("POSTURO", "nbInit", 1);

  IsoPercent1 = ReadByte(ini, "IsoPression", "PC1", 75);
  IsoPercent2 = ReadByte(ini, "IsoPression", "PC2", 50);
  IsoPercent3 = ReadByte(ini, "IsoPression", "PC3", 30);
  DynRotation = ReadByte(ini, "DYNAMIC", "rotation", 0);

  PortComm = ReadByte(ini, "PlatePosturo", "PortComm", 0);
  FreqAcq5Hz = ini.readInteger("PlatePosturo", "FreqAcq5Hz", 45);
  FreqAcq40Hz = ini.readInteger("PlatePosturo", "FreqAcq40Hz", 25);
  VisuRealTime = ini.readBool("PlatePosturo", "VisuRealTime", false);

  SaveSensor = ini.readBool("Main", "SaveSensor", false);
  if (SaveSensor) {
    // The error_code overload reports a failure through ec instead of throwing. The code is not
    // examined, so a folder that cannot be created does not stop the remaining settings from being
    // read.
    std::error_code ec;
    std::filesystem::create_directories(SensorFolder(), ec);
  }
  StopAcquiContinue = ini.readBool("VESKA", "StopAcquiContinue", true);
}

void ReadAgeingSettings(const platform::IniFile& ini, bool compensatedPlate) {
  const bool flag1 = ini.readBool("Old", "flag1", false);
  const QDate today = QDate::currentDate();
  // Today's date serves twice: as the default text for an absent key, and below as the replacement
  // for a text that does not parse. AgeingDate is therefore valid after this call.
  const QDate date1 = ParseShortDate(ini.readString("Old", "Date1", ShortDateText(today)));
  AgeingDate = date1.isValid() ? date1 : today;
  // The file's switch counts only for a compensated plate; for any other plate ageing stays
  // disabled even with flag1 set.
  AgeingEnabled = flag1 && compensatedPlate;
  AgeingOff = ini.readBool("Old", "NoF", false);
}

void ReadHostCentring() {
  const platform::IniFile kostra(platform::resolveNoCase(HostFolder, kHostSettingsFileName));
  // The comparison is exact: "true" or "1" in the host's file leaves the option off, as an absent
  // key does.
  CenterDyn = kostra.readString("Options", "cbCenterDyn_Checked", "False") == "True";
  CenterSta = kostra.readString("Options", "cbCenterSta_Checked", "False") == "True";
}

// The keys hold whole percentages. Dividing by 100.0 rather than 100 keeps the fraction: 55
// becomes 0.55, where integer division would give 0.
void ReadPostureRatios(const platform::IniFile& ini) {
  CgHeightRatio = ini.readInteger("POSTURO", "CG_Taille", 55) / 100.0;
  ForceCentreRatio = ini.readInteger("POSTURO", "CF_Pied", 40) / 100.0;
  MalleolarAxisRatio = ini.readInteger("POSTURO", "Axe_Pied", 23) / 100.0;
}

}  // namespace vardbox
