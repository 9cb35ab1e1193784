// The header of a stored Data row and the length of its blob, read either from the
// cursor's record or by a query that leaves the blob where it is.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::db {
class Database;
class Table;
}  // namespace platform::db

namespace vardbox {

struct TStoredHeader {
  int32_t TypeAcq = 0;
  int64_t NbImages = 0;
  int64_t DimImage = 0;
  double Poids = 0;
  int32_t Frequence = 0;
  int32_t IdPla = 0;
  bool Zipped = false;
  int64_t BlobLength = 0;
};

// The header of the cursor's current record.
TStoredHeader StoredHeaderOf(platform::db::Table& data);
// The header of row `id` of the table `data` is open on, by one query that does not read
// the blob; none when there is no such row or the query failed.
std::optional<TStoredHeader> ReadStoredHeader(platform::db::Database& db, platform::db::Table& data,
                                              int32_t id);

}  // namespace vardbox
