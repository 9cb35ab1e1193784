/*
 * Talks to a terminal device through a non-blocking descriptor kept in fd_, where -1 stands for a
 * closed port. open() or adopt() installs the descriptor and setLine() then makes the line raw,
 * with reads that return at once. read(), readReply() and write() load fd_ once, then alternate
 * between a system call that moves what it can and a poll for the time still allowed. Two free
 * functions list serial devices by name and compare a descriptor with a device file.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The cast drops fractions of a millisecond, so 0.9 ms left counts as 0, which the callers take as
// the time-out.
int MsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

speed_t SpeedOf(int baud) {
  switch (baud) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;
  }
}

// Waits for `events` on fd for at most `ms`; false on time-out or when the line is gone.
bool WaitFor(int fd, short events, int ms) {
  // poll reports hang-ups and errors unasked, so n > 0 alone does not mean ready. Bytes still
  // waiting on a dropped line set POLLIN as well and are still read.
  pollfd p{fd, events, 0};
  for (;;) {
    const int n = ::poll(&p, 1, ms);
    if (n < 0 && errno == EINTR) continue;
    return n > 0 && (p.revents & events) != 0;
  }
}

// Takes what has arrived without waiting: the bytes read (0 when none), -1 when the
// line failed or is gone.
int ReadAvailable(int fd, std::span<uint8_t> buffer) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) return static_cast<int>(n);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return 0;
    // With VMIN and VTIME at 0, read() gives 0 on an idle line. A line that has hung up gives 0
    // too, but there isatty() fails.
    if (n == 0 && ::isatty(fd)) return 0;  // a raw line with nothing waiting
    return -1;
  }
}

}  // namespace

SerialPort::~SerialPort() {
  close();
}

bool SerialPort::open(const std::filesystem::path& device) {
  close();
  // Non-blocking, so that a line without carrier does not hold the open; waits go by poll.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // Not shared: a second opener of the port is refused.
  if (!::isatty(fd) || ::ioctl(fd, TIOCEXCL) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool SerialPort::adopt(int fd) {
  if (fd < 0 || !::isatty(fd)) return false;
  // Adopting the descriptor already held must not close it; a different one held before is closed
  // first.
  if (fd_.load() != fd) close();
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  fd_ = fd;
  return true;
}

void SerialPort::close() {
  // The exchange hands the descriptor to one caller only, so overlapping calls cannot close the
  // same number twice.
  const int fd = fd_.exchange(-1);
  if (fd >= 0) ::close(fd);
}

bool SerialPort::setLine(int baud) {
  const int fd = fd_.load();
  const speed_t speed = SpeedOf(baud);
  // B0 marks a rate missing from the table. It must not reach the driver, where it means hanging
  // up the line.
  if (fd < 0 || speed == B0) return false;
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return false;
  ::cfmakeraw(&t);
  t.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
  // CSIZE is a mask of several bits, cleared above before CS8 is set. CLOCAL ignores the modem
  // control lines and CREAD enables the receiver.
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  // Reads never block in the driver: the time-outs are kept by poll.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0) return false;
  return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

void SerialPort::setTimeouts(const SerialTimeouts& timeouts) {
  immediate_ = timeouts.immediate;
  readTotalMs_ = std::max(0, timeouts.readTotalMs);
  writeTotalMs_ = std::max(0, timeouts.writeTotalMs);
}

SerialTimeouts SerialPort::timeouts() const {
  return {immediate_.load(), readTotalMs_.load(), writeTotalMs_.load()};
}

int SerialPort::read(std::span<uint8_t> buffer) {
  const int fd = fd_.load();
  if (fd < 0) return -1;
  const bool immediate = immediate_.load();
  // One deadline covers the whole call: with 1000 ms, bytes arriving after 300 ms leave 700 ms for
  // the rest.
  const auto deadline = Clock::now() + std::chrono::milliseconds(readTotalMs_.load());
  std::size_t got = 0;
  while (got < buffer.size()) {
    const int n = ReadAvailable(fd, buffer.subspan(got));
    // Bytes already received are returned in preference to the error, which is left for a later
    // call to meet.
    if (n < 0) return got > 0 ? static_cast<int>(got) : -1;
    got += static_cast<std::size_t>(n);
    if (n > 0 || got == buffer.size()) continue;
    if (immediate) break;
    const int left = MsLeft(deadline);
    if (left == 0 || !WaitFor(fd, POLLIN, left)) break;
  }
  return static_cast<int>(got);
}

int SerialPort::readReply(std::span<uint8_t> buffer, int firstByteMs, int gapMs) {
  const int fd = fd_.load();
  if (fd < 0) return -1;
  std::size_t got = 0;
  // With 500 and 20, the first byte may take 500 ms, then each piece received allows 20 ms more.
  // Only the buffer's size bounds the total.
  int wait = std::max(0, firstByteMs);
  while (got < buffer.size()) {
    const int n = ReadAvailable(fd, buffer.subspan(got));
    if (n < 0) return got > 0 ? static_cast<int>(got) : -1;
    got += static_cast<std::size_t>(n);
    if (n > 0) {
      wait = std::max(0, gapMs);  // measured again from the bytes just received
      continue;
    }
    if (!WaitFor(fd, POLLIN, wait)) break;
  }
  return static_cast<int>(got);
}

int SerialPort::write(std::span<const uint8_t> data) {
  const int fd = fd_.load();
  if (fd < 0) return -1;
  const auto deadline = Clock::now() + std::chrono::milliseconds(writeTotalMs_.load());
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN means the output queue is full, which is worth waiting for until the deadline.
    if (n < 0 && errno != EAGAIN) return -1;
    const int left = MsLeft(deadline);
    if (left == 0 || !WaitFor(fd, POLLOUT, left)) break;
  }
  // A partial write also gives -1; empty data gives 0.
  return done == data.size() ? static_cast<int>(done) : -1;
}

bool SerialPort::purge() {
  const int fd = fd_.load();
  return fd >= 0 && ::tcflush(fd, TCIOFLUSH) == 0;
}

bool SerialPort::purgeInput() {
  const int fd = fd_.load();
  return fd >= 0 && ::tcflush(fd, TCIFLUSH) == 0;
}

std::vector<std::filesystem::path> listSerialPorts(const std::filesystem::path& devFolder) {
  static constexpr const char* kPrefixes[] = {"ttyS", "ttyUSB", "ttyACM"};
  std::vector<std::filesystem::path> ports;
  std::error_code ec;
  // With `ec`, a folder that cannot be opened yields no entries instead of throwing, so the list
  // is empty.
  for (const auto& entry : std::filesystem::directory_iterator(devFolder, ec)) {
    const std::string name = entry.path().filename().string();
    for (const char* prefix : kPrefixes) {
      const std::string p = prefix;
      // At least one digit must follow the prefix: ttyS0 is taken, ttyS and ttyS0x are not.
      if (name.size() > p.size() && name.compare(0, p.size(), p) == 0 &&
          std::all_of(name.begin() + p.size(), name.end(),
                      [](char c) { return c >= '0' && c <= '9'; })) {
        ports.push_back(entry.path());
      }
    }
  }
  // The order is that of text, so ttyS10 comes before ttyS2.
  std::sort(ports.begin(), ports.end());
  return ports;
}

bool isSameTerminal(int fd, const std::filesystem::path& device) {
  if (fd < 0 || !::isatty(fd)) return false;
  struct stat open {};
  struct stat named {};
  // stat follows links, so a link to the device compares equal to it.
  if (::fstat(fd, &open) != 0 || ::stat(device.c_str(), &named) != 0) return false;
  return S_ISCHR(open.st_mode) && S_ISCHR(named.st_mode) && open.st_rdev == named.st_rdev;
}

}  // namespace platform
