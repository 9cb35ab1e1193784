/*
 * Reaches the plate through one libusb device handle that both pipes share. The first OpenPipe
 * opens and claims the device, closing the last pipe lets it go, and open_ merely records which
 * pipes are in use. Requests become control transfers through Control, while Read takes bulk data
 * from the endpoint that belongs to the pipe. Both fail unless their pipe is open, and a set flag
 * in open_ implies a valid device_. Nothing here locks, so threads must not open or close pipes
 * while another uses them.
 */
#include "plates/libusb_transport.h"

#include <libusb.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <vector>

namespace vardbox {

namespace {

constexpr const char* kUsbSection = "USB";
constexpr unsigned kControlTimeoutMs = 2000;  // a request the plate has not answered by then failed
constexpr int kPlateInterface = 0;            // the plate's one USB interface

// Decimal, or hexadecimal after "0x"; anything else (or too large) gives `def`.
template <typename T>
T ReadNumber(const platform::IniFile& settings, const char* key, T def) {
  std::string text = settings.readString(kUsbSection, key);
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.erase(0, 2);
    base = 16;
  }
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be digits of the base and fit T: for uint8_t, "0x1FF" is 511, above 255,
  // and gives `def`.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
      value > std::numeric_limits<T>::max()) {
    return def;
  }
  return static_cast<T>(value);
}

bool Matches(libusb_device* device, const UsbSettings& settings) {
  libusb_device_descriptor descriptor{};
  return libusb_get_device_descriptor(device, &descriptor) == 0 &&
         descriptor.idVendor == settings.vendorId && descriptor.idProduct == settings.productId;
}

std::size_t PipeIndex(PlatePipe pipe) {
  return static_cast<std::size_t>(pipe);
}

}  // namespace

UsbSettings ReadUsbSettings(const platform::IniFile& settings) {
  UsbSettings usb;
  usb.vendorId = ReadNumber<uint16_t>(settings, "VendorId", usb.vendorId);
  usb.productId = ReadNumber<uint16_t>(settings, "ProductId", usb.productId);
  usb.dataEndpoint = ReadNumber<uint8_t>(settings, "DataEndpoint", usb.dataEndpoint);
  usb.infoEndpoint = ReadNumber<uint8_t>(settings, "InfoEndpoint", usb.infoEndpoint);
  return usb;
}

LibusbTransport::LibusbTransport(const UsbSettings& settings) : settings_(settings) {
  // A null context marks the failed start; CountDevices then finds nothing and OpenDevice refuses.
  if (libusb_init(&context_) != 0) context_ = nullptr;
}

LibusbTransport::~LibusbTransport() {
  // The handle belongs to the context, so it must be closed before libusb_exit.
  CloseDevice();
  if (context_ != nullptr) libusb_exit(context_);
}

int LibusbTransport::CountDevices() {
  if (context_ == nullptr || settings_.vendorId == 0) return 0;
  libusb_device** list = nullptr;
  const ssize_t count = libusb_get_device_list(context_, &list);
  int found = 0;
  // On an error count is negative, so the loop does not run and the result is 0.
  for (ssize_t i = 0; i < count; ++i) {
    if (Matches(list[i], settings_)) ++found;
  }
  if (list != nullptr) libusb_free_device_list(list, 1);
  return found;
}

// `member` counts from 0 among the matching devices only, in the order libusb lists them.
bool LibusbTransport::OpenDevice(int member) {
  if (context_ == nullptr || settings_.vendorId == 0 || member < 0) return false;
  libusb_device** list = nullptr;
  const ssize_t count = libusb_get_device_list(context_, &list);
  libusb_device* chosen = nullptr;
  int seen = 0;
  for (ssize_t i = 0; i < count && chosen == nullptr; ++i) {
    // seen advances only on a match: for member 1 the first match compares 0 and is passed over,
    // the second compares 1 and is chosen.
    if (Matches(list[i], settings_) && seen++ == member) chosen = list[i];
  }
  bool opened = chosen != nullptr && libusb_open(chosen, &device_) == 0;
  // Freeing drops the list's references to its devices, so it has to follow libusb_open, which
  // takes a reference of its own.
  if (list != nullptr) libusb_free_device_list(list, 1);
  if (!opened) {
    device_ = nullptr;
    return false;
  }
  // With this set, claiming the interface detaches a kernel driver and releasing it attaches the
  // driver again. The result is ignored because not every platform supports it; the claim below
  // decides.
  libusb_set_auto_detach_kernel_driver(device_, 1);
  if (libusb_claim_interface(device_, kPlateInterface) != 0) {
    libusb_close(device_);
    device_ = nullptr;
    return false;
  }
  member_ = member;
  return true;
}

