/*
 * Fills the Configuration object that the whole program shares, from the settings file, registry
 * values and the system. InitializeConfiguration does this once: it adopts the locale and passes
 * Config() to LoadConfiguration, which sets the folders, chooses the settings file with its
 * database alias and then calls ReadSettings. That order matters, since ReadSettings looks for
 * SettingsFileName in ProgramFolder and resolves relative folders against it. Phase labels and the
 * log follow once the settings are read.
 */
#include "shell/configuration.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <algorithm>
#include <system_error>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/ini_bound.h"
#include "platform/messages.h"
#include "platform/prompt.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "shell/app_log.h"
#include "shell/date_text.h"
#include "shell/hint_time.h"
#include "shell/translation.h"
#include "vardbox.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLinkToolKey = "HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Verlink";
constexpr const char* kShoeSizeKey = "HKEY_LOCAL_MACHINE\\Software\\Quillomar\\Taldor";
// Default folders of exported images and of posture sequences, under the home folder.
constexpr const char* kDefaultExportFolder = "link";
constexpr const char* kDefaultPostSeqFolder = "PostSeq";

// A folder named in a settings file: Windows separators accepted, a relative
// path taken under the home folder.
fs::path SettingFolder(const fs::path& home, std::string text) {
  // With home /opt/v, the text img\out becomes /opt/v/img/out, /data/x stays as it is, and an
  // empty text gives the home folder itself.
  std::replace(text.begin(), text.end(), '\\', '/');
  const fs::path path(text);
  return path.is_absolute() ? path : home / path;
}

void ReadLinkFolder(Configuration& config) {
  config.LinkFolder.clear();
  // No value leaves the folder empty: "\" alone would be the root here, where the
  // coupling files are deleted after reading.
  const auto value = platform::readRegistryValue(kLinkToolKey, "LinkPath", config.ProgramFolder);
  if (value && !value->empty()) config.LinkFolder = SettingFolder(config.ProgramFolder, *value);
}

bool FindShoeSizeProgram(Configuration& config) {
  const auto path = platform::readRegistryValue(kShoeSizeKey, "AppPath", config.ProgramFolder);
  if (!path) return false;
  // A missing AppName leaves a path that ends at the folder, which the regular-file test below
  // then refuses. ShoeSizeProgramPath keeps the path even when the answer is false.
  const std::string name =
      platform::readRegistryValue(kShoeSizeKey, "AppName", config.ProgramFolder).value_or("");
  config.ShoeSizeProgramPath = SettingFolder(config.ProgramFolder, *path) / name;
  std::error_code ec;
  return fs::is_regular_file(config.ShoeSizeProgramPath, ec);
}

fs::path SpecialFolderPath() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

// The three messages through which the library announces an acquisition.
int RegisterSyncMessages(Configuration& config) {
  config.MsgStartAcquisition = platform::registerMessage("ql_start_acquisition");
  config.MsgStopAcquisition = platform::registerMessage("ql_stop_acquisition");
  config.MsgImpact = platform::registerMessage("ql_impact");
  // Zero stands for a message that could not be registered, and a single one is enough for -1.
  return config.MsgStartAcquisition != 0 && config.MsgStopAcquisition != 0 && config.MsgImpact != 0
             ? 1
             : -1;
}

std::string ExportExtension(const std::string& value) {
  // The value's own case is kept and a dot put before it: jpg gives .jpg and BMP gives .BMP, while
  // anything else, such as png, falls back to .bmp.
  return platform::equalsNoCase(value, "bmp") || platform::equalsNoCase(value, "jpg")
             ? "." + value
             : ".bmp";
}

void LoadPhaseLabels(Configuration& config) {
  config.PhaseLabels = {QCoreApplication::translate("Configuration", "T1"),
                        QCoreApplication::translate("Configuration", "T2"),
                        QCoreApplication::translate("Configuration", "T3"),
                        QCoreApplication::translate("Configuration", "T4")};
}

}  // namespace

Configuration& Config() {
  // Built on the first call and shared by all callers, so a change made through the reference is
  // seen everywhere.
  static Configuration config;
  return config;
}

void TerminateApplication(Configuration& config) {
  // The flag is needed besides quit(), which does nothing while the event loop is not running.
  config.TerminateRequested = true;
  QCoreApplication::quit();
}

