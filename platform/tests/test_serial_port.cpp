// The serial port on a pseudo-terminal: the line, reads bounded by their time-outs,
// writes, purges, and telling a handed-over descriptor from another.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/serial_port.h"
#include "platform/tests/temp_folder_test.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

int ElapsedMs(Clock::time_point since) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// A pseudo-terminal: the test talks on the master, the port opens the slave.
class Pty {
 public:
  // Each step runs only if the one before succeeded, and path_ is set last. An empty path_
  // therefore stands for a failure at any step, which ok() reports. O_NOCTTY keeps the terminal
  // from becoming the controlling one of the test process.
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
      char name[128];
      if (ptsname_r(master_, name, sizeof name) == 0) path_ = name;
    }
  }
  ~Pty() {
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  // A fatal assertion needs a function returning void, and it leaves only send(): the calling test
  // goes on after a short write.
  void send(const std::string& bytes) const {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Takes up to 256 bytes that the port has written. The pause gives them time to arrive, and the
  // master is non-blocking for this one read, so silence gives an empty string instead of a hang.
  // The old flags are put back afterwards.
  std::string receive() const {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    char buffer[256];
    const int flags = ::fcntl(master_, F_GETFL);
    ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    ::fcntl(master_, F_SETFL, flags);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }

 private:
  int master_ = -1;
  std::filesystem::path path_;
};

class SerialPortTest : public ::testing::Test {
 protected:
  // A skip or a fatal failure here keeps the test body from running, so the tests can count on an
  // open port at 57600.
  void SetUp() override {
    if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
    ASSERT_TRUE(port.open(pty.path()));
    ASSERT_TRUE(port.setLine(57600));
  }
  // A failed read gives "<fail>" and one that timed out gives "", so tests can tell the two apart.
  std::string read(std::size_t n) {
    std::string buffer(n, '\0');
    const int got = port.read({reinterpret_cast<uint8_t*>(buffer.data()), n});
    return got < 0 ? "<fail>" : buffer.substr(0, static_cast<std::size_t>(got));
  }

  // Members are destroyed in reverse order, so the port closes its end before the master goes
  // away.
  Pty pty;
  SerialPort port;
};

TEST_F(SerialPortTest, OpensTheLineRawAtTheRateAskedAndCloseOnExec) {
  termios t{};
  ASSERT_EQ(tcgetattr(port.handle(), &t), 0);
  EXPECT_EQ(cfgetospeed(&t), B57600);
  // CSIZE covers several bits, so the whole field is compared with CS8 rather than one bit tested.
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  // With ICANON the terminal would hold bytes back until a line end, and with ECHO it would send
  // received bytes back to the peer.
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(t.c_iflag & ICRNL, 0u) << "a carriage return arrives as it was sent";
  EXPECT_TRUE(fcntl(port.handle(), F_GETFD) & FD_CLOEXEC);
  EXPECT_FALSE(port.setLine(12345)) << "not a standard rate";
}

TEST_F(SerialPortTest, AReadReturnsAsSoonAsItsBytesHaveCome) {
  // Twelve characters and the carriage return make exactly the 13 bytes asked for, so the read has
  // no reason to wait further.
  pty.send("0123456789AB\r");
  const auto start = Clock::now();
  EXPECT_EQ(read(13), "0123456789AB\r");
  EXPECT_LT(ElapsedMs(start), 500);
}

TEST_F(SerialPortTest, AReadWaitsAtMostItsTimeOutAndReturnsWhatCame) {
  // Only 2 of the 13 bytes come, so the read must use up its 150 ms and then hand over those 2.
  // The lower bound of 140 leaves a little tolerance, and the upper one leaves room for a slow
  // machine.
  port.setTimeouts({false, 150, 1000});
  pty.send("OK");
  const auto start = Clock::now();
  EXPECT_EQ(read(13), "OK");
  const int elapsed = ElapsedMs(start);
  EXPECT_GE(elapsed, 140);
  EXPECT_LT(elapsed, 1000);
}

TEST_F(SerialPortTest, AnImmediateReadTakesWhatHasArrivedWithoutWaiting) {
  // The time-out is 1000 ms, so an empty result in under 100 ms shows that the immediate flag
  // overrides it.
  port.setTimeouts({true, 1000, 1000});
  const auto start = Clock::now();
  EXPECT_EQ(read(13), "");
  EXPECT_LT(ElapsedMs(start), 100);
  pty.send("ABC");
  // An immediate read does not wait for bytes still on their way, so they get time to arrive
  // first.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(read(13), "ABC");
}

TEST_F(SerialPortTest, AReplyIsWaitedForFromItsLastByte) {
  // Three pieces 30 ms apart arrive as one reply when the gap allowed is 80 ms.
  std::thread sender([this] {
    // The pieces leave at about 0, 30 and 60 ms. Each gap is below 80 ms, so the wait starts anew
    // with each piece and the reply ends only after the carriage return.
    for (const char* piece : {"BAD", "COM", "\r"}) {
      pty.send(piece);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  });
  uint8_t buffer[81];
  const int n = port.readReply(buffer, 500, 80);
  sender.join();
  // A negative n would turn into a huge length, so a failure is shown as an empty text.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), n > 0 ? n : 0), "BADCOM\r");
}

TEST_F(SerialPortTest, AReplyThatNeverComesEndsAtTheFirstByteWait) {
  uint8_t buffer[81];
  const auto start = Clock::now();
  // Silence gives 0, not an error. The gap of 50 ms plays no part, as it counts only once a byte
  // has come.
  EXPECT_EQ(port.readReply(buffer, 100, 50), 0);
  const int elapsed = ElapsedMs(start);
  EXPECT_GE(elapsed, 90);
  EXPECT_LT(elapsed, 800);
}

TEST_F(SerialPortTest, WritesReachThePeer) {
  const std::string command = "ST\r";
  EXPECT_EQ(port.write({reinterpret_cast<const uint8_t*>(command.data()), command.size()}), 3);
  EXPECT_EQ(pty.receive(), "ST\r");
}

TEST_F(SerialPortTest, APurgeDropsWhatWaitsToBeRead) {
  port.setTimeouts({false, 100, 1000});
  pty.send("stale bytes\r");
  // Without the pause the stale bytes could arrive after the purge and be read as fresh ones.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(port.purge());
  pty.send("fresh\r");
  // Had the purge left anything, these 6 bytes would be "stale " instead.
  EXPECT_EQ(read(6), "fresh\r");
  pty.send("stale again\r");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(port.purgeInput());
  EXPECT_EQ(read(6), "");
}

TEST_F(SerialPortTest, AClosedPortNeitherReadsNorWrites) {
  port.close();
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(read(3), "<fail>");
  const uint8_t byte = 'x';
  EXPECT_EQ(port.write({&byte, 1}), -1);
  EXPECT_FALSE(port.purge());
}

TEST(SerialPortOpen, RefusesWhatIsNoTerminal) {
  SerialPort port;
  EXPECT_FALSE(port.open("/nonexistent/ttyS99"));
  // /dev/null can be opened, unlike the path before it, so here it is the terminal check that
  // refuses.
  EXPECT_FALSE(port.open("/dev/null"));
  EXPECT_FALSE(port.isOpen());
  EXPECT_FALSE(port.adopt(-1));
}

TEST(SerialPortAdopt, TakesOverATerminalOfThisProcessAndClosesItAtTheEnd) {
  Pty pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
  // Opened without O_NONBLOCK and O_CLOEXEC on purpose: the checks below then show that adopt()
  // sets both.
  const int fd = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  {
    // The inner block ends the port's life before the descriptor is looked at again.
    SerialPort port;
    ASSERT_TRUE(port.adopt(fd));
    EXPECT_EQ(port.handle(), fd);
    EXPECT_TRUE(fcntl(fd, F_GETFL) & O_NONBLOCK);
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
  }
  // fcntl gives -1 for a descriptor that is no longer open.
  EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "closed with the port";
}

TEST(SerialPortSameTerminal, TellsTheNamedPortFromAnyOtherDescriptor) {
  Pty pty;
  Pty other;
  if (!pty.ok() || !other.ok()) GTEST_SKIP() << "no pseudo-terminal";
  const int fd = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  const int otherFd = ::open(other.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  const int file = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  EXPECT_TRUE(isSameTerminal(fd, pty.path()));
  EXPECT_FALSE(isSameTerminal(otherFd, pty.path())) << "a terminal on another port";
  // Both sides name the same device here, so being the same file is not enough.
  EXPECT_FALSE(isSameTerminal(file, "/dev/null")) << "not a terminal";
  EXPECT_FALSE(isSameTerminal(-1, pty.path()));
  EXPECT_FALSE(isSameTerminal(fd, "/nonexistent/tty"));
  ::close(fd);
  ::close(otherFd);
  ::close(file);
}

class SerialPortListTest : public testing::TempFolderTest {};

TEST_F(SerialPortListTest, ListsTheSerialDevicesByNameInOrder) {
  // Of these ten names only four count: ttyS, ttyUSB or ttyACM followed by a number. A bare
  // prefix, a letter in place of the number, and other device names are left out. The entries are
  // plain empty files, so the listing goes by name alone.
  for (const char* name : {"ttyS1", "ttyS0", "ttyUSB0", "ttyACM10", "tty0", "ttyS", "ttySX",
                           "ttyUSB", "console", "ttyAMA0"}) {
    writeBytes(dir() / name, "");
  }
  const auto ports = listSerialPorts(dir());
  // The size must be right before the elements are indexed. They come in character order, so
  // ttyACM10 stands before ttyS0.
  ASSERT_EQ(ports.size(), 4u);
  EXPECT_EQ(ports[0].filename(), "ttyACM10");
  EXPECT_EQ(ports[1].filename(), "ttyS0");
  EXPECT_EQ(ports[2].filename(), "ttyS1");
  EXPECT_EQ(ports[3].filename(), "ttyUSB0");
  EXPECT_TRUE(listSerialPorts(dir() / "missing").empty());
}

}  // namespace
}  // namespace platform
