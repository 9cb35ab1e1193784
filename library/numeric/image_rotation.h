// Quarter-turn rotations of an image held as bytes, line after line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vardbox {

// src is read as `rows` lines of `cols` bytes; dst receives it turned a quarter turn,
// as `cols` lines of `rows` bytes. The result is what remains of src past the image,
// so that consecutive images rotate in a row; nothing (and nothing written) when src
// or dst holds fewer than rows x cols bytes.
std::optional<std::span<const uint8_t>> RotateImageClockwise(std::span<const uint8_t> src,
                                                             std::span<uint8_t> dst, uint8_t rows,
                                                             uint8_t cols);
std::optional<std::span<const uint8_t>> RotateImageAnticlockwise(std::span<const uint8_t> src,
                                                                 std::span<uint8_t> dst,
                                                                 uint8_t rows, uint8_t cols);

}  // namespace vardbox
