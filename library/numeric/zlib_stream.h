// The zlib format of the stored image blobs: a zlib stream with its header at the
// default compression level, compressed and inflated in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vardbox {

// The zlib stream of `data` at the default level (the bytes every stored blob holds).
std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data);

enum class InflateResult {
  Done,       // the stream ended where it should
  Truncated,  // the input ended before the stream did: `out` holds what it gave
  Corrupt,    // not a zlib stream, or damaged: `out` is left empty
  TooLarge,   // the stream gives more than `limit` bytes: `out` is left empty
};

// Inflates a whole zlib stream into `out`, reusing its memory (`compressed` must not
// lie in it). `expectedSize` (0 when unknown) is a hint
// for the output's first size, never more than the compressed size can plausibly give.
// The inflation stops as soon as it has produced more than `limit` bytes; `produced`,
// when given, receives the bytes the stream gave before it ended or was stopped.
InflateResult ZlibInflate(std::span<const uint8_t> compressed, std::size_t expectedSize,
                          std::vector<uint8_t>& out, std::size_t limit = SIZE_MAX,
                          std::size_t* produced = nullptr);

}  // namespace vardbox
