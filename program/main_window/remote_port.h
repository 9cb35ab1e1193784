// The serial remote control's port (ComPort1): 115200 baud, 8N1, raw; what arrives is
// cut into lines ending in CR LF, each handed on with its terminator, on the main
// thread's event loop.
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/serial_port.h"

class QSocketNotifier;

namespace vard99 {

// The device of the remote port for the settings' port number: `portDevice` when it
// names one, else /dev/ttyS<n-1> (port 1 is the first serial port); empty for n <= 0.
std::filesystem::path RemotePortDevice(int portNumber, const std::string& portDevice);

class RemotePort : public QObject {
  Q_OBJECT

 public:
  explicit RemotePort(QObject* parent = nullptr);
  ~RemotePort() override;

  void setPortName(const std::filesystem::path& device) { name_ = device; }
  const std::filesystem::path& portName() const { return name_; }
  // False when the port cannot be opened (it stays closed).
  bool Open();
  void Close();
  bool Connected() const { return port_.isOpen(); }

  std::function<void()> OnAfterOpen, OnAfterClose;
  std::function<void(const std::string&)> OnRxLine;

 private:
  void ReadAvailable();

  static constexpr int kBaud = 115200;
  // The queues of the original component; a line longer than this is dropped.
  static constexpr std::size_t kQueueBytes = 8192;

  std::filesystem::path name_;
  platform::SerialPort port_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::string pending_;
};

}  // namespace vard99
