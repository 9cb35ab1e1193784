/*
 * Gives the recording routines their normalising, frame and progress arithmetic, frame buffer and
 * display clean-up. A buffer is sized by Allocate, filled through the pointer from Frame, then
 * read out by Write, which copies chosen frames into a stream. Frame and FrameBytes do not check
 * the index, so callers must keep it below Room().
 */
#include "recording/recording_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "settings/busy_cursor.h"
#include "settings/library_state.h"
#include "plates/plate_device.h"
#include "forms/progress_window.h"
#include "drawing/draw_surface.h"
#include "platform/paint_box.h"
#include "platform/prompt.h"

namespace vardbox {

namespace {
// The largest value of a recording once it is normalised.
constexpr uint8_t kNormalisedMaximum = 255;
// Shown when the frame buffer of a recording cannot be had (the words the users have
// always seen: kept as they are).
constexpr const char* kNoBufferMessage = "enable to allocate space";
}  // namespace

void NormalizeRecording(TAcqui& a) {
  if (a.Plate.Normalise) a.Normalize(kNormalisedMaximum);
}

int64_t FrameCapacity(int32_t maxRate, int32_t durationMs) {
  // The product is made in 64 bits so that it cannot overflow; the division drops a partial frame:
  // 250 a second over 1001 ms gives 250.
  return int64_t{maxRate} * durationMs / 1000;
}

int32_t ProgressBar(int32_t images, int64_t elapsedMs, int32_t durationMs) {
  if (durationMs == 0) return 0;
  // Not clamped: an elapsed time past the duration gives more than `images`.
  return static_cast<int32_t>(
      std::nearbyint(static_cast<double>(images) * static_cast<double>(elapsedMs) / durationMs));
}

bool TFrameBuffer::Allocate(int64_t capacity, uint16_t frameSize) {
  const int64_t frames = std::max<int64_t>(capacity, 1);
  try {
    // Frames are indexed by int32_t, so a larger count takes the same path as exhausted memory.
    if (frames > INT32_MAX) throw std::bad_alloc();
    bytes_.assign(static_cast<std::size_t>(frames) * frameSize, 0);
  } catch (const std::bad_alloc&) {
    bytes_.clear();
    capacity_ = 0;
    room_ = 0;
    platform::showMessage(kNoBufferMessage, {}, platform::PromptIcon::None);
    return false;
  }
  // A capacity of 0 stays 0 here while room_ is 1.
  capacity_ = static_cast<int32_t>(std::max<int64_t>(capacity, 0));
  room_ = static_cast<int32_t>(frames);
  frameSize_ = frameSize;
  return true;
}

uint8_t* TFrameBuffer::Frame(int32_t index) {
  return bytes_.data() + static_cast<std::size_t>(index) * frameSize_;
}

std::span<const uint8_t> TFrameBuffer::FrameBytes(int32_t index) const {
  return std::span<const uint8_t>(bytes_).subspan(static_cast<std::size_t>(index) * frameSize_,
                                                  frameSize_);
}

void TFrameBuffer::Write(const std::vector<int32_t>& indices, TStream& destination,
                         std::size_t& position) const {
  const std::size_t end = position + indices.size() * frameSize_;
  // Never shrunk, so frames can be rewritten in the middle of a stream without losing what
  // follows.
  if (destination.size() < end) destination.resize(end);
  for (const int32_t index : indices) {
    const std::span<const uint8_t> frame = FrameBytes(index);
    std::memcpy(destination.data() + position, frame.data(), frame.size());
    position += frame.size();
  }
}

void InvalidateDrawWindow() {
  if (platform::PaintBox* box = PaintBoxOf(DrawWindow)) box->update();
}

void EndRecordingDisplay() {
  HideProgress();
  SetBusyCursor(false);
}

}  // namespace vardbox
