/*
 * Groups row positions by link value in one pass of the constructor; lookups then only read the
 * groups.
 */
#include "platform/paradox/detail_index.h"

namespace platform::paradox {

DetailIndex::DetailIndex(const Table& detail, const std::string& linkField) {
  const int field = detail.fieldIndex(linkField);
  if (field < 0) return;
  for (size_t r = 0; r < detail.rows.size(); ++r) {
    const platform::db::Value& link = detail.rows[r][static_cast<size_t>(field)];
    if (!link.isNull()) groups_[link.asInt64()].push_back(r);
  }
}

const std::vector<size_t>& DetailIndex::rowsOf(int64_t key) const {
  // Returned for an unknown key, so the reference stays valid and the lookup adds no group.
  static const std::vector<size_t> kNone;
  const auto found = groups_.find(key);
  return found == groups_.end() ? kNone : found->second;
}

}  // namespace platform::paradox
