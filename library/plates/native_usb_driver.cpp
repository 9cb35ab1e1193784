// The native USB family (Lovra, Melka, Melkax): the library speaks the plate's own
// protocol over the transport, one image per trigger, corrected as it comes.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "platform/plate_transport.h"
#include "plates/plate_corrections.h"
#include "plates/plate_device_part.h"
#include "plates/plate_driver.h"
#include "plates/plate_transport_factory.h"
#include "plates/plate_unit_state.h"
#include "plates/usb_plate_open.h"
#include "plates/usb_protocol.h"
#include "settings/box_log.h"
#include "settings/library_settings.h"
#include "settings/message_pump.h"

namespace vardbox {

namespace {

// Images per second at most.
constexpr int32_t kNativeMaxRate = 250;
// Settle delays of the open, in milliseconds.
constexpr uint32_t kRetryDelayMs = 100;
constexpr uint32_t kWarmUpCloseMs = 150;
constexpr uint32_t kReopenSettleMs = 200;
// Threshold byte taken when the configuration cannot be read.
constexpr uint8_t kDefaultConfigThreshold = 2;
constexpr std::size_t kConfigurationBytes = 4;
// Native plates are read one image at a time; a larger count reads nothing.
constexpr int kMostNativeCount = 4;
// An overlapped read is given this long.
constexpr int kOverlappedReadMs = 2000;
// Room beyond the image, so that a longer frame shows as one.
constexpr std::size_t kFrameRoom = 256;

class TNativeUsbDriver final : public TPlateDriver {
 public:
  int32_t Open(TPlate& plate) const override {
    if (!plate.IsOpen && !OpenDevice(plate)) return kNotOpen;
    return plate.IsOpen ? kOpen : kNotOpen;
  }

  void Configure(TPlate& plate) const override {
    PlateTransport* t = TransportOf(plate);
    std::array<uint8_t, kConfigurationBytes> configuration{};
    DeviceOf(plate).configThreshold = t != nullptr &&
                                              ReadPlateMemory(*t, kMemoryConfiguration, configuration)
                                          ? configuration[3]
                                          : kDefaultConfigThreshold;
    if (HasGhostTable(plate.Model)) plate.LoadGhostTable();
  }

  void Read(TPlate& plate, uint8_t* destination, int count) const override {
    if (count > kMostNativeCount) return;
    const uint16_t size = plate.SensorCount;
    std::vector<uint8_t> frame(size + kFrameRoom);
    int received = -1;
    if (PlateTransport* t = TransportOf(plate)) {
      AcquisitionControl(*t, 0, 0);
      received = t->Read(PlatePipe::kData, frame, UsbOverlapped ? kOverlappedReadMs : 0);
      if (UsbOverlapped && received <= 0) {
        DebugTrace(received == 0 ? "wait exit by Timeout " : "wait exit by Failed -1");
      }
    }
    const std::span<uint8_t> image(destination, size);
    if (received == size) {
      std::copy_n(frame.begin(), size, image.begin());
      auto& dev = DeviceOf(plate);
      NativeCorrection c;
      c.model = plate.Model;
      c.columns = plate.NbCapX;
      c.lines = plate.NbCapY;
      c.threshold = dev.configThreshold;
      c.lineOff = LigneOff;
      c.positioner = Positioner;
      c.diagLevels = DiagLevels;
      c.ghostFiltered = GhostFiltered;
      c.ghostColumnZpd = GhostColumnZpd;
      c.ghostEnabled = GhostEnabled;
      c.ghosts = &dev.ghostList;
      CorrectNativeImage(image, c);
    } else {
      std::fill(image.begin(), image.end(), 0);
    }
    PumpMessages();
  }

 private:
  bool OpenDevice(TPlate& plate) const {
    PlateTransport* t = TransportOf(plate);
    if (t == nullptr) return false;
    // The waits and the warm-up are the device's needs: a real plate has them, a
    // device that answers at once is set up once without waiting.
    int32_t side = ZorpadInit(*t, DiagLevels);
    if (side <= 0) {
      t->Settle(kRetryDelayMs);
      side = ZorpadInit(*t, DiagLevels);
    }
    if (side > 0 && t->NeedsWarmUp()) {
      // A first read after power-up may fail: read one image and open again.
      plate.Stop();
      std::vector<uint8_t> scratch(plate.SensorCount);
      plate.ReadImage(scratch.data(), 1);
      t->ClosePipe(PlatePipe::kData);
      t->Settle(kWarmUpCloseMs);
      side = ZorpadInit(*t, DiagLevels);
      t->Settle(kReopenSettleMs);
    }
    if (side <= 0) {
      side = ZorpadInit(*t, DiagLevels);
      t->Settle(kReopenSettleMs);
    }
    if (side <= 0) {
      plate.IsOpen = false;
      return false;
    }
    // A plate of another size than the model named would be read wrongly: leave it closed.
    if (side != NativeSide(plate.Model)) {
      t->ClosePipe(PlatePipe::kData);
      plate.IsOpen = false;
      return false;
    }
    plate.IsOpen = true;
    plate.NbCapX = plate.NbCapY = static_cast<uint16_t>(side);
    plate.SensorCount = static_cast<uint16_t>(side * side);
    plate.MaxRate = kNativeMaxRate;
    Configure(plate);
    plate.Normalise = true;
    return true;
  }
};

}  // namespace

const TPlateDriver& NativeUsbDriver() {
  static const TNativeUsbDriver driver;
  return driver;
}

}  // namespace vardbox
