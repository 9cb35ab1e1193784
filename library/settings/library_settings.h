// The settings of Vardbox.ini that the library keeps for the whole run, in one
// object: read once by the settings reader at VDInit, some written back by VDSaveIni.
// Values that the reading threads share are atomic.
#pragma once

#include <QDate>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vardbox {

inline constexpr const char* kSettingsFileName = "Vardbox.ini";
inline constexpr const char* kHostSettingsFileName = "Kostra.INI";

// The device open flag that asks for overlapped reading of the native USB plate.
constexpr uint32_t kFileFlagOverlapped = 0x40000000;

// A setting that the reading threads read while the main thread may change it; copied
// by value, so that the settings are put back in one assignment.
template <class T>
struct TSharedSetting : std::atomic<T> {
  using std::atomic<T>::operator=;
  constexpr TSharedSetting(T value) : std::atomic<T>(value) {}
  TSharedSetting(const TSharedSetting& other) : std::atomic<T>(other.load()) {}
  TSharedSetting& operator=(const TSharedSetting& other) {
    this->store(other.load());
    return *this;
  }
};

// The settings, each with the value it has until Vardbox.ini is read.
struct TLibrarySettings {
  // [cpu]
  int32_t ReadTimeout = 5;  // image read time-out while recording
  int32_t ReadDrawTimeout = 5;  // image read time-out while previewing
  uint32_t UsbOverlapFlag = kFileFlagOverlapped;  // kFileFlagOverlapped or 0
  bool UsbOverlapped = true;  // the shared overlapped record is passed to the reads
  bool HyperTh = false;  // sleep 1 ms in each turn of the contact wait

  // [CONFIG], [Main]
  int32_t PressureUnit = 0;  // 0 g/cm², 1 kPa, 2 N/cm²
  int32_t MeasureSystem = 0;  // 0 metric, 1 imperial, 2 metric with pounds
  int32_t Positioner = 0;
  int32_t LastUser = 99;
  TSharedSetting<bool> SaveSensor{false};  // keep a sensor trace per acquisition

  // [PLATE]
  std::string PlateModelName = "ORNA";  // as mapped from NAME; used again to reopen the plate
  bool WalkwayAliasMode = false;  // NAME gave the walkway by its alias
  uint8_t FilterStd = 30;  // Filter: threshold of the other models
  uint8_t FilterUsb = 5;  // UsbFilter: threshold of model 7
  uint8_t FilterZpd = 7;  // zpdFilter: threshold of models 9, 11, 12 and 14
  TSharedSetting<uint8_t> SensorThreshold{30};  // a sensor above it counts as loaded
  uint16_t FreqMin = 40;  // lowest posture frequency offered
  bool LigneOff = false;  // line correction of the plate reading
  uint8_t NormMax = 255;  // target maximum of the image normalisation

  // [STATIC], [DYNAMIC]
  uint8_t StaticNbScan = 10;
  double DynDuration = 1.0;  // seconds
  uint16_t DynNbImgMax = 200;
  uint16_t DynFreq = 60;
  uint16_t DynFreqSlow = 30;
  uint16_t DynFreqNorm = 60;
  uint16_t DynFreqFast = 80;
  uint16_t DynFreqRun = 100;
  uint8_t DynNbStart = 5;  // loaded sensors that mark a foot contact
  bool DynVideo = false;
  uint8_t DynRotation = 0;

  // [POSTURO]
  double PostDuration = 51.2;  // seconds
  uint16_t PostNbImgMax = 512;
  uint16_t PostFreq = 100;
  uint16_t PostScanFact = 50;
  double CgHeightRatio = 0.55;  // CG_Taille / 100
  double ForceCentreRatio = 0.40;  // CF_Pied / 100
  double MalleolarAxisRatio = 0.23;  // Axe_Pied / 100
  bool PostVideo = false;
  int32_t PostNbInit = 1;

  // [IsoPression], in percent of the image maximum
  uint8_t IsoPercent1 = 75;
  uint8_t IsoPercent2 = 50;
  uint8_t IsoPercent3 = 30;

  // [PlatePosturo], [VESKA]
  uint8_t PortComm = 0;
  TSharedSetting<int32_t> FreqAcq5Hz{45};
  TSharedSetting<int32_t> FreqAcq40Hz{25};
  TSharedSetting<bool> VisuRealTime{false};
  bool StopAcquiContinue = true;

  // [Old]: the sensor-ageing rule
  bool AgeingEnabled = false;
  QDate AgeingDate;
  bool AgeingOff = false;

  // Kostra.INI [Options]: automatic centring of the recordings
  bool CenterDyn = false;
  bool CenterSta = false;
};

