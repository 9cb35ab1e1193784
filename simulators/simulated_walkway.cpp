/*
 * Plays a person walking or standing as two blocks, image records and sensor bytes, which the host
 * reads from separate pipes. No image is made while a recording runs: Recorded() works out their
 * number from the clock, and FinishRecording() draws them all once the target is reached or a stop
 * arrives. SetBlocks() packs them and ReadPending() hands them out piece by piece. No timer ends a
 * recording; that happens when a status, size or stop request or a read next calls Recorded().
 */
#include "simulators/simulated_walkway.h"

#include <algorithm>

#include "platform/clock.h"
#include "simulators/pressure_images.h"

namespace simulators {

namespace {

// USB interface 2.0, logic 1.2, firmware 1.50 (bytes 0-1, 3-2 and 5-4).
constexpr SimulatedDevice::Version kWalkwayVersion = {2, 0, 2, 1, 50, 1, 0, 0};
constexpr uint8_t kGeneration = 2;
constexpr uint8_t kThresholdByte = 5;
constexpr std::size_t kLevelTable = 16;  // memory address of the sixteen levels
// Offsets and electrode levels of the static (groups 0, 1) and walking (2, 3) modes.
constexpr uint8_t kLevels[16] = {17, 17, 17, 17, 200, 200, 200, 200,
                                 17, 17, 17, 17, 200, 200, 200, 200};
constexpr std::size_t kBlockUnit = 256;  // the walkway sends its blocks in whole units
constexpr std::size_t kInfoRecordSize = 12;
constexpr double kStandingFootLength = 26;

// Keeps the low `width` bytes and drops the rest: 300 in two bytes gives 44, 1.
void PutLittleEndian(uint8_t* bytes, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Rounds up to whole units: 300 gives 512, 256 stays 256, and 0 stays 0, so an empty block sends
// nothing.
std::size_t Padded(std::size_t size) {
  return (size + kBlockUnit - 1) / kBlockUnit * kBlockUnit;
}

// `sent` is the caller's place in the block and must not pass its end, as the subtraction is
// unsigned. Returns 0 once the block is used up.
int SendChunk(const std::vector<uint8_t>& block, std::size_t& sent, std::span<uint8_t> buffer) {
  const std::size_t count = std::min(buffer.size(), block.size() - sent);
  std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(sent), count, buffer.begin());
  sent += count;
  return static_cast<int>(count);
}

}  // namespace

namespace {

// Lines swapped end for end: left and right change places.
void MirrorLines(std::vector<uint8_t>& image, int columns) {
  const auto width = static_cast<std::size_t>(columns);
  const std::size_t lines = image.size() / width;
  // With 64 lines, 0 swaps with 63 and so on to 31 with 32. The image needs at least one line, or
  // `lines - 1` wraps round.
  for (std::size_t top = 0, bottom = lines - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(image.begin() + static_cast<std::ptrdiff_t>(top * width),
                     image.begin() + static_cast<std::ptrdiff_t>((top + 1) * width),
                     image.begin() + static_cast<std::ptrdiff_t>(bottom * width));
}

}  // namespace

SimulatedWalkway::SimulatedWalkway(uint8_t modules)
    : SimulatedDevice(kWalkwayVersion), columns_(modules * kColumnsPerModule), modules_(modules) {
  memory_[1] = modules;
  memory_[2] = kGeneration;
  memory_[3] = kThresholdByte;
  std::copy(std::begin(kLevels), std::end(kLevels), memory_.begin() + kLevelTable);
}

// Can end the recording, which changes state_ and fills the blocks, so a caller that reports
// either must call this first. At 100 images a second, 250 ms give 25 images, or target_ if that
// is less.
uint32_t SimulatedWalkway::Recorded() {
  if (state_ != kStateRecording) return static_cast<uint32_t>(images_);
  const uint32_t elapsed = platform::tickCount() - startTick_;
  const uint32_t count =
      static_cast<uint32_t>(std::min<uint64_t>(target_, uint64_t{elapsed} * rate_ / 1000));
  if (count >= target_) FinishRecording(count);
  return count;
}

void SimulatedWalkway::FinishRecording(uint32_t count) {
  std::vector<std::vector<uint8_t>> images;
  for (uint32_t k = 0; k < count; ++k) {
    // Image k shows the walk at k / rate_ seconds: image 50 at 100 a second is the person at 0.5
    // s.
    images.push_back(WalkImage(columns_, kLines, static_cast<double>(k) / rate_));
    // Walking the other way is the same walk turned half round.
    if (farEnd_) std::reverse(images.back().begin(), images.back().end());
    // Following the half turn, this puts the lines back in their order and leaves only the columns
    // reversed.
    if (rightFirst_) MirrorLines(images.back(), columns_);
  }
  SetBlocks(images);
  state_ = kStateIdle;
}

// Replaces both blocks and starts their reading afresh, but leaves state_ to the caller. Each
// image adds one record to info_ and the bytes of its loaded rectangle, line by line, to data_.
void SimulatedWalkway::SetBlocks(const std::vector<std::vector<uint8_t>>& images) {
  info_.clear();
  data_.clear();
  for (std::size_t k = 0; k < images.size(); ++k) {
    const std::vector<uint8_t>& image = images[k];
    // The loaded rectangle; an empty image sends its first sensor alone.
    int firstColumn = columns_, lastColumn = -1, firstLine = kLines, lastLine = -1;
    for (int line = 0; line < kLines; ++line) {
      for (int column = 0; column < columns_; ++column) {
        if (image[static_cast<std::size_t>(line) * columns_ + column] == 0) continue;
        firstColumn = std::min(firstColumn, column);
        lastColumn = std::max(lastColumn, column);
        firstLine = std::min(firstLine, line);
        lastLine = std::max(lastLine, line);
      }
    }
    if (lastColumn < 0) firstColumn = lastColumn = firstLine = lastLine = 0;
    const std::size_t byteCount =
        static_cast<std::size_t>(lastLine - firstLine + 1) * (lastColumn - firstColumn + 1);
    uint8_t record[kInfoRecordSize] = {};
    PutLittleEndian(record, static_cast<uint32_t>(k), 2);
    // One byte holds column numbers up to 255, the last column of four modules.
    record[2] = static_cast<uint8_t>(firstColumn);
    record[3] = static_cast<uint8_t>(lastColumn);
    record[4] = static_cast<uint8_t>(firstLine);
    record[5] = static_cast<uint8_t>(lastLine);
    PutLittleEndian(record + 6, static_cast<uint32_t>(byteCount), 2);
    PutLittleEndian(record + 8, static_cast<uint32_t>(k * 1000 / rate_), 4);  // ms from the start
    info_.insert(info_.end(), std::begin(record), std::end(record));
    for (int line = firstLine; line <= lastLine; ++line) {
      const auto start = image.begin() + static_cast<std::ptrdiff_t>(line) * columns_;
      data_.insert(data_.end(), start + firstColumn, start + lastColumn + 1);
    }
  }
  images_ = images.size();
  // The sizes are taken before the padding, so the host can tell content from filler: 30 images
  // report 360 bytes of records, sent as 512.
  infoSize_ = static_cast<int32_t>(info_.size());
  dataSize_ = static_cast<int32_t>(data_.size());
  info_.resize(Padded(info_.size()));
  data_.resize(Padded(data_.size()));
  infoSent_ = dataSent_ = 0;
}

void SimulatedWalkway::ServeBlocks(std::vector<uint8_t> info, std::vector<uint8_t> data) {
  std::lock_guard lock(mutex_);
  state_ = kStateIdle;
  // Everything counted from the arguments must come before the moves below empty them. The records
  // are not compared with the data.
  images_ = info.size() / kInfoRecordSize;
  infoSize_ = static_cast<int32_t>(info.size());
  dataSize_ = static_cast<int32_t>(data.size());
  info_ = std::move(info);
  data_ = std::move(data);
  info_.resize(Padded(info_.size()));
  data_.resize(Padded(data_.size()));
  infoSent_ = dataSent_ = 0;
}

void SimulatedWalkway::PrepareRealTimeImage() {
  std::vector<uint8_t> image(static_cast<std::size_t>(columns_) * kLines);
  DrawStandingFeet(image, columns_, kLines, columns_ / 2.0, kLines / 2.0, 1, 0,
                   kStandingFootLength, realTimeFrame_++);
  // One image makes one record, so each block is sent as whole units even for a single picture.
  SetBlocks({image});
  state_ = kStateRealTime;
}

// Drops the blocks as well as the state, so both pipes read empty until the next acquisition; the
// rate stays as configured.
void SimulatedWalkway::Reset() {
  state_ = kStateIdle;
  SetBlocks({});
}

bool SimulatedWalkway::AnswerIn(PlatePipe pipe, const UsbRequest& request,
                                std::span<uint8_t> reply) {
  switch (request.code) {
    case vardbox::kRequestWalkwayStatus: {
      if (reply.size() != 4) return false;
      // In real time a new picture waits once the last one was read.
      if (state_ == kStateRealTime && infoSent_ >= info_.size() && dataSent_ >= data_.size()) {
        // Both blocks must be read to the end of their padding first; until then the same picture
        // stays and no frame is skipped.
        PrepareRealTimeImage();
      }
      // Comes before state_ is written below: the call may just have ended the recording, and the
      // reply would otherwise pair the old state with the final count.
      const uint32_t count = Recorded();
      PutLittleEndian(reply.data(), state_, 2);
      PutLittleEndian(reply.data() + 2, count, 2);
      return true;
    }
    case vardbox::kRequestWalkwayInfo:
      if (reply.size() != 8) return false;
      // Called for its effect: a recording whose time is up gets its blocks now. One still running
      // reports two zero sizes.
      Recorded();
      PutLittleEndian(reply.data(), static_cast<uint32_t>(infoSize_), 4);
      PutLittleEndian(reply.data() + 4, static_cast<uint32_t>(dataSize_), 4);
      return true;
    default:
      return SimulatedDevice::AnswerIn(pipe, request, reply);
  }
}

bool SimulatedWalkway::AnswerOut(PlatePipe /*pipe*/, const UsbRequest& request) {
  switch (request.code) {
    case vardbox::kRequestElectrodeLevel:
    case vardbox::kRequestOffsetLevel: {
      // Modules are numbered from 1. Only the number is checked; the levels in memory_ stay as
      // they were built.
      const uint32_t module = request.value & 0xFF;
      return module >= 1 && module <= modules_;
    }
    case vardbox::kRequestConfiguration: {
      const uint32_t deferredRate = request.index >> 8;  // configuration byte 4
      // Zero keeps the previous rate, since the image times are divided by rate_.
      if (deferredRate != 0) rate_ = deferredRate;
      return true;
    }
    case vardbox::kRequestAcquisitionControl: {
      const uint32_t count = request.value;
      const uint32_t mode = request.index;
      if (mode == 1) {  // start a recording of `count` images
        // Empties the pipes of the previous recording, so nothing old can be read while the new
        // one runs.
        SetBlocks({});
        state_ = kStateRecording;
        target_ = count;
        startTick_ = platform::tickCount();
      } else if (count == 0 && mode == 0) {
        Reset();
      } else if (count == 1 && mode == 0) {  // stop: keep what was recorded
        const uint32_t recorded = Recorded();
        // Recorded() may already have finished it. Without the check, a stop while idle would also
        // overwrite blocks given to ServeBlocks() with a drawn walk.
        if (state_ == kStateRecording) FinishRecording(recorded);
      } else {  // prepared: show what stands on it now
        PrepareRealTimeImage();
      }
      return true;
    }
    default:
      return false;
  }
}

int SimulatedWalkway::ReadPending(PlatePipe pipe, std::span<uint8_t> buffer) {
  // Lets a host that never asks for the status still get the blocks once the time is up; before
  // that, both are empty and the read returns 0.
  Recorded();
  return pipe == PlatePipe::kInfo ? SendChunk(info_, infoSent_, buffer)
                                  : SendChunk(data_, dataSent_, buffer);
}

}  // namespace simulators
