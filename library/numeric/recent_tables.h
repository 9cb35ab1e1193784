// Tables that cost more to compute than to use (transform twiddles, window weights),
// kept for the few keys used lately: a clinician pages through recordings of a few
// lengths, each page asking for the same tables again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

namespace vardbox {

template <class Key, class Table>
class TRecentTables {
 public:
  explicit TRecentTables(std::size_t kept) : kept_(kept) {}

  // The table of `key`, made by make() when none of the recent ones has that key.
  template <class Make>
  std::shared_ptr<const Table> Get(const Key& key, Make make) {
    const std::lock_guard lock(mutex_);
    const auto same = std::find_if(recent_.begin(), recent_.end(),
                                   [&key](const auto& entry) { return entry.first == key; });
    std::pair<Key, std::shared_ptr<const Table>> entry;
    if (same != recent_.end()) {
      entry = *same;
      recent_.erase(same);
    } else {
      entry = {key, make()};
    }
    recent_.push_front(entry);  // the latest first
    if (recent_.size() > kept_) recent_.pop_back();
    return entry.second;
  }

 private:
  std::size_t kept_;
  std::mutex mutex_;
  std::deque<std::pair<Key, std::shared_ptr<const Table>>> recent_;
};

}  // namespace vardbox
