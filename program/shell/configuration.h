// The configuration unit's process-wide values: folders, the program settings file and
// the database alias, the settings read from it, and the start-up flags. Read by every
// window through Config().
#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "shell/plate_family.h"
#include "shell/unit_labels.h"

namespace vard99 {

// Names of the two program settings files; which one exists fixes the database alias.
inline constexpr const char* kMainSettingsFile = "kostra.ini";
inline constexpr const char* kFallbackSettingsFile = "ostrel.ini";
inline constexpr const char* kMainAlias = "VARDPEL";
inline constexpr const char* kFallbackAlias = "QLDATA";
inline constexpr int kFrenchLanguage = 12;

struct Configuration {
  // Files and folders. ProgramFolder is the home folder of the system.
  std::filesystem::path ProgramFolder;
  std::filesystem::path MyDocumentsFolder;
  std::filesystem::path LinkFolder;  // empty when the link tool names no folder
  std::string SettingsFileName = kFallbackSettingsFile;
  std::string DatabaseAlias = kFallbackAlias;
  std::filesystem::path ShoeSizeProgramPath;
  // Filled by the database module.
  std::filesystem::path DocumentsFolder, MoviesFolder, AttachedFolder, MailsFolder, DataFolder;

  // Program settings file.
  int Language = kFrenchLanguage;
  bool CreateAlias = true;
  int16_t AgeAdulte = 14;
  bool InfoCnil = false;
  int HintDisplayMs = 0;  // 0: the toolkit's own
  bool OneShot = false;   // stays false when the settings file is missing
  bool ResultLight = false;
  bool TimeV = false;
  int16_t LinkMode = 0;  // bit 4 (value 4): coupling with outside programs
  int FornelExport = 0;
  int ExportResolution = 3;
  uint8_t ExportFormat = 1;
  std::filesystem::path ExportFolder;
  std::string ExportImageExtension = ".bmp";
  std::string VorlaneImageFolder;
  std::filesystem::path PostSeqFolder;
  bool BackupDue = false;
  bool ShoeSizeProgramFound = false;
  bool ShoeSizeCoupling = false;
  // Bus names of the partner programs told about exports ([Link] Partner1, Partner2).
  std::string Partner1, Partner2;

  // Other values of the unit.
  bool ExcelAvailable = true;
  bool ExcelCheckPending = true;
  bool AcquisitionsEnabled = false;
  bool MainWindowReady = false;
  bool DatabaseChecked = false;
  PlateFamilyCode PlateFamily = PlateFamilyCode::Standard;
  uint8_t EditionCode = 0;
  uint8_t IsoPc1 = 0, IsoPc2 = 0, IsoPc3 = 0;
  int InactivityLockSeconds = 0;
  int DeltaPoids = 0;
  // The library's start result (VDInit): below 1 no posture plate, 1 found, 2 found with a
  // load on it (the patient must step off and the program start again).
  int LibraryInitResult = 0;
  int LastAcquisitionKey = 0;
  bool LastAcquisitionKeySet = false;
  QString ApplicationTitle = QStringLiteral("Vard99");
  // Short date formats in the letters of the date helpers ("dd/mm/yyyy").
  std::string ShortDateFormat;
  std::string SavedShortDateFormat;
  QString StyleFontName;
  int StyleFontSize = 0;
  QColor StyleLabelColour = QColor(0, 0, 0);
  uint32_t MsgStartAcquisition = 0, MsgStopAcquisition = 0, MsgImpact = 0;
  UnitLabels Units;
  std::array<QString, 4> PhaseLabels;

  // Set by whoever ends the start-up early; the program body then stops.
  bool TerminateRequested = false;

  std::filesystem::path ProgramSettings() const { return ProgramFolder / SettingsFileName; }
};

// The one configuration of the process.
Configuration& Config();

// The configuration unit's start: folders, settings file and alias, the settings, the
// emptied application log and the acquisition messages. Runs once; later calls do nothing.
void InitializeConfiguration();

// The same steps on a given home folder, into `config` (tests, and the start above).
void LoadConfiguration(Configuration& config, const std::filesystem::path& home);

// Reads the program settings file into `config` (the file named by its folder and name).
void ReadSettings(Configuration& config);

// Asks the program body to stop: no further window is created and the message loop
// ends (or is never entered).
void TerminateApplication(Configuration& config);

}  // namespace vard99
