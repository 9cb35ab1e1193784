/*
 * Plays a force plate at the master end of a pseudo-terminal. The peer's thread waits in Run for
 * bytes or for the next frame's time, then Serve gathers commands up to a carriage return, has
 * Handle answer them and sends the frames due. A start command sets the period, the count and the
 * start time, from which each frame's time is worked out. lineMutex_ guards the line and the
 * stream and is taken before mutex_, which guards the replies and the command log; the atomic
 * switches may change at any moment.
 */
#include "simulators/posture_plate_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "platform/clock.h"

namespace simulators {

namespace {

// Identification reply: 35 bytes, characters 29 to 31 a hexadecimal version.
constexpr const char* kIdent = "PLATEFORME POSTURO KIND2 VER2A1 OK\r";
constexpr const char* kConverterOk = "22\r";
constexpr const char* kResetReply = "BUSY\r\nOK\r";
constexpr const char* kBadCommand = "BADCOM\r";
// A short reply, as long as a frame.
constexpr const char* kOk = "OK          \r";
// Calibration: three counts of 6 hex digits and the date 15/03/24.
constexpr const char* kCalibrationDate = "150324";
constexpr int32_t kOffsetLimitUsb = 20000;
constexpr int32_t kOffsetLimitSerial = 10000;

// Plate geometry: cells 0 and 1 on the base of a triangle of side 400 mm, cell 2 at its tip.
constexpr float kHalfSpacing = 200.0f;
// The root of 160000 - 40000, about 346.4 mm.
const float kTriangleHeight = std::sqrt(400.0f * 400.0f - 200.0f * 200.0f);
constexpr float kRawPerKg = PosturePlatePeer::kCalibrationCount * 0.002f;

// 10000 is 2710 in hexadecimal, so the text is "002710" three times and then the date: 24
// characters, read by the older link as twelve pairs.
std::string CalibrationText() {
  char numbers[19];
  const int count = PosturePlatePeer::kCalibrationCount;
  std::snprintf(numbers, sizeof numbers, "%06X%06X%06X", count, count, count);
  return std::string(numbers) + kCalibrationDate;
}

// The code is the rate in hexadecimal; 0 stands for a rate the plate does not know.
int32_t FrequencyOfCode(const std::string& code) {
  if (code == "05") return 5;
  if (code == "0A") return 10;
  if (code == "14") return 20;
  if (code == "28") return 40;
  return 0;
}

}  // namespace

PosturePlatePeer::PosturePlatePeer(int32_t kind) : kind_(kind) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    if (master_ >= 0) ::close(master_);
    throw std::runtime_error("no pseudo-terminal");
  }
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) {
    ::close(master_);
    throw std::runtime_error("no pseudo-terminal name");
  }
  devicePath_ = name;
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Raw mode on this end turns off echo and the translation of carriage returns. With echo on, the
  // peer's own replies would come back to it as commands.
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ >= 0) {
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
  }
  // Started last, once both ends are open and set up, because Run uses them at once.
  thread_ = std::thread([this] { Run(); });
}

PosturePlatePeer::~PosturePlatePeer() {
  quit_ = true;
  // The thread must be over before the descriptors it polls and reads are closed; it sees quit_
  // within about 20 ms.
  if (thread_.joinable()) thread_.join();
  if (slave_ >= 0) ::close(slave_);
  ::close(master_);
}

void PosturePlatePeer::SetPacedByProgramClock(bool on) {
  std::lock_guard lock(lineMutex_);
  if (byProgramClock_ == on) return;
  byProgramClock_ = on;
  if (on) clockOrigin_ = platform::tickCount();
  // Moves the start so that the next frame is due now on the new clock. With 12 frames sent at 100
  // ms and the clock at 500, the start becomes -700 and frame 12 falls at 500.
  streamStartMs_ = NowMs() - streamed_ * streamPeriodMs_;
}

double PosturePlatePeer::NowMs() const {
  // The program's clock wraps: it is read from where the peer began to follow it.
  if (byProgramClock_) return static_cast<uint32_t>(platform::tickCount() - clockOrigin_);
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now() - created_).count();
}

std::optional<double> PosturePlatePeer::NextDueMs() const {
  const int32_t limit = frameLimit_;
  if (!streaming_ || silent_ || (limit > 0 && streamed_ >= limit)) return std::nullopt;
  return DueMs(streamed_);
}

std::optional<uint32_t> PosturePlatePeer::NextFrameDueMs() const {
  std::lock_guard lock(lineMutex_);
  const auto due = NextDueMs();
  if (!due || !byProgramClock_) return std::nullopt;
  // Rounded up, because a frame due at 33.3 ms is not yet due at tick 33. The sum wraps as the
  // tick count does.
  return clockOrigin_ + static_cast<uint32_t>(std::ceil(*due));
}

