// A growable list of doubles addressed by 16-bit indexes.
#pragma once

#include <cstdint>
#include <vector>

namespace vardbox {

class TRealList {
 public:
  // Appends the value; returns its index.
  int32_t Add(double value);
  // The value at index; an index past the end throws std::out_of_range with
  // "RealList : Index out of bounds".
  double Get(uint16_t index) const;
  void Clear() { items_.clear(); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

 private:
  std::vector<double> items_;
};

}  // namespace vardbox
