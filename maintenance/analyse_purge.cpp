#include "maintenance/analyse_purge.h"

#include "maintenance/analyse_trace.h"

namespace harvel {
namespace {

using platform::db::Database;
using platform::db::ResultSet;
using platform::db::Status;
using platform::db::Value;

std::string deleteStatement(const char* table, const char* keyField) {
  return "DELETE FROM " + Database::quote(table) + " WHERE " + Database::quote(keyField) + " = ?";
}

Status deleteByKey(Database& db, const char* table, const char* keyField, int64_t key,
                   int64_t* deleted = nullptr) {
  return db.execute(deleteStatement(table, keyField), {Value(key)}, deleted);
}

// The posture row of an acquisition row, 0 when none (or no such acquisition row).
Status postureOf(Database& db, int64_t acquisitionKey, int64_t* postureKey) {
  ResultSet rows;
  const Status s = db.query("SELECT " + Database::quote("VP") + " FROM " + Database::quote("Data") +
                                " WHERE " + Database::quote("ID_Acq") + " = ?",
                            {Value(acquisitionKey)}, &rows);
  *postureKey = s.ok() && !rows.rows.empty() ? rows.rows[0][0].asInt64() : 0;
  return s;
}

}  // namespace

Status purgeMeasure(Database& db, int64_t measureKey, const std::string& type,
                    int64_t acquisitionKey, int* dataDeleted) {
  platform::db::Transaction transaction(db);
  Status s = transaction.status();
  int64_t deletedData = 0;
  if (s.ok() && type == "W") {
    // Taken over from the earlier product: its key names a posture row and no
    // acquisition row, so a Data row of the same number belongs to another measurement.
    s = deleteByKey(db, "Posturo", "ID_Acq", acquisitionKey);
    if (s.ok()) qCDebug(harvelAnalyse).noquote() << "effacement posturo" << acquisitionKey;
  } else if (s.ok()) {
    int64_t postureKey = 0;
    s = postureOf(db, acquisitionKey, &postureKey);
    if (s.ok() && postureKey != 0) {
      s = deleteByKey(db, "Posturo", "ID_Acq", postureKey);
      if (s.ok()) qCDebug(harvelAnalyse).noquote() << "effacement posturo" << postureKey;
    }
    if (s.ok()) s = deleteByKey(db, "Data", "ID_Acq", acquisitionKey, &deletedData);
    if (s.ok()) qCDebug(harvelAnalyse).noquote() << "effacement data" << acquisitionKey;
  }
  if (s.ok()) s = deleteByKey(db, "Mesure", "PK_MES", measureKey);
  if (s.ok()) qCDebug(harvelAnalyse).noquote() << "effacement Mesure" << measureKey;
  if (s.ok()) s = transaction.commit();
  if (s.ok()) *dataDeleted += static_cast<int>(deletedData);
  return s;
}

Status deleteRow(Database& db, const char* table, const char* keyField, int64_t key) {
  platform::db::Transaction transaction(db);
  Status s = transaction.status();
  if (s.ok()) s = deleteByKey(db, table, keyField, key);
  if (s.ok()) s = transaction.commit();
  return s;
}

}  // namespace harvel
