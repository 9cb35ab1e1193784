#include "plates/connected_plate.h"

#include "settings/data_module.h"
#include "plates/driver_library.h"
#include "settings/library_state.h"
#include "plates/plate_unit_state.h"

namespace vardbox {

TPlate ConnectedPlate;

namespace {

// Releases the plate unit when the library goes. Made at the first open, after every
// object of the library exists, so that it goes before any of them.
struct PlateUnitFinalizer {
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
