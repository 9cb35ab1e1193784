// The zlib stream (RFC 1950: header, deflate data, check value) in which the stored
// pressure images are compressed; the measurement engine inflates it when it loads a row.
#pragma once

#include <cstdint>
#include <vector>

namespace harvel {

// Compression level of the stored images, zlib's default.
inline constexpr int kImageCompressionLevel = 6;

// One zlib stream of `input`; empty when zlib fails.
std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& input,
                                  int level = kImageCompressionLevel);

}  // namespace harvel
