/*
 * Works out a database's schema level from its Version table: the lowest version of any row, times
 * 100. A failed query gives -1, while a table without rows gives 0, so callers can tell the two
 * apart.
 */
#include "maintenance/schema/schema.h"
#include "platform/text.h"

namespace schema {

int levelFromVersions(const std::vector<double>& versions) {
  if (versions.empty()) return 0;
  // The running minimum is held in single precision: 3.1 becomes 3.0999999.
  float minimum = static_cast<float>(versions.front());
  for (const double v : versions)
    if (v < static_cast<double>(minimum)) minimum = static_cast<float>(v);
  // Rounding makes up for the single precision: 3.1 gives about 309.99999 and so 310, where
  // truncation would give 309.
  return static_cast<int>(platform::roundHalfEven(static_cast<double>(minimum) * 100.0));
}

int schemaLevel(platform::db::Database& db) {
  platform::db::ResultSet rs;
  if (!db.query("SELECT \"Version\" FROM \"Version\" ORDER BY \"NomTable\"", {}, &rs)) return -1;
  std::vector<double> versions;
  versions.reserve(rs.rows.size());
  for (const auto& row : rs.rows) versions.push_back(row[0].asDouble());  // empty reads as 0
  return levelFromVersions(versions);
}

}  // namespace schema