void ReadSettings(Configuration& config) {
  std::error_code ec;
  if (const auto file = platform::findFileNoCase(config.ProgramFolder, config.SettingsFileName)) {
    const platform::IniFile ini(*file);
    config.Language = ini.readInteger("Main", "Language", kFrenchLanguage);
    config.CreateAlias = ini.readBool("Main", "CreateAlias", true);
    config.AgeAdulte = int16_t(ini.readInteger("Main", "AgeAdulte", 14));
    config.InfoCnil = ini.readBool("Main", "InfoCnil", false);
    // The file holds seconds and the field milliseconds: the default 5 becomes 5000.
    config.HintDisplayMs = ini.readInteger("Main", "TempsEtiquette", 5) * 1000;
    SetHintDisplayTime(config.HintDisplayMs);
    config.OneShot = ini.readBool("Main", "OneShot", true);
    const bool saveActive = ini.readBool("Options", "SaveActive", true);
    const int saveFreq = ini.readInteger("Options", "SaveFreq", 1);
    const int saveIndex = ini.readInteger("Options", "SaveIndex", 1);
    // Due once the index has reached the frequency: with SaveFreq 5, a SaveIndex of 4 is not due
    // and 5 is. The defaults, 1 and 1, make it due.
    config.BackupDue = saveActive && saveIndex >= saveFreq;
    config.ResultLight = ini.readBool("Posturo", "ResultLight", false);
    config.TimeV = ini.readBool("Options", "TimeV", false);
    const int phase1 = ini.readInteger("Options", "Phase1", 20);
    const int phase2 = ini.readInteger("Options", "Phase2", 60);
    const int phase3 = ini.readInteger("Options", "Phase3", 20);
    // The three phases, by default 20, 60 and 20, go straight to the library and are not kept in
    // the configuration.
    VDSetPhasePas(phase1, phase2, phase3);
    // A yes/no in the file but the value 4 here, the bit that ShoeSizeCoupling tests below, so
    // this has to be set before it.
    config.LinkMode = ini.readBool("Options", "Link", false) ? 4 : 0;
    config.FornelExport = ini.readInteger("External", "Fornel", 0);
    config.ExportResolution = ini.readInteger("External", "resolution", 3);
    config.ExportFormat = uint8_t(ini.readInteger("External", "Format", 1));
    config.ExportFolder = SettingFolder(
        config.ProgramFolder, ini.readString("External", "Dir", kDefaultExportFolder));
    fs::create_directories(config.ExportFolder, ec);  // a folder that cannot be made is no error
    config.ExportImageExtension = ExportExtension(ini.readString("External", "img_format", "bmp"));
    config.VorlaneImageFolder = ini.readString("Vorlane", "RepImage", "");
    config.ShoeSizeProgramFound = FindShoeSizeProgram(config);
    // Coupling takes both the link option and an installed program, hence the search just above.
    config.ShoeSizeCoupling = (config.LinkMode & 4) != 0 && config.ShoeSizeProgramFound;
    config.Partner1 = ini.readString("Link", "Partner1", "");
    config.Partner2 = ini.readString("Link", "Partner2", "");
    config.PostSeqFolder = SettingFolder(
        config.ProgramFolder, ini.readString("PostSeq", "DefaultFolder", kDefaultPostSeqFolder));
  } else {
    platform::showMessage(
        QCoreApplication::translate("Configuration", "Fichier de configuration absent")
                .toStdString() +
            " " + config.SettingsFileName,
        config.ApplicationTitle.toStdString(), platform::PromptIcon::Error);
    // Without a settings file only these two get a value here; the other fields keep what they
    // held before the call.
    config.AgeAdulte = 14;
    config.Language = kFrenchLanguage;
  }
  // Runs for both branches, so a language is selected even when the settings file is absent.
  SelectLanguage(config.Language);
}

void LoadConfiguration(Configuration& config, const fs::path& home) {
  config.ProgramFolder = home;
  config.MyDocumentsFolder = SpecialFolderPath();
  ReadLinkFolder(config);
  // File name and alias are chosen as a pair. When neither settings file exists the fallback name
  // is kept, and ReadSettings reports it as absent.
  if (platform::findFileNoCase(home, kMainSettingsFile)) {
    config.SettingsFileName = kMainSettingsFile;
    config.DatabaseAlias = kMainAlias;
  } else {
    config.SettingsFileName = kFallbackSettingsFile;
    config.DatabaseAlias = kFallbackAlias;
  }
  config.ExcelAvailable = true;
  config.ExcelCheckPending = true;
  config.ShortDateFormat = SystemShortDateFormat();
  // A settings file grown past its bound is left as it is: the program starts on its
  // defaults, and says why.
  if (platform::iniFileTooLarge(config.ProgramSettings()))
    platform::showMessage("Le fichier de réglages " + config.ProgramSettings().string() +
                          " dépasse 1 Mio : il n'est pas lu, et le programme démarre avec ses "
                          "réglages par défaut.");
  ReadSettings(config);
  // The labels are translated once and stored, so this has to come after ReadSettings, which ends
  // by selecting the language.
  LoadPhaseLabels(config);
  // WriteAppLog drops its text until this call has given it a path, so what is logged earlier in
  // the start leaves no line.
  OpenAppLog(config.ProgramFolder);
  if (RegisterSyncMessages(config) < 0) {
    platform::showMessage("error register Synchro Message");
  }
}

void InitializeConfiguration() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call made while loading is under way returns at once instead
  // of loading again.
  done = true;
  AdoptProgramLocale();
  LoadConfiguration(Config(), platform::homeFolder());
}

}  // namespace vard99
