/*
 * Stores a letter as a file and a Docs row under one database transaction. The row is posted
 * first, the file is written next and the commit comes last, so a failure at either later step can
 * still undo the earlier ones. When a row already names the file, no row is added and only the
 * file is written.
 */
#include "records/letter_store.h"

#include <QString>

#include "platform/db/database.h"
#include "platform/db/table.h"
#include "records/document_rows.h"
#include "records/letter_files.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

// Whether a row already names a file of that name, compared without regard to case.
bool Listed(db::Database& database, const std::string& name, bool* failed) {
  // The result counts only when the query succeeded, so the caller must look at the failure flag
  // before it.
  db::ResultSet names;
  *failed = !database.query("SELECT \"NOM\" FROM \"Docs\"", {}, &names);
  for (const auto& row : names.rows)
    if (!row.empty() && QString::fromStdString(row[0].asString())
                                .compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

}  // namespace

LetterStored StoreLetter(TF_Data& data, const Configuration& config, const QTextDocument& letter,
                         const fs::path& file, const db::Value& patientKey,
                         const db::Value& examKey) {
  const std::string name = file.filename().string();
  // Opened before the lookup, so the search for the name and the append belong to the same
  // transaction.
  db::Transaction tx(data.DB);
  if (!tx.status()) return LetterStored::RowFailed;
  bool failed = false;
  const bool listed = Listed(data.DB, name, &failed);
  if (failed) return LetterStored::RowFailed;
  db::Table& docs = data.tDocs;
  if (!listed) {
    if (!docs.append()) return LetterStored::RowFailed;
    const db::Status written = docs.setValues({{"DATE_COURRIER", db::Value(DocumentDate(config))},
                                               {"FK_PAT", patientKey},
                                               {"FK_EXA", examKey},
                                               {"CHEMIN", db::Value(file.string())},
                                               {"NOM", db::Value(name)},
                                               {"TYPE", db::Value(kLetterDocument)}});
    // A refused post ends here, before the disk is touched.
    if (!docs.postOrCancel(written)) {
      tx.rollback();
      (void)docs.refresh();
      return LetterStored::RowFailed;
    }
  }
  std::error_code ec;
  // Must be asked before saving, which creates the file: the answer decides whether a failed
  // commit may remove it.
  const bool existed = fs::exists(file, ec);
  if (!SaveLetterFile(letter, file)) {
    // Takes back the row posted above, and the refresh then rereads the table without it.
    tx.rollback();
    (void)docs.refresh();
    return LetterStored::FileFailed;
  }
  if (!tx.commit()) {
    // A letter written anew goes with its row; one written over keeps its new text.
    if (!existed) fs::remove(file, ec);
    (void)docs.refresh();
    return LetterStored::RowFailed;
  }
  return LetterStored::Stored;
}

}  // namespace vard99
