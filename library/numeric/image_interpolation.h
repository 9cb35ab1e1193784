// Bilinear doubling of a pressure image, with the sensor noise threshold.
#pragma once

#include <cstdint>
#include <span>

namespace vardbox {

// Doubles an image of `columns` x `lines` bytes into dst, 2 x columns bytes a line.
// Only the first 2C - 1 bytes of the first 2L - 1 lines are written: the last byte
// of every line and the whole last line keep what the caller put there. Values at
// or below `threshold` become 0. False, with nothing written, when src holds fewer
// than columns x lines bytes or dst fewer than 4 x columns x lines.
bool Interpolate2x(std::span<const uint8_t> src, std::span<uint8_t> dst, uint16_t columns,
                   uint16_t lines, uint8_t threshold);

}  // namespace vardbox
