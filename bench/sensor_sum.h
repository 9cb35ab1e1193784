// The memory-bound floor of the result benchmarks: one pass that sums every byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace bench {

// Blocks of a fixed length, so that the compiler adds 16 sensors at a time.
inline uint64_t SumOfEverySensor(std::span<const uint8_t> bytes) {
  constexpr std::size_t kBlock = 64;
  uint64_t sum = 0;
  std::size_t i = 0;
  for (; i + kBlock <= bytes.size(); i += kBlock) {
    uint32_t block = 0;
    for (std::size_t j = 0; j < kBlock; ++j) block += bytes[i + j];
    sum += block;
  }
  for (; i < bytes.size(); ++i) sum += bytes[i];
  return sum;
}

}  // namespace bench
