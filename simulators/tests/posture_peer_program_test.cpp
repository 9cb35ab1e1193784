// The posture plate peer as the program the demo starts: the device it prints, and the
// instructions it takes while it serves (a damaged stream, the eyes closed) as signals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <vector>

#include "simulators/posture_plate_peer.h"

namespace simulators {
namespace {

constexpr int kPatienceMs = 20000;  // a safety net for a peer that never answers

// One line (without its end) of a pipe or terminal, or what came before it went quiet.
std::string ReadUntil(int fd, char end, std::size_t most = 256) {
  std::string text;
  char c = 0;
  while (text.size() < most) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kPatienceMs) <= 0 || ::read(fd, &c, 1) != 1) break;
    if (c == end) break;
    text += c;
  }
  return text;
}

class PeerProgram {
 public:
  PeerProgram() {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(err[1], STDERR_FILENO);
      ::execl(POSTURE_PEER_PROGRAM, POSTURE_PEER_PROGRAM, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
    const std::string device = ReadUntil(out_, '\n');
    line_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (line_ >= 0) {
      termios t{};
      ::tcgetattr(line_, &t);
      ::cfmakeraw(&t);
      ::tcsetattr(line_, TCSANOW, &t);
    }
  }
  ~PeerProgram() {
    if (line_ >= 0) ::close(line_);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
  }
  bool Serving() const { return line_ >= 0; }

  // Sends the instruction and returns what the peer says of it.
  std::string Tell(int signal) {
    ::kill(pid_, signal);
    return ReadUntil(err_, '\n');
  }
  // The first `count` frames of a stream at 10 frames a second, after its reply.
  std::vector<std::string> Stream(int count) {
    Send("AC0A\r");
    ReadUntil(line_, '\r');  // "OK"
    std::vector<std::string> frames;
    for (int i = 0; i < count; ++i) frames.push_back(ReadUntil(line_, '\r', 16));
    Send("HA\r");
    // What was sent before the halt, then its reply, are left on the line: a new stream
    // starts from an emptied line, as the library purges its port.
    for (std::string reply = ReadUntil(line_, '\r', 16); !reply.empty() && reply.rfind("OK", 0) != 0;)
      reply = ReadUntil(line_, '\r', 16);
    ::tcflush(line_, TCIFLUSH);
    return frames;
  }

 private:
  void Send(const std::string& text) {
    ASSERT_EQ(::write(line_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1, line_ = -1;
};

bool Hexadecimal(const std::string& frame) {
  if (frame.size() != 12) return false;
  for (char c : frame)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

TEST(PosturePeerProgram, ADamagedStreamUntilToldOtherwise) {
  PeerProgram peer;
  ASSERT_TRUE(peer.Serving());
  EXPECT_TRUE(Hexadecimal(peer.Stream(3)[1]));
  EXPECT_EQ(peer.Tell(SIGUSR1), "posture plate peer: damaged stream");
  for (int stream = 0; stream < 2; ++stream) {
    const auto frames = peer.Stream(3);
    EXPECT_TRUE(Hexadecimal(frames[0])) << stream;
    EXPECT_FALSE(Hexadecimal(frames[1])) << "the first frame the library keeps: " << frames[1];
    EXPECT_TRUE(Hexadecimal(frames[2])) << stream;
  }
  EXPECT_EQ(peer.Tell(SIGUSR1), "posture plate peer: sound stream");
  EXPECT_TRUE(Hexadecimal(peer.Stream(3)[1]));
}

TEST(PosturePeerProgram, ThePersonClosesTheEyesAndSwaysMore) {
  PeerProgram peer;
  ASSERT_TRUE(peer.Serving());
  // The frame of the person at the stream's third frame (0.2 s at 10 frames a second).
  const auto expected = [](bool closed) {
    const auto sway = PosturePlatePeer::SwayAt(0.2, closed);
    const auto raw = PosturePlatePeer::RawFor(sway[0], sway[1], PosturePlatePeer::kPersonKg);
    return PosturePlatePeer::Frame(raw[0], raw[1], raw[2]).substr(0, 12);
  };
  EXPECT_EQ(peer.Stream(3)[2], expected(false));
  EXPECT_EQ(peer.Tell(SIGUSR2), "posture plate peer: eyes closed");
  EXPECT_EQ(peer.Stream(3)[2], expected(true));
  EXPECT_NE(expected(true), expected(false));
  EXPECT_EQ(peer.Tell(SIGUSR2), "posture plate peer: eyes open");
  EXPECT_EQ(peer.Stream(3)[2], expected(false));
}

}  // namespace
}  // namespace simulators
