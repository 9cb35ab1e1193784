// The keys of a run of a cursor's rows, in order, in one flat block: a row's key is
// `width` values (its index fields and its identity: key fields or the engine's row
// address), one allocation for a page of them rather than one per row.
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
  std::vector<Value> row(size_t r) const {
    const Key k = (*this)[r];
    return {k.begin(), k.end()};
  }

  // Rows of another list of the same width, after or before these.
  void append(const KeyList& o) { cells_.insert(cells_.end(), o.cells_.begin(), o.cells_.end()); }
  void prepend(const KeyList& o) {
    cells_.insert(cells_.begin(), o.cells_.begin(), o.cells_.end());
  }
  void dropFront(size_t rows) {
    cells_.erase(cells_.begin(), cells_.begin() + static_cast<long>(std::min(rows, size()) * width_));
  }
  void dropBack(size_t rows) { cells_.resize((size() - std::min(rows, size())) * width_); }
  // The rows in the opposite order (a page read backwards).
  void reverse() {
    for (size_t a = 0, b = size(); a + 1 < b; ++a, --b)
      std::swap_ranges(cells_.begin() + static_cast<long>(a * width_),
                       cells_.begin() + static_cast<long>((a + 1) * width_),
                       cells_.begin() + static_cast<long>((b - 1) * width_));
  }

  // Two empty sets are alike whatever their width.
  bool operator==(const KeyList& o) const {
    return cells_ == o.cells_ && (cells_.empty() || width_ == o.width_);
  }

 private:
  size_t width_;
  std::vector<Value> cells_;
};

}  // namespace platform::db