// The peer's own slave descriptor shares its input queue with the library's, so bytes readable
// here are bytes the library has not read yet.
bool PosturePlatePeer::LineTaken() const {
  if (slave_ < 0) return true;
  // A poll also moves on what is still on its way through the terminal.
  pollfd p{slave_, POLLIN, 0};
  return ::poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0;
}

void PosturePlatePeer::SetBadCommandFor(const std::string& name, bool on) {
  std::lock_guard lock(mutex_);
  badFor_[name] = on;
}

void PosturePlatePeer::SetReply(const std::string& name, const std::string& reply) {
  std::lock_guard lock(mutex_);
  replies_[name] = reply;
}

std::vector<std::string> PosturePlatePeer::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

void PosturePlatePeer::ClearCommands() {
  std::lock_guard lock(mutex_);
  commands_.clear();
}

std::string PosturePlatePeer::Frame(int32_t r0, int32_t r1, int32_t r2) {
  char text[16];
  // Keeps each value within four digits, so that a frame is always 13 bytes long.
  const auto clip = [](int32_t v) { return std::clamp(v, 0, 0xFFFF); };
  std::snprintf(text, sizeof text, "%04X%04X%04X\r", clip(r0), clip(r1), clip(r2));
  return text;
}

// At (0, 0) under 70 kg each cell bears 23.33 kg, or 467 raw units, and the result is 8467, 8667,
// 8367.
std::array<int32_t, 3> PosturePlatePeer::RawFor(float x, float y, float kg) {
  // Inverse of the centre of pressure: f2 from y, f1 - f0 from x, the three summing to kg.
  const float f2 = (y + kTriangleHeight / 3.0f) * kg / kTriangleHeight;
  const float difference = x * kg / kHalfSpacing;
  const float f1 = ((kg - f2) + difference) / 2.0f;
  const float f0 = ((kg - f2) - difference) / 2.0f;
  const float f[3] = {f0, f1, f2};
  std::array<int32_t, 3> raw{};
  for (int k = 0; k < 3; ++k)
    raw[k] = kOffsets[k] + static_cast<int32_t>(std::lround(f[k] * kRawPerKg));
  return raw;
}

std::array<float, 2> PosturePlatePeer::SwayAt(double seconds, bool eyesClosed) {
  // A slow sway of a standing person: a few millimetres side to side, more front to back;
  // half as wide again without the eyes' help.
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  // The amplitudes below bound the sway to 8 mm sideways and 13 mm front to back with eyes open,
  // 12 and 19.5 mm with them closed.
  const double scale = eyesClosed ? 1.5 : 1.0;
  const double x =
      scale * (6.0 * std::sin(kTwoPi * 0.31 * seconds) + 2.0 * std::sin(kTwoPi * 1.1 * seconds));
  const double y = scale * (10.0 * std::sin(kTwoPi * 0.23 * seconds + 0.5) +
                            3.0 * std::sin(kTwoPi * 0.9 * seconds));
  return {static_cast<float>(x), static_cast<float>(y)};
}

std::array<int32_t, 3> PosturePlatePeer::CurrentRaw() const {
  std::array<int32_t, 3> raw = kOffsets;
  // One past the limit: 20001 for kind 2, 10001 for kind 1.
  if (badOffsets_) raw[0] = (kind_ == 2 ? kOffsetLimitUsb : kOffsetLimitSerial) + 1;
  return raw;
}

void PosturePlatePeer::Send(const std::string& bytes) {
  if (silent_) return;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // nobody reads the line: the rest is lost, as on a real line
    }
  }
}

void PosturePlatePeer::SendDueFrames() {
  const int32_t limit = frameLimit_;
  // Sends every frame whose time has passed, so the count keeps up with the clock after a delay:
  // at 40 Hz, a pause of 100 ms is made up with four frames in a row.
  while (streaming_ && !silent_ && NowMs() >= DueMs(streamed_)) {
    // The stream ends only when the frame after the last would be due: with a limit of 3 at 25 ms,
    // frames go at 0, 25 and 50 and streaming stops at 75.
    if (limit > 0 && streamed_ >= limit) {
      streaming_ = false;
      break;
    }
    SendFrame();
  }
}

