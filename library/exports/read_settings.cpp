// ReadSettings: the settings of Vardbox.ini in the order VDInit needs them, the plate
// model chosen and the pressure plate opened between them.
#include "exports/read_settings.h"

#include <algorithm>
#include <cctype>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "plates/connected_plate.h"
#include "plates/plate_family.h"
#include "plates/plate_table.h"
#include "plates/plate_transport_factory.h"
#include "recording/acquisition_messages.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/settings_reader.h"

namespace vardbox {

namespace {

constexpr int32_t kPlateOpened = 1;
constexpr int32_t kPlateNotOpened = -5;

// Model names that the settings may give by an older name.
struct ModelAlias {
  const char* alias;
  const char* model;
  bool walkway;  // the walkway named by its alias
};
constexpr ModelAlias kModelAliases[] = {
    {"KELMO", "VESKA", false},
    {"KELMO2", "LOVRA", false},
    {"PASSOC", "DROVAN", true},
};

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The plate the library kept open was opened on simulated settings.
bool KeptPlateSimulated = false;

// A plate kept open from a start on simulated settings is let go, its driver library
// with it, when the settings now name another model: the next opening then simulates the
// plate they name, a stand-in multiplexer or interface as much as a native plate. A real
// plate stays open until the library goes.
void LetGoOfAnotherSimulatedModel() {
  if (!KeptPlateSimulated || ConnectedPlate.Model == TPlateModel::None ||
      CodeOf(ConnectedPlate.Model) == PlateModelCode) {
    return;
  }
  ReleasePlateUnit();
}

// Picks the plate model from [PLATE] Interface and NAME and binds the driver libraries
// when both are known.
void ChoosePlateModel(const platform::IniFile& ini) {
  bool bindDrivers = true;
  const std::string bus = ini.readString("PLATE", "Interface");
  if (BusKindFromName(bus) < 0) {
    platform::showMessage(kUnknownInterfaceText + bus, {}, platform::PromptIcon::Warning);
    bindDrivers = false;
  }

  std::string name = ini.readString("PLATE", "NAME", "ORNA");
  WalkwayAliasMode = false;
  const std::string upper = Upper(name);
  for (const ModelAlias& a : kModelAliases) {
    if (upper == a.alias) {
      name = a.model;
      WalkwayAliasMode = a.walkway;
    }
  }
  PlateModelName = name;
  if (ModelFromName(PlateModelName) < 0) {
    platform::showMessage(kUnknownModelText, {}, platform::PromptIcon::Warning);
    bindDrivers = false;
  }

  LetGoOfAnotherSimulatedModel();
  if (bindDrivers) LoadDriverLibrary();
}

}  // namespace

int32_t ReadSettings() {
  WaitForSettingsFile();
  const platform::IniFile ini(SettingsFilePath());

  ReadTimeout = ini.readInteger("cpu", "read_timeout", 5);
  ReadDrawTimeout = ini.readInteger("cpu", "read_draw_timeout", 5);
  const bool overlapped = ini.readInteger("cpu", "overlap", 1) != 0;
  UsbOverlapFlag = overlapped ? kFileFlagOverlapped : 0;
  UsbOverlapped = overlapped;

  PressureUnit = ini.readInteger("CONFIG", "UnitPressure", 0);
  MeasureSystem = ini.readInteger("CONFIG", "MesureSystem", 0);
  Positioner = ini.readInteger("CONFIG", "Positioneur", 0);
  LastUser = ini.readInteger("Main", "LastUser", 99);

  ChoosePlateModel(ini);
  ConnectedPlate.RestartScene(ini, ModelFromName(PlateModelName));
  const int32_t result = OpenConnectedPlate(PlateModelName) == 1 ? kPlateOpened : kPlateNotOpened;
  KeptPlateSimulated = NamesSimulatedTransport(ini);
  const TPlateModel plateModel = ConnectedPlate.Model;

  FilterStd = ReadByte(ini, "PLATE", "Filter", 30);
  FilterUsb = ReadByte(ini, "PLATE", "UsbFilter", 5);
  FilterZpd = ReadByte(ini, "PLATE", "zpdFilter", 7);
  SensorThreshold = ThresholdForModel(plateModel);

  FreqMin = ReadWord(ini, "PLATE", "FreqMin", 40);
  LigneOff = ini.readBool("PLATE", "LigneOff", false);
  NormMax = 255;

  ReadRecordingSettings(ini);
  ReadAgeingSettings(ini, HasAgeingCompensation(plateModel));
  HyperTh = ini.readBool("cpu", "HyperTh", false);
  ReadHostCentring();
  RegisterAcquisitionMessages();
  return result;
}

}  // namespace vardbox
