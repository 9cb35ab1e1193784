#include "numeric/zlib_stream.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace vardbox {

namespace {
// zlib counts in unsigned int; larger spans go through in pieces of this size.
constexpr std::size_t kMaxChunk = UINT_MAX;
// Output room for a stream of unknown size, and the least a growth adds.
constexpr std::size_t kMinOutput = 64 * 1024;
}  // namespace

std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data) {
  std::vector<uint8_t> out(compressBound(static_cast<uLong>(data.size())));
  uLongf size = static_cast<uLongf>(out.size());
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    return {};
  }
  out.resize(size);
  return out;
}

InflateResult ZlibInflate(std::span<const uint8_t> compressed, std::size_t expectedSize,
                          std::vector<uint8_t>& out) {
  out.clear();
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return InflateResult::Corrupt;
  // One byte beyond the expected size lets the stream's end be read in the same pass.
  out.resize(std::max<std::size_t>(expectedSize ? expectedSize + 1 : 0, kMinOutput));
  std::size_t in = 0;
  std::size_t produced = 0;
  int rc = Z_OK;
  while (rc == Z_OK) {
    if (produced == out.size()) out.resize(out.size() + std::max(out.size() / 2, kMinOutput));
    const std::size_t inChunk = std::min(compressed.size() - in, kMaxChunk);
    const std::size_t outChunk = std::min(out.size() - produced, kMaxChunk);
    z.next_in = const_cast<Bytef*>(compressed.data() + in);
    z.avail_in = static_cast<uInt>(inChunk);
    z.next_out = out.data() + produced;
    z.avail_out = static_cast<uInt>(outChunk);
    rc = inflate(&z, Z_NO_FLUSH);
    in += inChunk - z.avail_in;
    produced += outChunk - z.avail_out;
    // No progress with all the input used: the stream was cut short.
    if (rc == Z_BUF_ERROR && in == compressed.size()) break;
    if (rc == Z_BUF_ERROR) rc = Z_OK;
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
    out.clear();
    return InflateResult::Corrupt;
  }
  out.resize(produced);
  return rc == Z_STREAM_END ? InflateResult::Done : InflateResult::Truncated;
}

}  // namespace vardbox
