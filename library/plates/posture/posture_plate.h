// The posture (force) plate: three load cells that talk ASCII over a serial port.
// Commands and their replies, the start-up check, calibration and offsets, the
// streaming of 13-byte frames and the centre of pressure computed from them.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/serial_port.h"

namespace vardbox {

// Plate kinds ([PlatePosturo] TypePlate).
constexpr int32_t kPostureKindSerial = 1;  // older link, 19200 baud
constexpr int32_t kPostureKindUsb = 2;     // faster link, 57600 baud (the default)

// Results of the posture plate's operations.
constexpr int32_t kPostureOk = 1;
constexpr int32_t kPostureLoaded = 2;         // offsets above the limit: something is on the plate
constexpr int32_t kPostureNotEnabled = -2;    // the posture plate is not configured
constexpr int32_t kPosturePortClosed = -3;    // the port is not open or cannot be opened
constexpr int32_t kPostureReplyTooLong = -4;  // a reply would not fit the reply buffer
constexpr int32_t kPostureNoReply = -5;       // no reply, or one too short
constexpr int32_t kPostureBadReply = -6;      // a reply that cannot be read
constexpr int32_t kPostureBadFrequency = -7;  // a frequency the plate cannot stream
constexpr int32_t kPostureBadCommand = -10;   // the plate answered "BADCOM"

// Port set-up modes: mode 1 makes reads of the kind 1 plate return at once.
constexpr int32_t kPortModeWaiting = 0;
constexpr int32_t kPortModeImmediate = 1;

// Bytes of one frame: twelve hexadecimal digits (four per load cell) and a carriage return.
constexpr int32_t kPostureFrameLength = 13;
// Most bytes asked by one read of the stream.
constexpr int32_t kMaxChunkSize = 4100;
// Room of the command and reply buffers.
constexpr std::size_t kPostureBufferSize = 255;

// Section of Vardbox.ini that holds the posture plate's settings.
inline constexpr const char* kPostureSection = "PlatePosturo";

// The device file that port `number` names: [PlatePosturo] PortDevice of Vardbox.ini
// when set, else /dev/ttyS<number - 1> (port 1 is the first serial line); empty when
// neither names a port.
std::filesystem::path PosturePortDevice(int32_t number);

class TPlatePosturo {
 public:
  int32_t TypePlate = kPostureKindUsb;
  int32_t PortNumber = 0;
  int32_t BaudRate = 0;        // set with the port: 57600 kind 2, 19200 otherwise
  int32_t Status = 0;          // outcome of the last transaction
  int32_t ReplyTimeout = 300;  // ms of silence after the last bytes that end a reply
  std::array<char, kPostureBufferSize> Command{};
  int32_t CommandLength = 0;
  std::array<char, kPostureBufferSize> Reply{};
  int32_t Received = 0;
  int32_t Expected = 0;  // bytes that end the wait for a reply
  int32_t FrameLength = kPostureFrameLength;
  platform::SerialPort Port;
  bool ProPlate = true;  // read the coefficients from the plate even when the settings say not
  std::atomic<bool> IsOpen{false};
  bool Enabled = false;                 // the posture plate is configured (VDInit, VDInitPlate)
  std::array<int32_t, 3> Offsets{};     // raw value of each load cell with nothing on it
  std::array<float, 3> Coefficients{};  // raw units per kilogram of each load cell
  std::array<std::vector<uint16_t>, 3> RawChannels;  // raw value of each cell per decoded frame
  int32_t FramesSkipped = 0;    // damaged frames the last decoding passed over to find the next
  int32_t Frequency = 0;        // frames per second asked: 5, 10, 20 or 40
  int32_t DurationMs = 0;       // recording duration
  std::vector<uint8_t> Stream;  // the frames received while streaming, in arrival order
  std::size_t StreamPosition = 0;
  std::atomic<int32_t> FramesReceived{0};
  int32_t ChunkSize = 2 * kPostureFrameLength;  // bytes asked per read while streaming
  std::atomic<bool> Reading{false};             // a read of the stream is in progress

  TPlatePosturo();
  ~TPlatePosturo();
  TPlatePosturo(const TPlatePosturo&) = delete;
  TPlatePosturo& operator=(const TPlatePosturo&) = delete;

