/*
 * Compares the two byte scans with plain loops over the same set of lines. One scan must report
 * each index whose byte reaches a value, the other the spans of 16-byte blocks that hold such a
 * byte. Both tests draw their lines from Lines, so a length added there reaches both.
 */
#include "numeric/byte_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace vardbox {
namespace {

using Bytes = std::vector<uint8_t>;

// Lines of every length around the block size, empty, full and sparse, with bytes just
// below, at and above the value asked.
std::vector<Bytes> Lines() {
  std::vector<Bytes> lines;
  // The fixed seed gives the same lines on each run, so a failure can be repeated.
  std::mt19937 random(16);
  for (std::size_t n : {0, 1, 15, 16, 17, 31, 32, 33, 48, 50, 64, 100}) {
    lines.emplace_back(n, 0);
    lines.emplace_back(n, 255);
    Bytes sparse(n, 0);
    // About one byte in seven becomes 4, 5 or 6, which straddles the value 5 the tests ask for.
    for (uint8_t& b : sparse) b = random() % 7 == 0 ? static_cast<uint8_t>(4 + random() % 3) : 0;
    lines.push_back(sparse);
    if (n > 0) {
      // The only hit is the very last byte, so a scan that drops an incomplete final block fails
      // at lengths such as 17 or 33.
      Bytes last(n, 0);
      last.back() = 5;
      lines.push_back(last);
    }
  }
  return lines;
}

TEST(ByteScan, VisitsEveryByteAtLeastTheValueInOrder) {
  for (const Bytes& line : Lines()) {
    // With 0 every byte qualifies, zeros included; with 255 only the full lines have hits.
    for (const uint8_t least : {uint8_t{0}, uint8_t{5}, uint8_t{255}}) {
      std::vector<std::size_t> expected, visited;
      for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] >= least) expected.push_back(i);
      ForEachAtLeast(line.data(), line.size(), least, [&](std::size_t i) { visited.push_back(i); });
      EXPECT_EQ(visited, expected) << line.size() << " bytes, least " << int(least);
    }
  }
}

TEST(ByteScan, SpansCoverTheBlocksHoldingSuchABytesAndNoOther) {
  for (const Bytes& line : Lines()) {
    for (const uint8_t least : {uint8_t{0}, uint8_t{5}, uint8_t{255}}) {
      SCOPED_TRACE(::testing::Message() << line.size() << " bytes, least " << int(least));
      std::vector<bool> covered(line.size(), false);
      std::size_t lastEnd = 0;
      // The first span may start at 0, which equals the initial lastEnd, so the strict comparison
      // has to be skipped once.
      bool first = true;
      ForEachSpanAtLeast(line.data(), line.size(), least, [&](std::size_t from, std::size_t to) {
        EXPECT_LT(from, to);
        EXPECT_EQ(from % 16, 0u);
        EXPECT_TRUE(to % 16 == 0 || to == line.size());
        EXPECT_TRUE(first || from > lastEnd) << "neighbouring blocks are one span";
        for (std::size_t i = from; i < to; ++i) covered[i] = true;
        lastEnd = to;
        first = false;
      });
      // Looking at a block's first byte is enough, because the span checks above already require
      // whole blocks, or a cut at the line's end.
      for (std::size_t block = 0; block < line.size(); block += 16) {
        bool holds = false;
        for (std::size_t i = block; i < std::min(block + 16, line.size()); ++i)
          holds = holds || line[i] >= least;
        EXPECT_EQ(covered[block], holds) << "block at " << block;
      }
    }
  }
}

}  // namespace
}  // namespace vardbox
