// Reading one image from the plate, whatever its model: its family's driver reads it.
#include "plates/plate_device.h"
#include "plates/plate_driver.h"

namespace vardbox {

void TPlate::ReadImage(uint8_t* destination, int count) {
  Driver().Read(*this, destination, count);
}

}  // namespace vardbox