// The library's one settings object.
extern TLibrarySettings LibrarySettings;

// Puts every setting back to its value at load; tests start each case with it.
void ResetSettings();

// The names the rest of the library reads and writes the settings by.
inline int32_t& ReadTimeout = LibrarySettings.ReadTimeout;
inline int32_t& ReadDrawTimeout = LibrarySettings.ReadDrawTimeout;
inline uint32_t& UsbOverlapFlag = LibrarySettings.UsbOverlapFlag;
inline bool& UsbOverlapped = LibrarySettings.UsbOverlapped;
inline bool& HyperTh = LibrarySettings.HyperTh;
inline int32_t& PressureUnit = LibrarySettings.PressureUnit;
inline int32_t& MeasureSystem = LibrarySettings.MeasureSystem;
inline int32_t& Positioner = LibrarySettings.Positioner;
inline int32_t& LastUser = LibrarySettings.LastUser;
inline std::atomic<bool>& SaveSensor = LibrarySettings.SaveSensor;
inline std::string& PlateModelName = LibrarySettings.PlateModelName;
inline bool& WalkwayAliasMode = LibrarySettings.WalkwayAliasMode;
inline uint8_t& FilterStd = LibrarySettings.FilterStd;
inline uint8_t& FilterUsb = LibrarySettings.FilterUsb;
inline uint8_t& FilterZpd = LibrarySettings.FilterZpd;
inline std::atomic<uint8_t>& SensorThreshold = LibrarySettings.SensorThreshold;
inline uint16_t& FreqMin = LibrarySettings.FreqMin;
inline bool& LigneOff = LibrarySettings.LigneOff;
inline uint8_t& NormMax = LibrarySettings.NormMax;
inline uint8_t& StaticNbScan = LibrarySettings.StaticNbScan;
inline double& DynDuration = LibrarySettings.DynDuration;
inline uint16_t& DynNbImgMax = LibrarySettings.DynNbImgMax;
inline uint16_t& DynFreq = LibrarySettings.DynFreq;
inline uint16_t& DynFreqSlow = LibrarySettings.DynFreqSlow;
inline uint16_t& DynFreqNorm = LibrarySettings.DynFreqNorm;
inline uint16_t& DynFreqFast = LibrarySettings.DynFreqFast;
inline uint16_t& DynFreqRun = LibrarySettings.DynFreqRun;
inline uint8_t& DynNbStart = LibrarySettings.DynNbStart;
inline bool& DynVideo = LibrarySettings.DynVideo;
inline uint8_t& DynRotation = LibrarySettings.DynRotation;
inline double& PostDuration = LibrarySettings.PostDuration;
inline uint16_t& PostNbImgMax = LibrarySettings.PostNbImgMax;
inline uint16_t& PostFreq = LibrarySettings.PostFreq;
inline uint16_t& PostScanFact = LibrarySettings.PostScanFact;
inline double& CgHeightRatio = LibrarySettings.CgHeightRatio;
inline double& ForceCentreRatio = LibrarySettings.ForceCentreRatio;
inline double& MalleolarAxisRatio = LibrarySettings.MalleolarAxisRatio;
inline bool& PostVideo = LibrarySettings.PostVideo;
inline int32_t& PostNbInit = LibrarySettings.PostNbInit;
inline uint8_t& IsoPercent1 = LibrarySettings.IsoPercent1;
inline uint8_t& IsoPercent2 = LibrarySettings.IsoPercent2;
inline uint8_t& IsoPercent3 = LibrarySettings.IsoPercent3;
inline uint8_t& PortComm = LibrarySettings.PortComm;
inline std::atomic<int32_t>& FreqAcq5Hz = LibrarySettings.FreqAcq5Hz;
inline std::atomic<int32_t>& FreqAcq40Hz = LibrarySettings.FreqAcq40Hz;
inline std::atomic<bool>& VisuRealTime = LibrarySettings.VisuRealTime;
inline bool& StopAcquiContinue = LibrarySettings.StopAcquiContinue;
inline bool& AgeingEnabled = LibrarySettings.AgeingEnabled;
inline QDate& AgeingDate = LibrarySettings.AgeingDate;
inline bool& AgeingOff = LibrarySettings.AgeingOff;
inline bool& CenterDyn = LibrarySettings.CenterDyn;
inline bool& CenterSta = LibrarySettings.CenterSta;

// Vardbox.ini in the host folder (whatever the letter case on disk).
std::filesystem::path SettingsFilePath();
// Where the per-acquisition sensor traces go: DataFolder/Sensor.
std::filesystem::path SensorFolder();

}  // namespace vardbox
