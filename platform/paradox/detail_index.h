// The rows of a detail table by their link field, built once in memory, so that walking
// every row of a master and its details stays linear in the size of the tables.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/paradox/paradox_table.h"

namespace platform::paradox {

class DetailIndex {
 public:
  // Rows whose `linkField` is empty are in no group; an absent field leaves all out.
  DetailIndex(const Table& detail, const std::string& linkField);

  // Positions in the detail table of the rows whose link equals `key`, in table order.
  const std::vector<size_t>& rowsOf(int64_t key) const;

 private:
  std::unordered_map<int64_t, std::vector<size_t>> groups_;
};

}  // namespace platform::paradox
