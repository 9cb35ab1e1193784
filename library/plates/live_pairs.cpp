/*
 * Hands decoded pairs from one thread to another through two buffers, locking only the published
 * one, so that decoding never holds up a copy.
 */
#include "plates/live_pairs.h"

#include <algorithm>

#include "numeric/single_bytes.h"

namespace vardbox {

namespace {

// Copies the first `pairs` (x, y) pairs of `source` into `destination`, resized to them.
void CopyPairs(const std::vector<uint8_t>& source, int32_t pairs,
               std::vector<uint8_t>& destination) {
  // A negative count copies nothing, and one beyond the source is cut to its size.
  const std::size_t bytes =
      std::min(source.size(), static_cast<std::size_t>(std::max(pairs, 0)) * kPairBytes);
  destination.assign(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(bytes));
}

}  // namespace

void TLivePairs::Reset(std::size_t pairs) {
  {
    std::lock_guard lock(mutex_);
    published_.assign(pairs * kPairBytes, 0);
  }
  // scratch_ has no lock, so Reset must not run while the thread decodes.
  scratch_.assign(pairs * kPairBytes, 0);
}

void TLivePairs::Publish() {
  std::lock_guard lock(mutex_);
  std::copy_n(scratch_.begin(), std::min(scratch_.size(), published_.size()),
              published_.begin());
}

void TLivePairs::Copy(int32_t pairs, std::vector<uint8_t>& destination) const {
  std::lock_guard lock(mutex_);
  CopyPairs(published_, pairs, destination);
}

}  // namespace vardbox
