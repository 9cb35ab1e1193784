/*
 * Deletes measurements, examinations and single rows, each inside its own transaction. The
 * functions carry one Status through their steps: a step runs if the ones before it succeeded, and
 * the first failure skips the rest, the commit included, and is returned. Rows that lead to others
 * are read before they are deleted. Effects outside the database, such as the caller's counter and
 * the document files, wait until the commit has succeeded.
 */
#include "maintenance/analyse_purge.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "maintenance/analyse_trace.h"
#include "maintenance/copie_medias.h"
#include "platform/files.h"
#include "platform/text.h"

namespace harvel {
namespace {

namespace fs = std::filesystem;

using platform::db::Database;
using platform::db::ResultSet;
using platform::db::Status;
using platform::db::Value;

// Table and field names cannot be bound as parameters, so they are quoted into the text; the key
// is bound to the question mark.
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
  // A missing row is an ok status with key 0, so the caller can tell it from a failed query.
  return s;
}

}  // namespace

Status purgeMeasure(Database& db, int64_t measureKey, const std::string& type,
                    int64_t acquisitionKey, int* dataDeleted) {
  platform::db::Transaction transaction(db);
  Status s = transaction.status();
  // Counted here first, so that a purge that fails later adds nothing to the caller's total.
  int64_t deletedData = 0;
  if (s.ok() && type == "W") {
    // Taken over from the earlier product: its key names a posture row and no
    // acquisition row, so a Data row of the same number belongs to another measurement.
    s = deleteByKey(db, "Posturo", "ID_Acq", acquisitionKey);
    if (s.ok()) qCDebug(harvelAnalyse).noquote() << "effacement posturo" << acquisitionKey;
  } else if (s.ok()) {
    int64_t postureKey = 0;
    // The Data row holds the link to the posture row, so it must be read before that row is
    // deleted below.
    s = postureOf(db, acquisitionKey, &postureKey);
    if (s.ok() && postureKey != 0) {
      s = deleteByKey(db, "Posturo", "ID_Acq", postureKey);
      if (s.ok()) qCDebug(harvelAnalyse).noquote() << "effacement posturo" << postureKey;
    }
    if (s.ok()) s = deleteByKey(db, "Data", "ID_Acq", acquisitionKey, &deletedData);
    if (s.ok()) qCDebug(harvelAnalyse).noquote() << "effacement data" << acquisitionKey;
  }
  // Common to both branches: the measurement itself goes last, after the rows it names.
  if (s.ok()) s = deleteByKey(db, "Mesure", "PK_MES", measureKey);
  if (s.ok()) qCDebug(harvelAnalyse).noquote() << "effacement Mesure" << measureKey;
  if (s.ok()) s = transaction.commit();
  // Added to what earlier purges counted, not assigned: the caller sums over many measurements.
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

// The file names are read while the Docs rows still exist, and the files are removed after the
// commit: a removed file could not be brought back by a rollback.
Status deleteExamination(Database& db, int64_t examKey,
                         const std::filesystem::path& documentsFolder) {
  platform::db::Transaction transaction(db);
  Status s = transaction.status();
  ResultSet documents;
  // A database older than the documents' examination key has none to delete.
  const auto docs = db.describeTable("Docs");
  // False as well when there is no description of Docs; the examination is then deleted alone and
  // the file loop has no rows.
  const bool withDocuments =
      docs && std::any_of(docs->fields.begin(), docs->fields.end(), [](const auto& field) {
        return platform::equalsNoCase(field.name, "FK_EXA");
      });
  if (s.ok() && withDocuments)
    s = db.query("SELECT " + Database::quote("NOM") + ", " + Database::quote("TYPE") + " FROM " +
                     Database::quote("Docs") + " WHERE " + Database::quote("FK_EXA") + " = ?",
                 {Value(examKey)}, &documents);
  if (s.ok() && withDocuments) s = deleteByKey(db, "Docs", "FK_EXA", examKey);
  if (s.ok()) s = deleteByKey(db, "Examen", "PK_EXA", examKey);
  if (s.ok()) s = transaction.commit();
  // Leaves before any file is touched, so rows that stay keep their files.
  if (!s.ok()) return s;
  for (const auto& row : documents.rows) {
    const std::string name = row[0].asString();
    // Only a bare name: a row of another database must not reach outside the folders.
    if (name.empty() || !isPlainFileName(name)) continue;
    const char* subfolder = row[1].asInt() == 1 ? "Mails" : "Attached";
    // Folder and file are looked up without regard to case, as the stored name may differ in case
    // from the one on disk.
    const auto file =
        platform::findFileNoCase(platform::resolveNoCase(documentsFolder, subfolder), name);
    std::error_code ec;
    // The status is that of the entry itself, so a symbolic link or a folder is left in place.
    // Errors end in ec: a file that cannot be removed does not change the returned status.
    if (file && fs::is_regular_file(fs::symlink_status(*file, ec))) fs::remove(*file, ec);
  }
  return s;
}

}  // namespace harvel
