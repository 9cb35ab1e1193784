/*
 * Appends to and reads from a vector of doubles; Get checks the index first, so an empty list
 * throws for every index.
 */
#include "numeric/real_list.h"

#include <stdexcept>

namespace vardbox {

int32_t TRealList::Add(double value) {
  items_.push_back(value);
  return Count() - 1;
}

double TRealList::Get(uint16_t index) const {
  if (index >= items_.size()) throw std::out_of_range("RealList : Index out of bounds");
  return items_[index];
}

}  // namespace vardbox
