/*
 * Turns the bus and model names into codes and loads the outside driver library they call for. The
 * two name functions leave their results in PlateBus and PlateModelCode, which LoadDriverLibrary
 * reads, so both names must be resolved before it is called. Once a library is loaded, later calls
 * answer 1 without looking at the codes again.
 */
#include "plates/plate_table.h"

#include <array>

#include "plates/driver_library.h"
#include "plates/plate_model.h"
#include "settings/library_settings.h"
#include "platform/ini.h"
#include "platform/prompt.h"

namespace vardbox {

// Both codes are -1 until a name is resolved, and again after an unknown name.
int32_t PlateBus = -1;
int32_t PlateModelCode = -1;

namespace {

// Plate type code = position in this table + 1.
constexpr std::array<const char*, 14> PlateModelTable = {
    "ORNA", "ORBI",  "TALO",  "TALOPCI", "ORNAPCI", "ORBIPCI", "VESKA",
    "DUNE", "LOVRA", "PASSO", "MELKA",   "DROVAN",  "PASSOX",  "MELKAX"};

// The order must match the kBus constants below, since the position found is the code stored.
constexpr std::array<const char*, 3> BusKindNames = {"ISA", "PCI", "USB"};
constexpr int32_t kBusIsa = 0;
constexpr int32_t kBusPci = 1;
constexpr int32_t kBusUsb = 2;

// The kernel driver version that the Kernova library goes with.
constexpr const char* kKernovaKernelVersion = "2.0";
// Vardbox.ini [PLATE] KernelDriverVersion: the file version of the installed kernel driver.
constexpr const char* kKernelVersionSection = "PLATE";
constexpr const char* kKernelVersionKey = "KernelDriverVersion";

// Only the text is raised to capitals, so table entries must be written in capitals. In the model
// table "talo" gives 2, while "TAL" gives -1 because the whole name has to match.
int32_t PositionInTable(const std::string& text, const auto& table) {
  std::string upper = text;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (upper == table[i]) return static_cast<int32_t>(i);
  }
  return -1;
}

void ShowLoadMessage(const std::string& text) {
  platform::showMessage(text, {}, platform::PromptIcon::None);
}

DriverBinding InterfaceBindingOnIsaOrPci(TPlateModel model) {
  switch (model) {
    case TPlateModel::Talo:
    case TPlateModel::TaloPci:
      return DriverBinding::kInterfaceArdune;
    case TPlateModel::Dune:
      return DriverBinding::kInterfaceArdune4040;
    case TPlateModel::Orna:
    case TPlateModel::OrnaPci:
      return DriverBinding::kInterfaceOrna;
    default:
      return DriverBinding::kNothing;
  }
}

}  // namespace

int32_t BusKindFromName(const std::string& text) {
  PlateBus = PositionInTable(text, BusKindNames);
  return PlateBus;
}

int32_t ModelFromName(const std::string& text) {
  const int32_t position = PositionInTable(text, PlateModelTable);
  // "TALO" stands at position 2 and becomes 3, the value of TPlateModel::Talo; table and enum must
  // keep the same order.
  PlateModelCode = position < 0 ? -1 : position + 1;
  return PlateModelCode;
}

int32_t LoadDriverLibrary() {
  // A change of bus or model after loading doesn't bind another library.
  if (DriverLibraryLoaded()) return 1;

  if (PlateBus == kBusUsb) {
    switch (PlateModelOf(PlateModelCode)) {
      case TPlateModel::Veska:
        if (!LoadDriverFile(kTernhubFile, DriverBinding::kMultiplexer)) {
          ShowLoadMessage("Ternhub load error");
          return -4;
        }
        return 1;
      case TPlateModel::Lovra:
      case TPlateModel::Melka:
      case TPlateModel::Drovan:
      case TPlateModel::Melkax:
        return 1;  // read natively over USB
      case TPlateModel::Talo:
      case TPlateModel::TaloPci:
      case TPlateModel::Dune: {
        const platform::IniFile settings(SettingsFilePath());
        // The text is compared exactly: "2.0" selects the Kernova library, while "2.0.0" or a
        // different version selects the other file.
        const bool kernova =
            settings.readString(kKernelVersionSection, kKernelVersionKey) == kKernovaKernelVersion;
        const std::string file = kernova ? kKernovaFile : kDllbouchonFile;
        if (!LoadDriverFile(file, DriverBinding::kInterfaceUsb)) {
          ShowLoadMessage(file + " : erreur chargement - load error");
          return -3;
        }
        return 1;
      }
      // A model without a USB route, such as Orna, leaves the switch and ends at the unknown
      // interface message with -1, since the bus is neither ISA nor PCI.
      default:
        break;
    }
  }

  if (PlateBus != kBusIsa && PlateBus != kBusPci) {
    ShowLoadMessage("Type interface inconnue\r\nunkown interface type");
    return -1;
  }
  // On ISA and PCI the file is the same for all models and only the binding differs; a model such
  // as Veska asks for it with kNothing.
  if (!LoadDriverFile(kDllbouchonFile, InterfaceBindingOnIsaOrPci(PlateModelOf(PlateModelCode)))) {
    ShowLoadMessage("dllbouchon.dll introuvable\r\ndllbouchon.dll load error");
    return -2;
  }
  return 1;
}

}  // namespace vardbox
