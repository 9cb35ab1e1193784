// Scans and combinations of pressure images held as byte buffers, one byte a sensor.
#pragma once

#include <cstdint>
#include <span>

namespace vardbox {

// Every byte strictly below the threshold becomes 0; bytes equal to it stay.
void ZeroBelow(std::span<uint8_t> buf, uint8_t threshold);

// Whether `count` bytes lie strictly above the threshold, counted from the last byte
// down to the second one (the first byte is never examined). A count of 0 is true.
bool HasLoadedSensors(std::span<const uint8_t> buf, uint8_t threshold, int count);

struct TMaxByte {
  uint8_t value = 0;
  int index = 0;
};

// The largest byte and its position; the first of equal maxima wins and an
// all-zero (or empty) buffer gives 0 at index 0.
TMaxByte FindMaxByte(std::span<const uint8_t> buf);

// src holds `count` images of `size` bytes one after the other; dst receives, byte by
// byte, their truncated average. False, with nothing written, when a buffer is too
// small or count is 0.
bool AverageImages(std::span<const uint8_t> src, std::span<uint8_t> dst, uint16_t size,
                   uint16_t count);

// The same layout; dst receives the largest byte of each position (the maximum image),
// all zeros for no image. False, with nothing written, when a buffer is too small.
bool MaxImages(std::span<const uint8_t> src, std::span<uint8_t> dst, uint16_t size, uint16_t count);

}  // namespace vardbox
