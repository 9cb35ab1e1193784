// What the recording routines of the acquisition types share: the frame buffer they
// read into, the pacing rules of the plate models and the drawing window they show
// the recording in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "acquisition/acquisition.h"

namespace vardbox {

// Rescales the recorded images to a largest value of 255 when the plate asks for it.
void NormalizeRecording(TAcqui& a);

// Frames a plate delivers at most over `durationMs`.
int64_t FrameCapacity(int32_t maxRate, int32_t durationMs);

// The progress of `elapsedMs` out of `durationMs`, on a bar of `images`.
int32_t ProgressBar(int32_t images, int64_t elapsedMs, int32_t durationMs);

// The frames read from the plate during one recording, in room taken before the
// reading starts so that nothing is allocated while frames arrive.
class TFrameBuffer {
 public:
  // Room for `capacity` zero-filled frames of `frameSize` bytes (one frame at least,
  // which a step's contact wait needs). False, with the message shown, when it cannot
  // be had.
  bool Allocate(int64_t capacity, uint16_t frameSize);
  // Frames that may be read; the room holds at least one.
  int32_t Capacity() const { return capacity_; }
  int32_t Room() const { return room_; }
  uint8_t* Frame(int32_t index);
  std::span<const uint8_t> FrameBytes(int32_t index) const;
  // The frames of `indices`, one after the other, written into `destination` from
  // `position` on (grown when needed); `position` ends past them.
  void Write(const std::vector<int32_t>& indices, TStream& destination,
             std::size_t& position) const;

 private:
  std::vector<uint8_t> bytes_;
  int32_t capacity_ = 0;
  int32_t room_ = 0;
  uint16_t frameSize_ = 0;
};

// Asks the drawing window to paint itself again; nothing without one.
void InvalidateDrawWindow();

// What every recording puts back on its way out: the progress window hidden and
// the default cursor.
void EndRecordingDisplay();

}  // namespace vardbox
