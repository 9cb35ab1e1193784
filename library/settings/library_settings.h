// The settings of Vardbox.ini that the library keeps for the whole run: read once
// by the settings reader at VDInit, some written back by VDSaveIni. Values that the
// reading threads share are atomic.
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

// [cpu]
extern int32_t ReadTimeout;      // image read time-out while recording
extern int32_t ReadDrawTimeout;  // image read time-out while previewing
extern uint32_t UsbOverlapFlag;  // kFileFlagOverlapped or 0
extern bool UsbOverlapped;       // the shared overlapped record is passed to the reads
extern bool HyperTh;             // sleep 1 ms in each turn of the contact wait

// [CONFIG], [Main]
extern int32_t PressureUnit;   // 0 g/cm², 1 kPa, 2 N/cm²
extern int32_t MeasureSystem;  // 0 metric, 1 imperial, 2 metric with pounds
extern int32_t Positioner;
extern int32_t LastUser;
extern std::atomic<bool> SaveSensor;  // keep a sensor trace per acquisition

// [PLATE]
extern std::string PlateModelName;            // as mapped from NAME; used again to reopen the plate
extern bool WalkwayAliasMode;                 // NAME gave the walkway by its alias
extern uint8_t FilterStd;                     // Filter: threshold of the other models
extern uint8_t FilterUsb;                     // UsbFilter: threshold of model 7
extern uint8_t FilterZpd;                     // zpdFilter: threshold of models 9, 11, 12 and 14
extern std::atomic<uint8_t> SensorThreshold;  // a sensor above it counts as loaded
extern uint16_t FreqMin;                      // lowest posture frequency offered
extern bool LigneOff;                         // line correction of the plate reading
extern uint8_t NormMax;                       // target maximum of the image normalisation

// [STATIC], [DYNAMIC]
extern uint8_t StaticNbScan;
extern double DynDuration;  // seconds
extern uint16_t DynNbImgMax;
extern uint16_t DynFreq;
extern uint16_t DynFreqSlow;
extern uint16_t DynFreqNorm;
extern uint16_t DynFreqFast;
extern uint16_t DynFreqRun;
extern uint8_t DynNbStart;  // loaded sensors that mark a foot contact
extern bool DynVideo;
extern uint8_t DynRotation;

// [POSTURO]
extern double PostDuration;  // seconds
extern uint16_t PostNbImgMax;
extern uint16_t PostFreq;
extern uint16_t PostScanFact;
extern double CgHeightRatio;       // CG_Taille / 100
extern double ForceCentreRatio;    // CF_Pied / 100
extern double MalleolarAxisRatio;  // Axe_Pied / 100
extern bool PostVideo;
extern int32_t PostNbInit;

// [IsoPression], in percent of the image maximum
extern uint8_t IsoPercent1;
extern uint8_t IsoPercent2;
extern uint8_t IsoPercent3;

// [PlatePosturo], [VESKA]
extern uint8_t PortComm;
extern std::atomic<int32_t> FreqAcq5Hz;
extern std::atomic<int32_t> FreqAcq40Hz;
extern std::atomic<bool> VisuRealTime;
extern bool StopAcquiContinue;

// [Old]: the sensor-ageing rule
extern bool AgeingEnabled;
extern QDate AgeingDate;
extern bool AgeingOff;

// Kostra.INI [Options]: automatic centring of the recordings
extern bool CenterDyn;
extern bool CenterSta;

// Vardbox.ini in the host folder (whatever the letter case on disk).
std::filesystem::path SettingsFilePath();
// Where the per-acquisition sensor traces go: DataFolder/Sensor.
std::filesystem::path SensorFolder();

}  // namespace vardbox