void LibusbTransport::CloseDevice() {
  // Both pipes lose their device here, so both flags fall, even when only one pipe asked for the
  // change.
  open_ = {};
  if (device_ == nullptr) return;
  libusb_release_interface(device_, kPlateInterface);
  libusb_close(device_);
  device_ = nullptr;
  member_ = -1;
}

bool LibusbTransport::OpenPipe(PlatePipe pipe, int member) {
  // Reopening the only open pipe closes and reopens the device; with the other pipe open, the
  // device stays as it is.
  ClosePipe(pipe);
  // There is a single handle, so asking for another member also closes the other pipe.
  if (device_ != nullptr && member_ != member) CloseDevice();
  if (device_ == nullptr && !OpenDevice(member)) return false;
  open_[PipeIndex(pipe)] = true;
  return true;
}

void LibusbTransport::ClosePipe(PlatePipe pipe) {
  open_[PipeIndex(pipe)] = false;
  if (!open_[0] && !open_[1]) CloseDevice();
}

bool LibusbTransport::IsPipeOpen(PlatePipe pipe) const {
  return open_[PipeIndex(pipe)];
}

bool LibusbTransport::Control(PlatePipe pipe, bool in, const RequestBlock& block,
                              std::span<uint8_t> data) {
  if (!IsPipeOpen(pipe)) return false;
  const UsbRequest request = DecodeRequestBlock(block);
  // A control transfer has an 8-bit request and 16-bit value, index and length.
  if (request.code > 0xFF || request.value > 0xFFFF || request.index > 0xFFFF ||
      data.size() > 0xFFFF) {
    return false;
  }
  // Vendor and device give 0x40; the IN direction adds 0x80, making 0xC0.
  const uint8_t type =
      static_cast<uint8_t>(int{LIBUSB_REQUEST_TYPE_VENDOR} | int{LIBUSB_RECIPIENT_DEVICE} |
                           int{in ? LIBUSB_ENDPOINT_IN : LIBUSB_ENDPOINT_OUT});
  const int done = libusb_control_transfer(device_, type, static_cast<uint8_t>(request.code),
                                           static_cast<uint16_t>(request.value),
                                           static_cast<uint16_t>(request.index), data.data(),
                                           static_cast<uint16_t>(data.size()), kControlTimeoutMs);
  // libusb returns the bytes moved or a negative error, so a short transfer fails too, and a
  // request without data succeeds with 0.
  return done == static_cast<int>(data.size());
}

bool LibusbTransport::RequestIn(PlatePipe pipe, const RequestBlock& block,
                                std::span<uint8_t> reply) {
  // A failed or short reply leaves the caller's buffer as it was.
  std::vector<uint8_t> received(reply.size());
  if (!Control(pipe, true, block, received)) return false;
  std::copy(received.begin(), received.end(), reply.begin());
  return true;
}

bool LibusbTransport::RequestOut(PlatePipe pipe, const RequestBlock& block) {
  return Control(pipe, false, block, {});
}

int LibusbTransport::Read(PlatePipe pipe, std::span<uint8_t> buffer, int timeoutMs) {
  if (!IsPipeOpen(pipe)) return -1;
  const uint8_t endpoint =
      pipe == PlatePipe::kData ? settings_.dataEndpoint : settings_.infoEndpoint;
  int transferred = 0;
  const int result =
      libusb_bulk_transfer(device_, endpoint, buffer.data(), static_cast<int>(buffer.size()),
                           &transferred, static_cast<unsigned>(std::max(timeoutMs, 0)));
  // A timeout is no failure: whatever arrived before it is returned, 0 when nothing did. Note that
  // libusb takes a timeout of 0 as no limit.
  if (result == 0 || result == LIBUSB_ERROR_TIMEOUT) return transferred;
  return -1;
}

}  // namespace vardbox