  // --- The port ---

  // Opens the device of PortNumber, notes its handle as [PlatePosturo] hComm and sets
  // it up in mode 0; the new IsOpen.
  bool Open();
  // Takes over the port that another part of this process opened (the host's port
  // scan) when `handle` is a terminal on the device of PortNumber; false otherwise.
  bool Adopt(int handle);
  void Close();
  // Line and time-outs by kind; mode 1 makes the kind 1 plate's reads return at once.
  bool SetupPort(int32_t mode);
  void Purge();

  // --- Commands: 1 or a negative code ---

  int32_t Transact();
  int32_t ReadIdent();                                   // "ST"
  int32_t TestConverter();                               // "TE"
  int32_t Reset();                                       // "RE"
  int32_t Halt();                                        // "HA"
  int32_t ReadChannels(std::array<int32_t, 3>& values);  // "AU"
  int32_t ReadCoefficients();                            // "LE"
  void LoadCoefficientsFromIni();
  void SaveCoefficients();
  // Zeroes the offsets, reads them from the empty plate and saves them: 1, 2 when a
  // cell reads above the kind's limit, or a negative code.
  int32_t MeasureOffsets();
  // The start-up check: opens the port when needed, tests and identifies the plate,
  // reads its coefficients and its offsets (from the settings when asked).
  int32_t Init(bool offsetsFromSettings);

  // --- Streaming ---

  // Asks the plate to stream at Frequency into a fresh buffer for `durationMs`:
  // the bytes of the command written, or -3 / -7.
  int32_t StartStream(int32_t durationMs);
  // One read of up to ChunkSize bytes appended to the stream: the bytes appended,
  // 0 when less than a frame came, -2 when the buffer is full. Without `wait`, only
  // what has already arrived is taken.
  int32_t ReadChunk(bool wait = true);
  int32_t FreeStream();
  // Decodes the stream into (x, y) singles appended to `pairs` (and the raw values
  // into RawChannels, and into "sensor.log" when `trace`): frames decoded plus one,
  // or -1 when a field is not hexadecimal.
  int32_t DecodeSamples(std::vector<uint8_t>& pairs, bool trace, float& load);
  // Whether a frame arrived since the last call, among the first `expected` that the
  // decoding reads, is damaged (no frame end in its place, or a field that is not
  // hexadecimal): the decoding would refuse the recording. Each byte is looked at once
  // per stream.
  bool DamagedSoFar(int32_t expected);
  // Centre of pressure in millimetres from the plate's centre, y towards cell 2, and
  // the load in kilograms: 1, or 2 (and the centre) when the load is below 1 kg.
  int32_t ComputeCoP(int32_t r0, int32_t r1, int32_t r2, float& x, float& y, float& load) const;
  // One fresh frame read from the port: 1, or -1.
  int32_t ReadCoP(float& x, float& y, float& load);

 private:
  // Sets Command to `text` (with `length` bytes, for texts with a zero byte).
  void SetCommand(const char* text, std::size_t length);
  void SetCommand(const std::string& text) { SetCommand(text.data(), text.size()); }
  std::string ReplyText() const;
  int32_t ReadCoefficientsKind1(std::string& calibration);
  int32_t ReadCoefficientsKind2(std::string& calibration);

  std::array<uint8_t, kMaxChunkSize> chunk_{};  // one read of the stream, before it is kept
  // DamagedSoFar's walk: the next frame to look at, the frames found sound, and whether
  // the frame at checkAt_ follows a sound one (a short reply there is passed over).
  std::size_t checkAt_ = 0;
  int32_t checkedFrames_ = 0;
  bool checkAfterFrame_ = false;
};

// The posture plate of the library, created at load.
extern TPlatePosturo PosturePlate;
// [PlatePosturo] Lecture Coeff as read at load: read the coefficients from the plate.
extern bool LectureCoeff;

// What the posture plate holds when the library is loaded, with [PlatePosturo]
// Lecture Coeff, PortComm and TypePlate read from Vardbox.ini in `hostFolder`.
void ResetPosturePlate(const std::filesystem::path& hostFolder);

}  // namespace vardbox
