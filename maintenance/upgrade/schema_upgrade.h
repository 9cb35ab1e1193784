// The schema upgrade on an open database: the Version rows kept up to date, the
// summary of the tables, and the steps that bring an older database to the current
// level. The upgrade window (TfmDBUpgrade) and the command line drive it; it writes
// what it does to a log sink.
#pragma once

#include <QDate>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/status.h"
#include "platform/db/table.h"

namespace harvel {

// One row of the summary: a Version row and what its table holds.
struct ResumeRow {
  std::string table;
  std::string version;   // the Version value as text
  bool found = false;    // the table exists
  int recordCount = 0;
  int fieldCount = 0;
};

struct Resume {
  std::vector<ResumeRow> rows;
  // The lowest level of the rows (the current level when none is lower); -1 when the
  // table Patient or Examen is missing.
  int result = 0;
};

class SchemaUpgrade {
 public:
  using LogSink = std::function<void(const std::string& text)>;
  using Today = std::function<QDate()>;

  // Results of MiseAJour.
  static constexpr int kDone = 1;
  static constexpr int kNoPatientRow = -1;
  static constexpr int kStepFailed = -2;  // lastError() holds the engine's message

  // `today` gives the date the expiry dates count from (the system's date when empty).
  SchemaUpgrade(platform::db::Database& db, LogSink log, Today today = {});

  // Renames the row User to Users and adds the rows of the tables that came later.
  platform::db::Status MajTableVersion();
  // The summary; with `logging` every missing table is logged.
  Resume AfficheResume(bool logging);
  // Users.PASS_WD is narrower than a password hash needs.
  bool passWdTooNarrow();
  // An index of the schema's tables lacks the companion that lets the program read its
  // rows in order without sorting them (PostgreSQL databases made before it existed).
  bool orderIndexesMissing();

  // Runs every step the Patient row's level still lacks, each in one transaction,
  // widens PASS_WD, clears the passwords kept in the clear, adds the missing index
  // companions, then sets every Version row to the current level.
  int MiseAJour();
  const std::string& lastError() const { return lastError_; }

  // The steps, each named after the level it brings; a step adds only what is missing.
  platform::db::Status MajV1();
  platform::db::Status MajV2();
  platform::db::Status MajV21();
  platform::db::Status MajV23();
  platform::db::Status MajV24();
  platform::db::Status MajV25();
  platform::db::Status MajV28();
  platform::db::Status MajV29();
  platform::db::Status MajV30();

  // A column renamed, keeping its type, width, place and values.
  platform::db::Status RenommeChamp(std::string_view table, std::string_view oldName,
                                    std::string_view newName);
  // A column renamed (`newName` not empty) and/or given a new text width (`width` > 0).
  platform::db::Status RestructureChamp(std::string_view table, std::string_view field,
                                        std::string_view newName, int width);

 private:
  void logTable(const std::string& what);
  // The stored name of a table or of one of its fields, matched without regard to
  // case; empty when missing.
  std::string storedTable(std::string_view table);
  std::string storedField(std::string_view table, std::string_view field);
  bool hasField(std::string_view table, std::string_view field) {
    return !storedField(table, field).empty();
  }
  // Adds the fields as the current schema defines them, in the order given.
  platform::db::Status addFields(std::string_view table, std::initializer_list<const char*> fields);
  // Adds the schema's index of that name unless the table has one so named.
  platform::db::Status addIndex(std::string_view table, std::string_view index);
  // Changes every row that `change` edits; a row whose change fails stays as it was.
  platform::db::Status walkRows(std::string_view table,
                                const std::function<bool(platform::db::Table&)>& change);
  platform::db::Status widenPassWd();
  // Empties every PASS_WD that is not an Argon2id hash (the user sets a new password at
  // the next login) and logs how many.
  platform::db::Status clearClearPasswords();
  platform::db::Status addOrderIndexes();
  // The agenda's index on rdv, at any level, when missing; a log line when added.
  platform::db::Status addRdvIndex();
  platform::db::Status setAllVersions();

  platform::db::Database& db_;
  LogSink log_;
  Today today_;
  std::string lastError_;
};

}  // namespace harvel
