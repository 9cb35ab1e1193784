// The deletions of the analysis window: a measurement with its acquisition and posture
// rows, and an orphan row; each runs in one transaction, so a failure leaves it whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/db/database.h"

namespace harvel {

// Deletes the measurement and what it names: for kind "W" its posture row (its FK_DAT
// is a Posturo key), otherwise its acquisition row and that row's posture row. Adds the
// acquisition rows deleted to `dataDeleted`.
platform::db::Status purgeMeasure(platform::db::Database& db, int64_t measureKey,
                                  const std::string& type, int64_t acquisitionKey,
                                  int* dataDeleted);

// Deletes the row of `table` whose `keyField` is `key`.
platform::db::Status deleteRow(platform::db::Database& db, const char* table, const char* keyField,
                               int64_t key);

// Deletes the examination `examKey` with its Docs rows in one transaction, then, once
// committed, their files as the documents window does: a letter (TYPE 1) from
// "<documents>/Mails", any other from "<documents>/Attached".
platform::db::Status deleteExamination(platform::db::Database& db, int64_t examKey,
                                       const std::filesystem::path& documentsFolder);

}  // namespace harvel
