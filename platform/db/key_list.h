// The identities of a cursor's rows, in order, in one flat block: a row's identity is
// `width` values (its key fields, or the engine's row address), and a set holds up to
// a whole table's rows, so one allocation for all of them rather than one per row.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/db/value.h"

namespace platform::db {

class KeyList {
 public:
  using Key = std::span<const Value>;

  explicit KeyList(size_t width = 1) : width_(std::max<size_t>(width, 1)) {}
  // The cells of rows of `width` values each, one row after another.
  KeyList(size_t width, std::vector<Value> cells)
      : width_(std::max<size_t>(width, 1)), cells_(std::move(cells)) {
    cells_.resize(cells_.size() - cells_.size() % width_);  // no half row
  }

  size_t width() const { return width_; }
  size_t size() const { return cells_.size() / width_; }
  bool empty() const { return cells_.empty(); }
  Key operator[](size_t row) const { return {cells_.data() + row * width_, width_}; }

  // Where `key` first stands among rows [from, to), -1 when it is not there.
  int find(Key key, size_t from, size_t to) const {
    if (key.size() != width_) return -1;
    for (size_t r = from; r < to && r < size(); ++r)
      if (std::equal(key.begin(), key.end(), cells_.begin() + static_cast<long>(r * width_)))
        return static_cast<int>(r);
    return -1;
  }
  int find(Key key) const { return find(key, 0, size()); }

  void erase(size_t row) {
    const auto at = cells_.begin() + static_cast<long>(row * width_);
    cells_.erase(at, at + static_cast<long>(width_));
  }
  void clear() { cells_.clear(); }

  // Two empty sets are alike whatever their width.
  bool operator==(const KeyList& o) const {
    return cells_ == o.cells_ && (cells_.empty() || width_ == o.width_);
  }

 private:
  size_t width_;
  std::vector<Value> cells_;
};

}  // namespace platform::db
