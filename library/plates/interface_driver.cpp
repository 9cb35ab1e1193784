// The interface library family (Dune): opened and read through its driver library,
// several images averaged into one on request.
#include <cstring>
#include <span>
#include <vector>

#include "numeric/image_buffers.h"
#include "plates/driver_library.h"
#include "plates/plate_driver.h"

namespace vardbox {

namespace {

// Most images averaged into one.
constexpr int kMostAveragedImages = 200;
// The interface library asks to be initialised again.
constexpr int32_t kInterfaceLost = -2;

void ReadOne(uint8_t* image, std::size_t size) {
  const auto acquire = DriverEntries.acquisition_image_ardune4040;
  if (acquire == nullptr) {
    std::memset(image, 0, size);
    return;
  }
  if (acquire(0, image) == kInterfaceLost && DriverEntries.init_interface_ardune != nullptr) {
    DriverEntries.init_interface_ardune(0);
    acquire(0, image);
  }
}

class TInterfaceLibraryDriver final : public TPlateDriver {
 public:
  int32_t Open(TPlate& plate) const override {
    // A second open of an open plate fails and leaves it closed.
    bool opened = false;
    if (!plate.IsOpen && DriverEntries.init_interface_ardune != nullptr) {
      opened = DriverEntries.init_interface_ardune(0) >= 0;
    }
    plate.Normalise = true;
    plate.IsOpen = opened;
    return opened ? kOpen : kNotOpen;
  }

  void Read(TPlate& plate, uint8_t* destination, int count) const override {
    if (count > kMostAveragedImages) return;
    const uint16_t size = plate.SensorCount;
    if (count <= 1) {
      ReadOne(destination, size);
      return;
    }
    std::vector<uint8_t> images(static_cast<std::size_t>(count) * size);
    for (int k = 0; k < count; ++k) ReadOne(images.data() + k * size, size);
    AverageImages(images, std::span<uint8_t>(destination, size), size,
                  static_cast<uint16_t>(count));
  }
};

}  // namespace

const TPlateDriver& InterfaceLibraryDriver() {
  static const TInterfaceLibraryDriver driver;
  return driver;
}

}  // namespace vardbox
