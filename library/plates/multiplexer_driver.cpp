// The multiplexer family (Veska): reached through its driver library, it measures
// continuously once started and gives the latest picture of its matrix on request.
#include <algorithm>
#include <span>

#include "platform/clock.h"
#include "plates/driver_library.h"
#include "plates/plate_corrections.h"
#include "plates/plate_device_part.h"
#include "plates/plate_driver.h"
#include "plates/plate_unit_state.h"
#include "settings/library_settings.h"

namespace vardbox {

namespace {

constexpr int32_t kDone = 1;
constexpr int32_t kNotStarted = -3;   // also: the multiplexer cannot start
constexpr int32_t kMuxNoAnswer = -5;  // the multiplexer does not answer
// Images per second at most.
constexpr int32_t kMuxMaxRate = 150;
// The multiplexer's stop needs this long before its library may go.
constexpr uint32_t kMuxStopMs = 3;

// Holds no state of its own, so one constant instance serves all plates; what changes lives in the
// plate and its Device.
class TMultiplexerDriver final : public TPlateDriver {
 public:
  int32_t Open(TPlate& plate) const override {
    int32_t result = kOpen;
    // A plate already open is not tested or configured again.
    if (!plate.IsOpen) {
      if (DriverEntries.muxTest == nullptr) {
        result = kNotOpen;
      } else if (DriverEntries.muxTest() != 0) {
        // Only this case tells the caller that the library is there but the hardware is silent; a
        // library without muxTest gives kNotOpen.
        result = kMuxNoAnswer;
      } else {
        Configure(plate);
      }
    }
    plate.IsOpen = result == kOpen;
    plate.MaxRate = kMuxMaxRate;
    plate.Normalise = true;
    return result;
  }

  void Configure(TPlate& plate) const override { plate.LoadGhostTable(); }

  int32_t Start(TPlate& plate) const override { return plate.StartContinuous(); }
  int32_t Stop(TPlate& plate) const override { return plate.StopContinuous(); }

  // The image count is ignored, and so is the result code: on failure the destination holds zeros.
  void Read(TPlate& plate, uint8_t* destination, int) const override {
    plate.ReadMuxImage(destination);
  }

  void Release(TPlate& plate) const override {
    auto& dev = DeviceOf(plate);
    // The wait is needed only after a real muxClose, and it must be over before the base class
    // releases the rest.
    if (dev.scanning && DriverEntries.muxClose != nullptr) {
      DriverEntries.muxClose();
      dev.scanning = false;
      platform::sleepMs(kMuxStopMs);
    }
    TPlateDriver::Release(plate);
  }
};

}  // namespace

const TPlateDriver& MultiplexerDriver() {
  static const TMultiplexerDriver driver;
  return driver;
}

bool TPlate::ReadMuxSensors(std::span<uint8_t> image) {
  // Cleared first, so that each false return below leaves an empty image.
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
      // Image cell 0 (i = 8, j = 8) comes from row 8, column 64 - 1 - 8 = 55; the last cell of
      // that line (j = 55) comes from column 8.
      getValue(0, i, kMuxMatrixSide - 1 - j, &value);
      image[(i - kMuxBorder) * side + (j - kMuxBorder)] = static_cast<uint8_t>(value);
    }
  }
  return true;
}

int32_t TPlate::ReadMuxImage(uint8_t* destination) {
  // The destination must have room for SensorCount bytes.
  const std::span<uint8_t> image(destination, SensorCount);
  if (!IsOpen || !Dev().scanning) {
    // Nothing to read: the caller sees an empty plate.
    std::fill(image.begin(), image.end(), 0);
    return IsOpen ? kNotStarted : TPlateDriver::kNotOpen;
  }
  // No picture yet still counts as done; the caller gets the zeros that ReadMuxSensors left.
  if (!ReadMuxSensors(image)) return kDone;
  // The mask is applied without a bounds check: ReadMuxSensors has succeeded, so the image has at
  // least 48 x 48 = 2304 bytes, beyond the highest masked cell.
  for (const int cell : PositionerMask(Positioner)) image[cell] = 0;
  ClearNoise(image);
  if (GhostFiltered) {
    if (GhostColumn) ColumnFilter(image, kMuxPlateSide, kMuxPlateSide);
    if (GhostDiagonal) DiagonalFilter(image);
    if (GhostEnabled) ApplyGhostCorrection(image, Dev().ghostList);
  }
  // The filters may have removed the strongest cells, so what remains is judged against the noise
  // limit once more.
  ClearNoise(image);
  return kDone;
}

int32_t TPlate::StartContinuous() {
  if (!IsOpen) return TPlateDriver::kNotOpen;
  Device& dev = Dev();
  if (dev.scanning) return kDone;
  // A missing muxOpen counts as a failed one. scanning is set only after it succeeds, since it
  // decides whether images are read and whether muxClose is due.
  if (DriverEntries.muxOpen == nullptr || DriverEntries.muxOpen() != 0) return kNotStarted;
  if (DriverEntries.muxSetPictures != nullptr) DriverEntries.muxSetPictures(0);
  dev.scanning = true;
  if (DriverEntries.muxMeasure != nullptr) DriverEntries.muxMeasure();
  return kDone;
}

int32_t TPlate::StopContinuous() {
  if (!IsOpen) return TPlateDriver::kNotOpen;
  Device& dev = Dev();
  if (!dev.scanning) return kNotStarted;
  // With this setting off the multiplexer goes on measuring: scanning stays true, images can still
  // be read, and the next start returns at once.
  if (!StopAcquiContinue) return kDone;
  dev.scanning = false;
  if (DriverEntries.muxClose != nullptr) DriverEntries.muxClose();
  return kDone;
}

bool TPlate::Scanning() const {
  return device_ && device_->scanning;
}

}  // namespace vardbox
