// Blobs compressed and inflated in memory, as the stored records hold them.
#include "numeric/zlib_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "numeric/tests/zlib_bomb.h"

namespace vardbox {
namespace {

using Bytes = std::vector<uint8_t>;

// The values depend on the index alone, so a test can rebuild the same bytes to compare with. Two
// bytes in five are 0 and the others stay below 97: indices 0 to 4 give 0, 0, 26, 39, 52. The
// pattern repeats every 485 bytes, so it compresses well.
Bytes Sample(std::size_t size) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>((i % 5 < 2) ? 0 : i * 13 % 97);
  return b;
}

TEST(ZlibStream, WritesAZlibStreamAtTheDefaultLevel) {
  const Bytes z = ZlibCompress(Sample(1000));
  // An assertion that ends the test, since ZlibCompress returns an empty vector on failure and the
  // next lines index into the result.
  ASSERT_GE(z.size(), 2u);
  EXPECT_EQ(z[0], 0x78);
  EXPECT_EQ(z[1], 0x9C) << "the header of the default compression level";
}

TEST(ZlibStream, InflatesWhateverSizeWasExpected) {
  const Bytes data = Sample(300000);
  const Bytes z = ZlibCompress(data);
  // With 0 or 10 the output starts at 64 KiB and has to grow several times to reach 300000 bytes.
  // With three times the size, the final resize must trim any surplus.
  for (std::size_t expected : {std::size_t{0}, std::size_t{10}, data.size(), data.size() * 3}) {
    // The three bytes must be overwritten, not appended to.
    Bytes out{1, 2, 3};
    EXPECT_EQ(ZlibInflate(z, expected, out), InflateResult::Done) << expected;
    EXPECT_TRUE(out == data) << expected;
  }
}

TEST(ZlibStream, ABufferThatHeldMoreBeforeHoldsTheStreamAlone) {
  const Bytes data = Sample(100000);
  for (const Bytes& before : {Bytes(data.size(), 0xEE), Bytes(data.size() * 2 + 7, 0xEE)}) {
    Bytes out = before;
    EXPECT_EQ(ZlibInflate(ZlibCompress(data), data.size(), out, data.size()), InflateResult::Done);
    EXPECT_TRUE(out == data) << before.size();
    out = before;
    // Rejected at the header: zlib wants the first two bytes, read as one big-endian number, to be
    // a multiple of 31, and 0x0707 is 1799, or 58 * 31 + 1.
    EXPECT_EQ(ZlibInflate(Bytes(100, 7), data.size(), out), InflateResult::Corrupt);
    EXPECT_TRUE(out.empty()) << "nothing of the old bytes is left";
  }
}

TEST(ZlibStream, TellsCutAndDamagedStreamsApart) {
  const Bytes data = Sample(50000);
  const Bytes z = ZlibCompress(data);
  Bytes out;
  EXPECT_EQ(ZlibInflate(Bytes(z.begin(), z.begin() + z.size() / 2), data.size(), out),
            InflateResult::Truncated);
  EXPECT_LT(out.size(), data.size());
  EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin())) << "what it gave is right";

  EXPECT_EQ(ZlibInflate(Bytes(100, 7), 0, out), InflateResult::Corrupt);
  EXPECT_TRUE(out.empty());
  Bytes damaged = z;
  damaged[z.size() / 2] ^= 0xFF;
  damaged[z.size() / 2 + 1] ^= 0xFF;
  // The flipped bytes may break the decoding or only the closing checksum, so the test rules out
  // Done without naming the failure.
  EXPECT_NE(ZlibInflate(damaged, data.size(), out), InflateResult::Done);

  // No input at all counts as cut short, while the compressed form of no data still has a header
  // and an end, and so is Done.
  EXPECT_EQ(ZlibInflate({}, 0, out), InflateResult::Truncated);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(ZlibInflate(ZlibCompress({}), 0, out), InflateResult::Done);
  EXPECT_TRUE(out.empty());
}

// Shows that the fixture inflates to its end, so that the TooLarge of the next test comes from the
// limit.
TEST(ZlibStream, TheBombFixtureIsAValidStream) {
  Bytes out;
  EXPECT_EQ(ZlibInflate(testing::ZeroBomb(3), 0, out), InflateResult::Done);
  EXPECT_EQ(out, Bytes(3 << 20, 0));
}

TEST(ZlibStream, StopsAtItsLimitInsteadOfInflatingABomb) {
  const Bytes bomb = testing::ZeroBomb(1024);  // 1 GiB of zeros in about 1 MB
  ASSERT_LT(bomb.size(), 1200000u);
  const std::size_t limit = 4 << 20;
  Bytes out;
  std::size_t produced = 0;
  EXPECT_EQ(ZlibInflate(bomb, limit, out, limit, &produced), InflateResult::TooLarge);
  EXPECT_TRUE(out.empty());
  EXPECT_GT(produced, limit);
  EXPECT_LE(produced, limit + 1) << "the inflate loop ran no further than the limit";
}

TEST(ZlibStream, ASizeHintFromALyingHeaderReservesNothingOfIt) {
  const Bytes data = Sample(1000);
  Bytes out;
  // The claim is cut to 64 times the compressed size, or 64 KiB if that is more; a stream of up to
  // 1024 bytes therefore starts at 64 KiB.
  const std::size_t claimed = std::size_t{1} << 40;  // a header asking for a terabyte
  EXPECT_EQ(ZlibInflate(ZlibCompress(data), claimed, out, claimed), InflateResult::Done);
  EXPECT_EQ(out, data);
  EXPECT_LE(out.capacity(), std::size_t{1} << 20) << "sized from the stream, not the claim";
}

TEST(ZlibStream, AStreamExactlyAtItsLimitIsWhole) {
  const Bytes data = Sample(200000);
  Bytes out;
  EXPECT_EQ(ZlibInflate(ZlibCompress(data), data.size(), out, data.size()), InflateResult::Done);
  EXPECT_EQ(out, data);
  // One byte less: the room is then exactly 200000 bytes, which the stream fills, and 200000 made
  // is over the limit of 199999.
  EXPECT_EQ(ZlibInflate(ZlibCompress(data), data.size(), out, data.size() - 1),
            InflateResult::TooLarge);
}

}  // namespace
}  // namespace vardbox