void PosturePlatePeer::SendFrame() {
  // The person sways by the plate's own time: the frame's place in the stream.
  const auto sway = SwayAt(streamed_ * streamPeriodMs_ / 1000.0, eyesClosed_);
  const auto raw = RawFor(sway[0], sway[1], kPersonKg);
  std::string frame = Frame(raw[0], raw[1], raw[2]);
  // streamed_ counts from 0 and the switches from 1, hence the + 1. Character 5 lies in the second
  // cell's field.
  if (streamed_ + 1 == badFrameAt_) frame[5] = 'G';
  if (streamed_ + 1 == shortFrameAt_) frame.erase(0, 1);
  Send(frame);
  ++streamed_;
  // Runs on over all streams, while streamed_ starts again at each start command.
  ++framesSent_;
}

std::string PosturePlatePeer::ReplyTo(const std::string& name, const std::string& command) {
  if (name == "ST") return kIdent;
  if (name == "TE") return kConverterOk;
  if (name == "RE") {
    streaming_ = false;
    return kResetReply;
  }
  if (name == "HA") {
    streaming_ = false;
    return kOk;
  }
  if (name == "AU") {
    const auto raw = CurrentRaw();
    return Frame(raw[0], raw[1], raw[2]);
  }
  if (name == "LE") {
    const std::string calibration = CalibrationText();
    if (kind_ == 2) return calibration + "\r";
    // Kind 1: one pair of digits per address, after a short "OK" reply.
    const int address = static_cast<int>(std::strtol(command.substr(2).c_str(), nullptr, 16));
    // Twelve addresses, 0 to 11, cover the 24 characters; address 1 gives "27".
    if (address < 0 || address > 11) return kBadCommand;
    return std::string(kOk) + calibration.substr(2 * address, 2) + "\r";
  }
  if (name == "AC") {
    int32_t frequency = FrequencyOfCode(command.substr(2));
    // An unknown rate leaves a stream already running as it was.
    if (frequency == 0) return kBadCommand;
    if (kind_ == 1 && frequency == 5) frequency = 10;  // the older link never streams slower
    // 20 Hz at pace 10 gives 5 ms. The pace is read only here, so a change takes effect at the
    // next start command.
    streamPeriodMs_ = 1000.0 / (frequency * pace_);
    streamed_ = 0;
    streamStartMs_ = NowMs();
    // Frame 0 is due at once, yet the reply goes out first: Serve sends frames only after the
    // commands are answered.
    streaming_ = true;
    return kOk;
  }
  return kBadCommand;
}

void PosturePlatePeer::Handle(const std::string& command) {
  const std::string name = command.substr(0, 2);
  std::string reply;
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(command);
    const auto bad = badFor_.find(name);
    // "BADCOM" goes before a reply set by a test, and that before the plate's own. The command is
    // logged in each case, but a refused one has no effect, so a refused stop leaves the stream
    // running.
    if (badCommand_ || (bad != badFor_.end() && bad->second)) {
      reply = kBadCommand;
    } else if (const auto own = replies_.find(name); own != replies_.end()) {
      reply = own->second;
      // A set reply bypasses ReplyTo, so the stop has to be done here. A set reply to "AC" starts
      // no stream.
      if (name == "HA" || name == "RE") streaming_ = false;
    }
  }
  if (reply.empty()) reply = ReplyTo(name, command);
  if (silent_) {
    // Any command received in silence ends the stream, even a start command, which ReplyTo has
    // just carried out.
    streaming_ = false;
    return;
  }
  Send(reply);
}

void PosturePlatePeer::Serve() {
  std::lock_guard lock(lineMutex_);
  char buffer[256];
  ssize_t n;
  // The master end does not block, so the read fails and ends the loop once nothing is waiting.
  while ((n = ::read(master_, buffer, sizeof buffer)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == '\0') continue;  // the older link's commands end with a zero byte
      if (buffer[i] == '\r') {
        Handle(pending_);
        pending_.clear();
      } else {
        // Kept between calls, so a command that arrives in pieces is completed by a later read.
        pending_ += buffer[i];
      }
    }
  }
  SendDueFrames();
}

void PosturePlatePeer::Run() {
  while (!quit_) {
    int waitMs = 20;
    {
      std::lock_guard lock(lineMutex_);
      if (const auto due = NextDueMs()) {
        // Zero when a frame is overdue, and at most 20 ms, so that the thread soon notices quit_,
        // a changed switch or a jump of the program's clock. The lock is released before the poll
        // so that another thread can call Serve meanwhile.
        waitMs = std::clamp(static_cast<int>(std::ceil(*due - NowMs())), 0, 20);
      }
    }
    pollfd p{master_, POLLIN, 0};
    ::poll(&p, 1, waitMs);
    Serve();
  }
}

}  // namespace simulators
