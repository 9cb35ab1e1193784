// The posture plate's streaming: the start command, the reads into the stream buffer,
// the decoding of 13-byte frames and the centre of pressure.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

#include "settings/box_log.h"
#include "plates/posture/hex_number.h"
#include "settings/library_state.h"
#include "plates/posture/posture_plate.h"
#include "plates/posture/sensor_trace.h"
#include "platform/files.h"

namespace vardbox {

namespace {

// Side of the plate's triangle of load cells, in millimetres, half of it and its height.
constexpr float kCellSpacing = 400.0f;
constexpr float kHalfSpacing = kCellSpacing / 2;
const float kTriangleHeight = std::sqrt(kCellSpacing * kCellSpacing - kHalfSpacing * kHalfSpacing);
constexpr float kMinimumLoad = 1.0f;            // kg below which no centre is given
constexpr std::size_t kStartCommandLength = 5;  // "AC", two digits, a carriage return
constexpr int32_t kSpareMs = 1000;              // room in the stream buffer beyond the duration

// The three raw values of a frame; empty when a field is not hexadecimal.
std::optional<std::array<int32_t, 3>> FrameValues(const uint8_t* frame) {
  std::array<int32_t, 3> raw{};
  for (int k = 0; k < 3; ++k) {
    const auto value = HexNumber(std::string_view(reinterpret_cast<const char*>(frame) + 4 * k, 4));
    if (!value) return std::nullopt;
    raw[k] = *value;
  }
  return raw;
}

bool StartsWithOk(const uint8_t* frame) {
  return frame[0] == 'O' && frame[1] == 'K';
}

void PutPair(std::vector<uint8_t>& pairs, std::size_t index, float x, float y) {
  const std::size_t at = index * 2 * sizeof(float);
  if (pairs.size() < at + 2 * sizeof(float)) pairs.resize(at + 2 * sizeof(float));
  std::memcpy(pairs.data() + at, &x, sizeof x);
  std::memcpy(pairs.data() + at + sizeof x, &y, sizeof y);
}

// The start command's two digits for a rate, null for a rate the plate cannot stream.
// The older plate asked for 5 per second streams at 10 and every second frame is skipped.
const char* FrequencyCode(int32_t frequency, bool slowSerial) {
  switch (frequency) {
    case 5:
      return slowSerial ? "0A" : "05";
    case 10:
      return "0A";
    case 20:
      return "14";
    case 40:
      return "28";
    default:
      return nullptr;
  }
}

}  // namespace

int32_t TPlatePosturo::StartStream(int32_t durationMs) {
  if (!IsOpen) return kPosturePortClosed;
  Purge();
  const bool slowSerial = TypePlate == kPostureKindSerial && Frequency == 5;
  const char* code = FrequencyCode(Frequency, slowSerial);
  if (!code) return kPostureBadFrequency;
  int64_t size = int64_t{kPostureFrameLength} * (durationMs + kSpareMs) * Frequency / 1000;
  if (slowSerial) size *= 2;
  Stream.assign(static_cast<std::size_t>(std::max<int64_t>(size, 0)), 0);
  StreamPosition = 0;
  const std::string command = std::string("AC") + code + "\r";
  const int written =
      Port.write({reinterpret_cast<const uint8_t*>(command.data()), kStartCommandLength});
  Reading = false;
  FramesReceived = 0;
  // The first frame may be cut: the decoding drops it, and so does the check.
  checkAt_ = kPostureFrameLength;
  checkedFrames_ = 0;
  checkAfterFrame_ = false;
  return written;
}

int32_t TPlatePosturo::ReadChunk(bool wait) {
  const std::span<uint8_t> chunk(chunk_.data(),
                                 static_cast<std::size_t>(std::clamp(ChunkSize, 0, kMaxChunkSize)));
  Reading = true;
  const int n = std::max(wait ? Port.read(chunk) : Port.readReply(chunk, 0, 0), 0);
  Reading = false;
  const int32_t frames = static_cast<int32_t>(std::nearbyint(n / double{kPostureFrameLength}));
  int32_t result;
  if (StreamPosition + static_cast<std::size_t>(n) < Stream.size()) {
    // Bytes of a frame that is not complete yet stay, so that the frames behind them
    // keep their place in the stream.
    std::memcpy(Stream.data() + StreamPosition, chunk.data(), static_cast<std::size_t>(n));
    StreamPosition += static_cast<std::size_t>(n);
    result = n < kPostureFrameLength ? 0 : n;
  } else if (n < kPostureFrameLength) {
    result = 0;
  } else {
    SystemDebugOutput("buffer posturo plein");
    result = -2;
  }
  FramesReceived += frames;
  return result;
}

int32_t TPlatePosturo::FreeStream() {
  std::vector<uint8_t>().swap(Stream);
  StreamPosition = 0;
  return kPostureOk;
}

int32_t TPlatePosturo::DecodeSamples(std::vector<uint8_t>& pairs, bool trace, float& load) {
  std::ofstream traceFile;
  if (trace) {
    if (const auto found = platform::findFileNoCase(HostFolder, kSensorTraceName)) {
      traceFile.open(*found, std::ios::app | std::ios::binary);
    }
  }
  const std::size_t length = kPostureFrameLength;
  const bool skipEverySecond = TypePlate == kPostureKindSerial && Frequency == 5;
  std::size_t at = 0;
  // The frame at `at`, or null past the end of the buffer.
  const auto frameAt = [&](std::size_t pos) -> const uint8_t* {
    return pos + length <= Stream.size() ? Stream.data() + pos : nullptr;
  };
  // The first frame may be cut: it is read and dropped.
  at += length;
  const auto limit =
      static_cast<int64_t>(std::nearbyint(static_cast<double>(Frequency) * DurationMs / 1000.0));
  for (auto& channel : RawChannels) channel.clear();
  FramesSkipped = 0;
  int32_t decoded = 0;
  for (const uint8_t* frame = frameAt(at); frame && decoded < limit; frame = frameAt(at)) {
    if (frame[length - 1] != '\r') {
      // A byte lost or added on the line: the frames behind it are found again after the
      // next frame end, and the damaged one is passed over rather than read out of step.
      // No frame end further on: the end of what arrived.
      const auto end =
          std::find(Stream.begin() + static_cast<std::ptrdiff_t>(at), Stream.end(), uint8_t{'\r'});
      if (end == Stream.end()) break;
      at = static_cast<std::size_t>(end - Stream.begin()) + 1;
      ++FramesSkipped;
      continue;
    }
    const auto raw = FrameValues(frame);
    if (!raw) return -1;
    for (int k = 0; k < 3; ++k) RawChannels[k].push_back(static_cast<uint16_t>((*raw)[k]));
    if (traceFile.is_open()) {
      traceFile << (*raw)[0] << ';' << (*raw)[1] << ';' << (*raw)[2] << "\r\n";
    }
    float x = 0;
    float y = 0;
    ComputeCoP((*raw)[0], (*raw)[1], (*raw)[2], x, y, load);
    PutPair(pairs, static_cast<std::size_t>(decoded), x, y);
    ++decoded;
    at += length;
    if (skipEverySecond) at += length;
    // A short reply of the plate among the frames is passed over.
    if (const uint8_t* next = frameAt(at); next && StartsWithOk(next)) at += length;
  }
  return decoded + 1;
}

bool TPlatePosturo::DamagedSoFar(int32_t expected) {
  const std::size_t length = kPostureFrameLength;
  const bool skipEverySecond = TypePlate == kPostureKindSerial && Frequency == 5;
  const std::size_t arrived = std::min(StreamPosition, Stream.size());
  // The walk of DecodeSamples over the bytes arrived, one frame at a time.
  while (checkedFrames_ < expected && checkAt_ + length <= arrived) {
    const uint8_t* frame = Stream.data() + checkAt_;
    if (checkAfterFrame_ && StartsWithOk(frame)) {
      checkAt_ += length;
      checkAfterFrame_ = false;
      continue;
    }
    if (frame[length - 1] != '\r' || !FrameValues(frame)) return true;
    ++checkedFrames_;
    checkAt_ += skipEverySecond ? 2 * length : length;
    checkAfterFrame_ = true;
  }
  return false;
}

int32_t TPlatePosturo::ComputeCoP(int32_t r0, int32_t r1, int32_t r2, float& x, float& y,
                                  float& load) const {
  const int32_t raw[3] = {r0, r1, r2};
  float f[3];
  for (int k = 0; k < 3; ++k) {
    // A cell without a coefficient carries no force rather than an infinite one.
    f[k] =
        Coefficients[k] == 0.0f ? 0.0f : static_cast<float>(raw[k] - Offsets[k]) / Coefficients[k];
    if (f[k] < 0.0f) f[k] = 0.0f;
  }
  const float total = f[0] + f[1] + f[2];
  load = total;
  if (total >= kMinimumLoad) {
    x = (f[1] - f[0]) / total * kHalfSpacing;
    y = f[2] / total * kTriangleHeight - kTriangleHeight / 3.0f;
    return kPostureOk;
  }
  x = 0.0f;
  y = 0.0f;
  return kPostureLoaded;
}

int32_t TPlatePosturo::ReadCoP(float& x, float& y, float& load) {
  uint8_t frame[kPostureFrameLength + 1] = {};
  const int n = Port.read({frame, static_cast<std::size_t>(kPostureFrameLength)});
  if (n != kPostureFrameLength) return -1;
  const std::string_view text(reinterpret_cast<const char*>(frame));
  if (text.find("OK") != std::string_view::npos || text.find("KOF") != std::string_view::npos) {
    return -1;
  }
  int32_t result = -1;
  if (const auto raw = FrameValues(frame)) {
    ComputeCoP((*raw)[0], (*raw)[1], (*raw)[2], x, y, load);
    result = kPostureOk;
  }
  // The next call reads a fresh frame, not one that waited in the driver.
  Port.purgeInput();
  return result;
}

}  // namespace vardbox
