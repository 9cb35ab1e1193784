// One driver per plate family, over the plate's transport or the family's driver
// library: how a plate of that family is opened and configured, started, read and
// stopped. TPlate keeps the description and the opened device and hands the work to
// the driver of its model's family.
#pragma once

#include <cstdint>

#include "plates/plate_device.h"
#include "plates/plate_family.h"

namespace vardbox {

class PlateTransport;

class TPlateDriver {
 public:
  static constexpr int32_t kOpen = 1;
  static constexpr int32_t kNotOpen = -1;

  virtual ~TPlateDriver() = default;

  // Opens the device of a plate whose description is loaded (an open plate stays as
  // it is); 1 open, else the family's failure code.
  virtual int32_t Open(TPlate& plate) const = 0;
  // Right after the device opened: what it tells of itself (size, configuration,
  // ghost table) goes into the plate.
  virtual void Configure(TPlate& plate) const;
  // Starts and stops measuring where the family measures on its own; 1, or -1 where
  // it does not.
  virtual int32_t Start(TPlate& plate) const;
  virtual int32_t Stop(TPlate& plate) const;
  // One image (SensorCount bytes) into `destination`; `count` images asked for at once.
  virtual void Read(TPlate& plate, uint8_t* destination, int count) const;
  // Stops what the device runs and closes its pipes.
  virtual void Release(TPlate& plate) const;

 protected:
  // The opened part of the plate, which only its driver reaches.
  static TPlate::Device& DeviceOf(TPlate& plate) { return plate.Dev(); }
  static PlateTransport* TransportOf(TPlate& plate) { return plate.Transport(); }
};

// The driver of a family; a family without one gets a driver that opens nothing.
const TPlateDriver& DriverOf(TPlateFamily family);

// The drivers, one per family.
const TPlateDriver& MultiplexerDriver();
const TPlateDriver& InterfaceLibraryDriver();
const TPlateDriver& NativeUsbDriver();
const TPlateDriver& WalkwayDriver();

}  // namespace vardbox
