/*
 * Compresses in one call into a buffer of compressBound's worst-case size, then cuts it to the
 * real length.
 */
#include "maintenance/zlib_stream.h"

#include <zlib.h>

namespace harvel {

// An empty input still gives a stream of a few bytes, so an empty result means failure alone.
std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& input, int level) {
  uLongf size = compressBound(static_cast<uLong>(input.size()));
  std::vector<uint8_t> output(size);
  // `size` goes in as the buffer's capacity and comes back as the stream's length.
  if (compress2(output.data(), &size, input.data(), static_cast<uLong>(input.size()), level) !=
      Z_OK) {
    return {};
  }
  output.resize(size);
  return output;
}

}  // namespace harvel
