// The pairs a reading thread decodes during a recording for the live display: the
// thread decodes into a buffer of its own and publishes it whole, the host copies what
// was last published.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vardbox {

class TLivePairs {
 public:
  // Room for `pairs` pairs, all at zero, published and in the thread's buffer.
  void Reset(std::size_t pairs);
  // The thread's own buffer, to decode into.
  std::vector<uint8_t>& Scratch() { return scratch_; }
  // The thread's buffer becomes what the host sees.
  void Publish();
  // The host's copy of the first `pairs` pairs published.
  void Copy(int32_t pairs, std::vector<uint8_t>& destination) const;

 private:
  mutable std::mutex mutex_;
  std::vector<uint8_t> published_;  // guarded by mutex_
  std::vector<uint8_t> scratch_;
};

}  // namespace vardbox
