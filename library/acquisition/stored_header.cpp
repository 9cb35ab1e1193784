#include "acquisition/stored_header.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/table.h"

namespace vardbox {

namespace {

using platform::db::Database;
using platform::db::Value;

// The columns of the header, in the order the query reads them; the blob's length last.
constexpr std::array kHeaderFields{"TypeAcq",   "NbImages", "DimImage", "Poids",
                                   "Frequence", "ID_Pla",   "zipped"};

// The stored name of a field of the cursor's table (older files differ in case).
std::string StoredName(const platform::db::Table& data, const char* name) {
  const int at = data.fieldIndex(name);
  return at < 0 ? std::string() : data.definition().fields[static_cast<std::size_t>(at)].name;
}

}  // namespace

TStoredHeader StoredHeaderOf(platform::db::Table& data) {
  TStoredHeader h;
  h.TypeAcq = data.field("TypeAcq").asInt();
  h.NbImages = data.field("NbImages").asInt64();
  h.DimImage = data.field("DimImage").asInt64();
  h.Poids = data.field("Poids").asDouble();
  h.Frequence = data.field("Frequence").asInt();
  h.IdPla = data.field("ID_Pla").asInt();
  h.Zipped = data.field("zipped").asInt() == 1;
  h.BlobLength = static_cast<int64_t>(data.field("Data").bytesInPlace().size());
  return h;
}

std::optional<TStoredHeader> ReadStoredHeader(Database& db, platform::db::Table& data, int32_t id) {
  std::string sql = "SELECT ";
  for (const char* name : kHeaderFields) {
    const std::string column = Database::quote(StoredName(data, name));
    if (column.empty()) return std::nullopt;
    sql += column + ", ";
  }
  const std::string blob = Database::quote(StoredName(data, "Data"));
  const std::string key = Database::quote(StoredName(data, "ID_Acq"));
  const std::string table = Database::quote(data.tableName());
  if (blob.empty() || key.empty() || table.empty()) return std::nullopt;
  // The engines tell a blob's length from its stored header, without reading its bytes.
  sql += "length(" + blob + ") FROM " + table + " WHERE " + key + " = ?";
  platform::db::ResultSet rows;
  if (!db.query(sql, {Value(id)}, &rows).ok() || rows.rows.empty()) return std::nullopt;
  const std::vector<Value>& row = rows.rows.front();
  if (row.size() != kHeaderFields.size() + 1) return std::nullopt;
  TStoredHeader h;
  h.TypeAcq = row[0].asInt();
  h.NbImages = row[1].asInt64();
  h.DimImage = row[2].asInt64();
  h.Poids = row[3].asDouble();
  h.Frequence = row[4].asInt();
  h.IdPla = row[5].asInt();
  h.Zipped = row[6].asInt() == 1;
  h.BlobLength = row[7].asInt64();
  return h;
}

}  // namespace vardbox
