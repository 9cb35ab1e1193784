// A serial port over termios: raw 8N1 lines, reads and writes bounded by time-outs
// kept with poll, and the machine's serial devices found by name.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace platform {

// How long reads and writes wait.
struct SerialTimeouts {
  bool immediate = false;  // a read returns at once with what has arrived
  int readTotalMs = 1000;  // otherwise a read waits at most this long for all it asks
  int writeTotalMs = 1000;
};

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens a device for reading and writing, kept from other openers and from child
  // processes; false when it cannot be opened or is no terminal.
  bool open(const std::filesystem::path& device);
  // Takes over a descriptor opened elsewhere in this process; it is closed by close().
  bool adopt(int fd);
  void close();
  bool isOpen() const { return fd_.load() >= 0; }
  int handle() const { return fd_.load(); }

  // Raw line at `baud` (one of the standard rates), 8 data bits, no parity, 1 stop bit,
  // no flow control.
  bool setLine(int baud);
  void setTimeouts(const SerialTimeouts& timeouts);
  SerialTimeouts timeouts() const;

  // One read of up to buffer.size() bytes, bounded by the time-outs; the bytes read,
  // or -1 when the port fails before any byte came.
  int read(std::span<uint8_t> buffer);
  // A reply: waits at most `firstByteMs` for its first byte, then takes bytes until the
  // buffer is full or `gapMs` pass after the last byte received; -1 as for read.
  int readReply(std::span<uint8_t> buffer, int firstByteMs, int gapMs);
  // Writes all bytes within the write time-out; the bytes written, -1 on failure.
  int write(std::span<const uint8_t> data);
  // Drops what waits in both directions.
  bool purge();
  // Drops what has been received and not read yet.
  bool purgeInput();

 private:
  std::atomic<int> fd_{-1};
  std::atomic<bool> immediate_{false};
  std::atomic<int> readTotalMs_{1000};
  std::atomic<int> writeTotalMs_{1000};
};

// The serial devices of the machine: /dev/ttyS*, ttyUSB* and ttyACM*, in name order.
std::vector<std::filesystem::path> listSerialPorts(const std::filesystem::path& devFolder = "/dev");

// True when `fd` is an open terminal on the device file `device` (the same device
// number), so that a handle given by number can be trusted to be that port.
bool isSameTerminal(int fd, const std::filesystem::path& device);

}  // namespace platform
