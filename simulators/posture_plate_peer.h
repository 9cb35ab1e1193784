// A posture (force) plate on a pseudo-terminal: it answers the plate's ASCII commands
// and streams the load cells of a person swaying, so the serial link runs in tests and
// in the demo without hardware. Switches make it answer "BADCOM", keep silent, report
// a loaded plate when its offsets are read, damage its stream or have the person close
// the eyes.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace simulators {

class PosturePlatePeer {
 public:
  // Raw values of the empty plate and raw units per kilogram, as the plate stores them.
  static constexpr std::array<int32_t, 3> kOffsets = {8000, 8200, 7900};
  static constexpr int32_t kCalibrationCount = 10000;  // 20.0 raw units per kilogram
  static constexpr float kPersonKg = 70.0f;

  // kind 2 (faster link) or 1 (older link). Throws when no pseudo-terminal can be had.
  explicit PosturePlatePeer(int32_t kind = 2);
  ~PosturePlatePeer();
  PosturePlatePeer(const PosturePlatePeer&) = delete;
  PosturePlatePeer& operator=(const PosturePlatePeer&) = delete;

  // The device the library opens.
  const std::filesystem::path& devicePath() const { return devicePath_; }

  // --- Switches ---
  // Every command is answered "BADCOM".
  void SetBadCommand(bool on) { badCommand_ = on; }
  // The commands whose name (the first two letters) is listed are answered "BADCOM".
  void SetBadCommandFor(const std::string& name, bool on);
  // Nothing is answered and nothing streamed.
  void SetSilent(bool on) { silent_ = on; }
  // The empty plate reads above the kind's offset limit on cell 0 (something is on it).
  void SetBadOffsets(bool on) { badOffsets_ = on; }
  // Answers `reply` to the command `name` in place of its own reply.
  void SetReply(const std::string& name, const std::string& reply);
  // A person stands on the plate (the channels read and streamed show their load).
  void SetLoaded(bool on) { loaded_ = on; }
  // Streams at most this many frames after each start command (0: no limit).
  void SetFrameLimit(int32_t frames) { frameLimit_ = frames; }
  // Streams `factor` times faster than the rate asked, so long recordings pass quickly.
  void SetPace(int32_t factor) { pace_ = factor > 0 ? factor : 1; }
  // The frame of this number (counted from 1 after each start) has a field that is
  // not hexadecimal (0: none).
  void SetBadFrameAt(int32_t frame) { badFrameAt_ = frame; }
  // The frame of this number loses its first byte on the line (0: none).
  void SetShortFrameAt(int32_t frame) { shortFrameAt_ = frame; }
  // The person on the plate closes the eyes: the sway grows, as it does with most people.
  void SetEyesClosed(bool on) { eyesClosed_ = on; }

  // --- Its clock ---
  // Streams by the program's clock (platform::tickCount) rather than by wall time: a
  // frame goes out once that clock reaches its time. A stream that runs keeps its count.
  void SetPacedByProgramClock(bool on);
  // Answers the commands that have arrived and sends the frames due, from the calling
  // thread; the peer's own thread does the same on its own.
  void Serve();
  // When it streams by the program's clock, the tick count at which the next frame is
  // due; empty when nothing streams or it streams by wall time.
  std::optional<uint32_t> NextFrameDueMs() const;
  // Whether the library has read all that was sent on the line.
  bool LineTaken() const;

  // --- What it saw ---
  std::vector<std::string> Commands() const;  // names of the commands received, in order
  void ClearCommands();
  int32_t FramesSent() const { return framesSent_; }
  bool Streaming() const { return streaming_; }

  // The frame the plate sends for raw cell values (twelve hex digits and a carriage return).
  static std::string Frame(int32_t r0, int32_t r1, int32_t r2);
  // Raw cell values that put the centre of pressure at (x, y) mm under `kg`.
  static std::array<int32_t, 3> RawFor(float x, float y, float kg);
  // The centre of pressure of the swaying person at `seconds`, eyes open or closed.
  static std::array<float, 2> SwayAt(double seconds, bool eyesClosed = false);

 private:
  void Run();
  // The calls below are made with lineMutex_ held.
  void Handle(const std::string& command);
  void Send(const std::string& bytes);
  void SendDueFrames();
  void SendFrame();
  double NowMs() const;  // on the clock it streams by, from an origin of its own
  std::optional<double> NextDueMs() const;
  double DueMs(int32_t frame) const { return streamStartMs_ + frame * streamPeriodMs_; }
  std::string ReplyTo(const std::string& name, const std::string& command);
  std::array<int32_t, 3> CurrentRaw() const;

  const int32_t kind_;
  int master_ = -1;
  int slave_ = -1;  // kept open so the line keeps its settings between the library's opens
  std::filesystem::path devicePath_;
  std::thread thread_;
  std::atomic<bool> quit_{false};

  std::atomic<bool> badCommand_{false};
  std::atomic<bool> silent_{false};
  std::atomic<bool> badOffsets_{false};
  std::atomic<bool> loaded_{false};
  std::atomic<int32_t> frameLimit_{0};
  std::atomic<int32_t> pace_{1};
  std::atomic<int32_t> badFrameAt_{0};
  std::atomic<int32_t> shortFrameAt_{0};
  std::atomic<bool> eyesClosed_{false};
  std::atomic<int32_t> framesSent_{0};
  std::atomic<bool> streaming_{false};

  mutable std::mutex mutex_;  // guards the maps and the log below
  std::map<std::string, bool> badFor_;
  std::map<std::string, std::string> replies_;
  std::vector<std::string> commands_;

  const std::chrono::steady_clock::time_point created_ = std::chrono::steady_clock::now();

  // The line: the command being received and the stream, for whichever thread serves it.
  mutable std::mutex lineMutex_;
  bool byProgramClock_ = false;
  uint32_t clockOrigin_ = 0;  // the program's tick count where it began to follow it
  std::string pending_;
  double streamPeriodMs_ = 0;  // between two frames
  int32_t streamed_ = 0;
  double streamStartMs_ = 0;
};

}  // namespace simulators
