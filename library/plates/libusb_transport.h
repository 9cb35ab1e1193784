// The real native plates over libusb-1.0: the plate is the device of the vendor and
// product ids that Vardbox.ini names; its data and information pipes are two of its
// IN endpoints; every request is a vendor control transfer whose request is the
// request code (value and index as they stand).
#pragma once

#include <array>
#include <cstdint>

#include "platform/plate_transport.h"
#include "platform/ini.h"

struct libusb_context;
struct libusb_device_handle;

namespace vardbox {

// Vardbox.ini [USB]: VendorId, ProductId, DataEndpoint, InfoEndpoint, each decimal
// or hexadecimal with "0x". Ids of 0 (the default) name no device.
struct UsbSettings {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint8_t dataEndpoint = 0x82;  // bulk IN endpoint of the images
  uint8_t infoEndpoint = 0x84;  // bulk IN endpoint of the walkway's information
};

UsbSettings ReadUsbSettings(const platform::IniFile& settings);

class LibusbTransport : public PlateTransport {
 public:
  explicit LibusbTransport(const UsbSettings& settings);
  ~LibusbTransport() override;
  LibusbTransport(const LibusbTransport&) = delete;
  LibusbTransport& operator=(const LibusbTransport&) = delete;

  int CountDevices() override;
  bool OpenPipe(PlatePipe pipe, int member) override;
  void ClosePipe(PlatePipe pipe) override;
  bool IsPipeOpen(PlatePipe pipe) const override;
  bool RequestIn(PlatePipe pipe, const RequestBlock& block, std::span<uint8_t> reply) override;
  bool RequestOut(PlatePipe pipe, const RequestBlock& block) override;
  int Read(PlatePipe pipe, std::span<uint8_t> buffer, int timeoutMs) override;

 private:
  bool OpenDevice(int member);
  void CloseDevice();
  bool Control(PlatePipe pipe, bool in, const RequestBlock& block, std::span<uint8_t> data);

  UsbSettings settings_;
  libusb_context* context_ = nullptr;
  libusb_device_handle* device_ = nullptr;
  int member_ = -1;
  std::array<bool, 2> open_{};
};

}  // namespace vardbox
