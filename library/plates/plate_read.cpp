// Reading one image from the plate, whatever its model, and the multiplexer's
// continuous measuring.
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "settings/box_log.h"
#include "plates/driver_library.h"
#include "settings/library_settings.h"
#include "settings/message_pump.h"
#include "plates/plate_corrections.h"
#include "plates/plate_device.h"
#include "plates/plate_device_part.h"
#include "plates/plate_unit_state.h"
#include "plates/usb_protocol.h"
#include "numeric/image_buffers.h"

namespace vardbox {

namespace {

constexpr int32_t kDone = 1;
constexpr int32_t kNotOpen = -1;
constexpr int32_t kNotStarted = -3;  // also: the multiplexer cannot start

// Native plates are read one image at a time; a larger count reads nothing.
constexpr int kMostNativeCount = 4;
// Most images model 8 averages into one.
constexpr int kMostAveragedImages = 200;
// An overlapped native read is given this long.
constexpr int kOverlappedReadMs = 2000;
// Room beyond the image, so that a longer frame shows as one.
constexpr std::size_t kFrameRoom = 256;
// The interface library asks to be initialised again.
constexpr int32_t kInterfaceLost = -2;

}  // namespace

void TPlate::ReadImage(uint8_t* destination, int count) {
  switch (Model) {
    case kModelVeska:
      ReadMuxImage(destination);
      break;
    case kModelLovra:
    case kModelMelka:
    case kModelMelkax:
      ReadNativeImage(destination, count);
      break;
    case kModelDune:
      ReadInterfaceImage(destination, count);
      break;
    default:
      break;
  }
}

void TPlate::ReadNativeImage(uint8_t* destination, int count) {
  if (count > kMostNativeCount) return;
  std::vector<uint8_t> frame(SensorCount + kFrameRoom);
  int received = -1;
  if (PlateTransport* t = Transport()) {
    AcquisitionControl(*t, 0, 0);
    received = t->Read(PlatePipe::kData, frame, UsbOverlapped ? kOverlappedReadMs : 0);
    if (UsbOverlapped && received <= 0) {
      DebugTrace(received == 0 ? "wait exit by Timeout " : "wait exit by Failed -1");
    }
  }
  const std::span<uint8_t> image(destination, SensorCount);
  if (received == SensorCount) {
    std::copy_n(frame.begin(), SensorCount, image.begin());
    NativeCorrection c;
    c.model = Model;
    c.columns = NbCapX;
    c.lines = NbCapY;
    c.threshold = Dev().configThreshold;
    c.lineOff = LigneOff;
    c.positioner = Positioner;
    c.diagLevels = DiagLevels;
    c.ghostFiltered = GhostFiltered;
    c.ghostColumnZpd = GhostColumnZpd;
    c.ghostEnabled = GhostEnabled;
    c.ghosts = &Dev().ghostList;
    CorrectNativeImage(image, c);
  } else {
    std::fill(image.begin(), image.end(), 0);
  }
  PumpMessages();
}

void TPlate::ReadInterfaceImage(uint8_t* destination, int count) {
  if (count > kMostAveragedImages) return;
  const auto readOne = [](uint8_t* image, std::size_t size) {
    const auto acquire = DriverEntries.acquisition_image_ardune4040;
    if (acquire == nullptr) {
      std::memset(image, 0, size);
      return;
    }
    if (acquire(0, image) == kInterfaceLost && DriverEntries.init_interface_ardune != nullptr) {
      DriverEntries.init_interface_ardune(0);
      acquire(0, image);
    }
  };
  if (count <= 1) {
    readOne(destination, SensorCount);
    return;
  }
  std::vector<uint8_t> images(static_cast<std::size_t>(count) * SensorCount);
  for (int k = 0; k < count; ++k) readOne(images.data() + k * SensorCount, SensorCount);
  AverageImages(images, std::span<uint8_t>(destination, SensorCount), SensorCount,
                static_cast<uint16_t>(count));
}

bool TPlate::ReadMuxSensors(std::span<uint8_t> image) {
  std::fill(image.begin(), image.end(), 0);
  const auto getPictures = DriverEntries.muxGetPictures;
  const auto getValue = DriverEntries.muxGetWert;
  const int side = kMuxPlateSide;
  if (getPictures == nullptr || getValue == nullptr ||
      image.size() < static_cast<std::size_t>(side * side)) {
    return false;
  }
  int32_t ready = 0;
  getPictures(&ready);
  if (ready <= 0) return false;
  // The plate is the centre of the matrix, its columns mirrored.
  for (int i = kMuxBorder; i < kMuxBorder + side; ++i) {
    for (int j = kMuxBorder; j < kMuxBorder + side; ++j) {
      int32_t value = 0;
      getValue(0, i, kMuxMatrixSide - 1 - j, &value);
      image[(i - kMuxBorder) * side + (j - kMuxBorder)] = static_cast<uint8_t>(value);
    }
  }
  return true;
}

int32_t TPlate::ReadMuxImage(uint8_t* destination) {
  const std::span<uint8_t> image(destination, SensorCount);
  if (!IsOpen || !Dev().scanning) {
    // Nothing to read: the caller sees an empty plate.
    std::fill(image.begin(), image.end(), 0);
    return IsOpen ? kNotStarted : kNotOpen;
  }
  if (!ReadMuxSensors(image)) return kDone;
  for (const int cell : PositionerMask(Positioner)) image[cell] = 0;
  ClearNoise(image);
  if (GhostFiltered) {
    if (GhostColumn) ColumnFilter(image, kMuxPlateSide, kMuxPlateSide);
    if (GhostDiagonal) DiagonalFilter(image);
    if (GhostEnabled) ApplyGhostCorrection(image, Dev().ghostList);
  }
  ClearNoise(image);
  return kDone;
}

int32_t TPlate::StartContinuous() {
  if (!IsOpen) return kNotOpen;
  Device& dev = Dev();
  if (dev.scanning) return kDone;
  if (DriverEntries.muxOpen == nullptr || DriverEntries.muxOpen() != 0) return kNotStarted;
  if (DriverEntries.muxSetPictures != nullptr) DriverEntries.muxSetPictures(0);
  dev.scanning = true;
  if (DriverEntries.muxMeasure != nullptr) DriverEntries.muxMeasure();
  return kDone;
}

int32_t TPlate::StopContinuous() {
  if (!IsOpen) return kNotOpen;
  Device& dev = Dev();
  if (!dev.scanning) return kNotStarted;
  if (!StopAcquiContinue) return kDone;
  dev.scanning = false;
  if (DriverEntries.muxClose != nullptr) DriverEntries.muxClose();
  return kDone;
}

bool TPlate::Scanning() const {
  return device_ && device_->scanning;
}

}  // namespace vardbox
