// The settings values kept for the run, with their defaults.
#include "settings/library_settings.h"

#include "settings/library_state.h"
#include "platform/files.h"

namespace vardbox {

int32_t ReadTimeout = 5;
int32_t ReadDrawTimeout = 5;
uint32_t UsbOverlapFlag = kFileFlagOverlapped;
bool UsbOverlapped = true;
bool HyperTh = false;

int32_t PressureUnit = 0;
int32_t MeasureSystem = 0;
int32_t Positioner = 0;
int32_t LastUser = 99;
std::atomic<bool> SaveSensor{false};

std::string PlateModelName = "ORNA";
bool WalkwayAliasMode = false;
uint8_t FilterStd = 30;
uint8_t FilterUsb = 5;
uint8_t FilterZpd = 7;
std::atomic<uint8_t> SensorThreshold{30};
uint16_t FreqMin = 40;
bool LigneOff = false;
uint8_t NormMax = 255;

uint8_t StaticNbScan = 10;
double DynDuration = 1.0;
uint16_t DynNbImgMax = 200;
uint16_t DynFreq = 60;
uint16_t DynFreqSlow = 30;
uint16_t DynFreqNorm = 60;
uint16_t DynFreqFast = 80;
uint16_t DynFreqRun = 100;
uint8_t DynNbStart = 5;
bool DynVideo = false;
uint8_t DynRotation = 0;

double PostDuration = 51.2;
uint16_t PostNbImgMax = 512;
uint16_t PostFreq = 100;
uint16_t PostScanFact = 50;
double CgHeightRatio = 0.55;
double ForceCentreRatio = 0.40;
double MalleolarAxisRatio = 0.23;
bool PostVideo = false;
int32_t PostNbInit = 1;

uint8_t IsoPercent1 = 75;
uint8_t IsoPercent2 = 50;
uint8_t IsoPercent3 = 30;

uint8_t PortComm = 0;
std::atomic<int32_t> FreqAcq5Hz{45};
std::atomic<int32_t> FreqAcq40Hz{25};
std::atomic<bool> VisuRealTime{false};
bool StopAcquiContinue = true;

bool AgeingEnabled = false;
QDate AgeingDate;
bool AgeingOff = false;

bool CenterDyn = false;
bool CenterSta = false;

std::filesystem::path SettingsFilePath() {
  return platform::resolveNoCase(HostFolder, kSettingsFileName);
}

std::filesystem::path SensorFolder() {
  return DataFolder / "Sensor";
}

}  // namespace vardbox
