#include "plates/connected_plate.h"

#include "settings/data_module.h"
#include "plates/driver_library.h"
#include "plates/plate_driver.h"
#include "settings/library_state.h"
#include "plates/plate_unit_state.h"

namespace vardbox {

TPlate ConnectedPlate;

namespace {

// Releases the plate unit when the library goes. Made at the first open, after every
// object of the library exists, so that it goes before any of them.
struct PlateUnitFinalizer {
  // The drivers are made before it so that they go after it: the release still calls the
  // open plate's driver.
  PlateUnitFinalizer() {
    for (const TPlateFamily family :
         {TPlateFamily::None, TPlateFamily::Multiplexer, TPlateFamily::InterfaceLibrary,
          TPlateFamily::NativeUsb, TPlateFamily::Walkway})
      (void)DriverOf(family);
  }
  ~PlateUnitFinalizer() {
    try {
      ReleasePlateUnit();
    } catch (...) {
    }
  }
};

void EnsureFinalizer() {
  static PlateUnitFinalizer finalizer;
}

}  // namespace

int32_t OpenConnectedPlate(const std::string& modelName) {
  EnsureFinalizer();
  if (!DataModule) return -1;
  return ConnectedPlate.Open(modelName, DataModule->TPla);
}

void ReleasePlateUnit() {
  // The device goes first: it may still call into the driver library.
  ConnectedPlate.ReleaseDevice();
  ConnectedPlate = TPlate();
  ResetPlateUnitState();
  FreeDriverLibrary();
}

}  // namespace vardbox
