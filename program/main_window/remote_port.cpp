/*
 * Opens a serial device, gathers bytes as the event loop reports them, and passes on complete
 * lines. The device name must be set before opening; the notifier, the port and the pending text
 * then live and end together.
 */
#include "main_window/remote_port.h"

#include <QSocketNotifier>
#include <array>

namespace vard99 {

std::filesystem::path RemotePortDevice(int portNumber, const std::string& portDevice) {
  if (portNumber <= 0) return {};
  if (!portDevice.empty()) return portDevice;
  return "/dev/ttyS" + std::to_string(portNumber - 1);
}

RemotePort::RemotePort(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("ComPort1"));
}

RemotePort::~RemotePort() {
  // The notifier watches the port's handle, so it goes first. Unlike Close, destruction does not
  // run OnAfterClose.
  notifier_.reset();
  port_.close();
}

bool RemotePort::Open() {
  Close();
  if (name_.empty() || !port_.open(name_)) return false;
  if (!port_.setLine(kBaud)) {
    port_.close();
    return false;
  }
  port_.setTimeouts({.immediate = true});
  port_.purgeInput();
  pending_.clear();
  notifier_ = std::make_unique<QSocketNotifier>(port_.handle(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadAvailable(); });
  if (OnAfterOpen) OnAfterOpen();
  return true;
}

void RemotePort::Close() {
  if (!port_.isOpen()) return;
  notifier_.reset();
  port_.close();
  pending_.clear();
  if (OnAfterClose) OnAfterClose();
}

void RemotePort::ReadAvailable() {
  std::array<uint8_t, 512> buffer{};
  const int n = port_.read(buffer);
  if (n <= 0) {
    // Readable with nothing to read: the other end has gone; stop listening.
    notifier_->setEnabled(false);
    return;
  }
  pending_.append(reinterpret_cast<const char*>(buffer.data()), std::size_t(n));
  for (std::size_t end; (end = pending_.find("\r\n")) != std::string::npos;) {
    const std::string line = pending_.substr(0, end + 2);
    // The line leaves the buffer before its handler runs, because a handler that closes the port
    // also clears the buffer.
    pending_.erase(0, end + 2);
    if (OnRxLine) OnRxLine(line);
    if (!port_.isOpen()) return;  // the handler closed the port
  }
  // Measured after complete lines are taken out, so just an unfinished line counts.
  if (pending_.size() > kQueueBytes) pending_.clear();
}

}  // namespace vard99
