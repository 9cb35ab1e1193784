#include "numeric/zlib_stream.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vardbox {

namespace {
// zlib counts in unsigned int; larger spans go through in pieces of this size.
constexpr std::size_t kMaxChunk = UINT_MAX;
// Output room for a stream of unknown size, and the least a growth adds.
constexpr std::size_t kMinOutput = 64 * 1024;
// Stored images rarely compress beyond this; a larger stream grows its room as it goes.
constexpr std::size_t kPlausibleRatio = 64;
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
                          std::vector<uint8_t>& out, std::size_t limit, std::size_t* produced) {
  if (produced != nullptr) *produced = 0;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    out.clear();
    return InflateResult::Corrupt;
  }
  // One byte beyond the limit tells a stream that overflows it from one that fills it.
  const std::size_t room = limit == SIZE_MAX ? limit : limit + 1;
  // A header may lie: the first size is bounded by what the compressed bytes can give.
  const std::size_t plausible =
      std::max(kMinOutput, compressed.size() > SIZE_MAX / kPlausibleRatio
                               ? SIZE_MAX
                               : compressed.size() * kPlausibleRatio);
  const std::size_t first = expectedSize ? std::min(expectedSize + 1, plausible) : kMinOutput;
  // The bytes `out` already holds are overwritten, not zeroed first: a buffer kept from
  // the last record of the same size is reused as it is.
  out.resize(std::min(std::max(first, kMinOutput), room));
  std::size_t in = 0;
  std::size_t made = 0;
  int rc = Z_OK;
  bool tooLarge = false;
  while (rc == Z_OK) {
    if (made == out.size()) {
      if (made >= room) {
        tooLarge = true;
        break;
      }
      out.resize(std::min(room, out.size() + std::max(out.size() / 2, kMinOutput)));
    }
    const std::size_t inChunk = std::min(compressed.size() - in, kMaxChunk);
    const std::size_t outChunk = std::min(out.size() - made, kMaxChunk);
    z.next_in = const_cast<Bytef*>(compressed.data() + in);
    z.avail_in = static_cast<uInt>(inChunk);
    z.next_out = out.data() + made;
    z.avail_out = static_cast<uInt>(outChunk);
    rc = inflate(&z, Z_NO_FLUSH);
    in += inChunk - z.avail_in;
    made += outChunk - z.avail_out;
    // No progress with all the input used: the stream was cut short.
    if (rc == Z_BUF_ERROR && in == compressed.size()) break;
    if (rc == Z_BUF_ERROR) rc = Z_OK;
  }
  inflateEnd(&z);
  if (produced != nullptr) *produced = made;
  if (tooLarge || made > limit) {
    out.clear();
    return InflateResult::TooLarge;
  }
  if (rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
    out.clear();
    return InflateResult::Corrupt;
  }
  out.resize(made);
  return rc == Z_STREAM_END ? InflateResult::Done : InflateResult::Truncated;
}

}  // namespace vardbox
