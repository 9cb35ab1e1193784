// A small zlib stream that inflates to a great many zero bytes, made without deflating
// them all: one flushed block of zeros repeated, then the stream's end and checksum.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vardbox::testing {

// A valid zlib stream of `megabytes` MiB of zeros.
inline std::vector<uint8_t> ZeroBomb(std::size_t megabytes) {
  constexpr std::size_t kMiB = 1 << 20;
  const std::vector<uint8_t> zeros(kMiB, 0);
  std::vector<uint8_t> out(2 * compressBound(kMiB));
  z_stream z{};
  deflateInit(&z, Z_DEFAULT_COMPRESSION);
  const auto flushed = [&](std::vector<uint8_t>& into) {
    z.next_in = const_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(zeros.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_SYNC_FLUSH);
    into.assign(out.begin(), out.end() - z.avail_out);
  };
  std::vector<uint8_t> stream;
  std::vector<uint8_t> unit;
  flushed(stream);  // the header and the first MiB
  flushed(unit);    // a MiB that refers back to zeros only: it repeats as it stands
  deflateEnd(&z);
  for (std::size_t i = 1; i < megabytes; ++i) stream.insert(stream.end(), unit.begin(), unit.end());
  // An empty final block, then the Adler-32 of that many zeros (a = 1, b = count).
  const uint32_t b = static_cast<uint32_t>((megabytes * kMiB) % 65521);
  const uint32_t adler = (b << 16) | 1u;
  stream.insert(stream.end(), {0x03, 0x00, static_cast<uint8_t>(adler >> 24),
                               static_cast<uint8_t>(adler >> 16), static_cast<uint8_t>(adler >> 8),
                               static_cast<uint8_t>(adler)});
  return stream;
}

}  // namespace vardbox::testing
