// The upgrade driver and the Version rows.
#include "maintenance/upgrade/schema_upgrade.h"

#include <algorithm>

#include "maintenance/schema/schema.h"
#include "platform/db/table.h"
#include "platform/text.h"

namespace harvel {

using platform::db::Database;
using platform::db::ResultSet;
using platform::db::Status;
using platform::db::Transaction;
using platform::db::Value;

namespace {

constexpr const char* kLogPrefix = "Mise à jour de la table ";
// How the stored Argon2id hashes begin (libsodium's text form).
constexpr std::string_view kHashMarker = "$argon2id$";
// The agenda reads the days shown of its practitioners through it.
constexpr const char* kRdvIndex = "DateUser";

// The Version table has a column of the same name, so this one quoted text stands for both in the
// SQL below.
const std::string kVersion = Database::quote("Version");
const std::string kNomTable = Database::quote("NomTable");

struct Step {
  int threshold;  // the step runs on a database below this level
  Status (SchemaUpgrade::*run)();
};
// Thresholds ascend because MiseAJour runs the entries in this order. At level 240 the first five
// are skipped, since 240 > 240 is false, and MajV25, MajV28, MajV29 and MajV30 run.
constexpr Step kSteps[] = {
    {100, &SchemaUpgrade::MajV1},  {200, &SchemaUpgrade::MajV2},  {210, &SchemaUpgrade::MajV21},
    {230, &SchemaUpgrade::MajV23}, {240, &SchemaUpgrade::MajV24}, {250, &SchemaUpgrade::MajV25},
    {280, &SchemaUpgrade::MajV28}, {290, &SchemaUpgrade::MajV29}, {300, &SchemaUpgrade::MajV30},
};

}  // namespace

SchemaUpgrade::SchemaUpgrade(Database& db, LogSink log, Today today)
    : db_(db), log_(std::move(log)), today_(std::move(today)) {
  // An empty function would throw when called, so the system date stands in; a caller that passes
  // its own gets repeatable expiry dates.
  if (!today_) today_ = [] { return QDate::currentDate(); };
}

void SchemaUpgrade::logTable(const std::string& what) {
  if (log_) log_(kLogPrefix + what);
}

Status SchemaUpgrade::MajTableVersion() {
  Transaction t(db_);
  if (!t.status()) return t.status();
  ResultSet rs;
  Status s = db_.query("SELECT " + kNomTable + " FROM " + kVersion, {}, &rs);
  if (!s) return s;
  std::vector<std::string> names;
  for (const auto& row : rs.rows) names.push_back(row[0].asString());
  const auto has = [&](const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return platform::equalsNoCase(n, name); });
  };
  if (std::find(names.begin(), names.end(), "User") != names.end()) {
    // Where both rows are there the old one names a table that will be gone.
    s = has("Users") ? db_.execute("DELETE FROM " + kVersion + " WHERE " + kNomTable + " = ?",
                                   {Value("User")})
                     : db_.execute("UPDATE " + kVersion + " SET " + kNomTable + " = ? WHERE " +
                                       kNomTable + " = ?",
                                   {Value("Users"), Value("User")});
    if (!s) return s;
  }
  // Names are compared without regard to case. A row already there keeps its version, and the
  // first failed insert ends the work before the commit.
  const auto addMissing = [&](const auto& rows, double version) {
    for (const char* name : rows) {
      if (has(name)) continue;
      const Status added = db_.execute("INSERT INTO " + kVersion + " (" + kNomTable + ", " +
                                           kVersion + ") VALUES (?, ?)",
                                       {Value(name), Value(version)});
      if (!added) return added;
    }
    return Status{};
  };
  s = addMissing(schema::kVersionRowsOf200, 2.0);
  if (!s) return s;
  s = addMissing(schema::kVersionRowsOf280, 2.8);
  if (!s) return s;
  s = t.commit();
  if (!s) return s;
  // Written after the commit, so the log does not announce rows that were not stored. Both lines
  // appear even when nothing had to be added.
  logTable("Version - V2");
  logTable("Version - V2.8");
  return s;
}

// Starts from the current level and lets lower rows pull it down, so an empty Version table
// reports the current level. A failed query gives -1 and no rows.
Resume SchemaUpgrade::AfficheResume(bool logging) {
  Resume r;
  r.result = schema::kCurrentLevel;
  bool keyTableMissing = false;
  ResultSet rs;
  if (!db_.query("SELECT " + kNomTable + ", " + kVersion + " FROM " + kVersion + " ORDER BY " +
                     kNomTable,
                 {}, &rs)) {
    r.result = -1;
    return r;
  }
  for (const auto& row : rs.rows) {
    ResumeRow line;
    line.table = row[0].asString();
    const double version = row[1].asDouble();
    // Fifteen digits hide the binary remainder: 2.8 reads as 2.8 and 3.0 as 3. QString::number
    // writes a point whatever the locale, hence the swap for the system's separator.
    std::string text = QString::number(version, 'g', 15).toStdString();
    std::replace(text.begin(), text.end(), '.', platform::systemDecimalSeparator());
    line.version = text;
    const std::string stored = storedTable(line.table);
    if (!stored.empty()) {
      line.found = true;
      ResultSet count;
      // If the count fails, the record count stays 0 though the table is marked as found.
      if (db_.query("SELECT count(*) FROM " + Database::quote(stored), {}, &count))
        line.recordCount = count.rows[0][0].asInt();
      line.fieldCount = static_cast<int>(db_.describeTable(stored)->fields.size());
    } else {
      if (logging && log_) log_("Table non trouvée : " + line.table);
      if (platform::equalsNoCase(line.table, "Patient") ||
          platform::equalsNoCase(line.table, "Examen"))
        keyTableMissing = true;
    }
    // Keeps the minimum in hundredths: a row at 2.3 takes the result from 310 to 230. The rounding
    // matters, as 2.3 * 100 is 229.99999999999997 in a double and a bare cast would give 229.
    if (version < r.result / 100.0)
      r.result = static_cast<int>(platform::roundHalfEven(version * 100));
    r.rows.push_back(std::move(line));
  }
  // Overrides the minimum found above, but the rows stay filled in for display.
  if (keyTableMissing) r.result = -1;
  return r;
}

// A missing table or column, or a column that is not Alpha, counts as wide enough, so widenPassWd
// leaves it alone.
bool SchemaUpgrade::passWdTooNarrow() {
  const auto def = db_.describeTable("Users");
  if (!def) return false;
  for (const auto& f : def->fields)
    if (platform::equalsNoCase(f.name, "PASS_WD"))
      return f.type == platform::db::FieldType::Alpha && f.width < schema::kPassWdWidth;
  return false;
}

Status SchemaUpgrade::widenPassWd() {
  if (!passWdTooNarrow()) return {};
  const Status s = RestructureChamp("Users", "PASS_WD", {}, schema::kPassWdWidth);
  if (s) logTable("Users - PASS_WD");
  return s;
}

// Compares the first 10 characters, the length of the marker, with the marker itself. Nulls and
// empty strings are left out, and cleared rows become null, so a second run finds nothing.
Status SchemaUpgrade::clearClearPasswords() {
  const std::string users = storedTable("Users");
  const std::string field = storedField("Users", "PASS_WD");
  if (users.empty() || field.empty()) return {};
  const std::string column = Database::quote(field);
  // Anything else than a hash is a password an older version kept as typed.
  const std::string notHashed = " WHERE " + column + " IS NOT NULL AND " + column +
                                " <> '' AND substr(" + column + ", 1, " +
                                std::to_string(kHashMarker.size()) + ") <> ?";
  // Counted before the update with the same condition, because afterwards the rows no longer match
  // and the number for the log would be lost.
  ResultSet count;
  Status s = db_.query("SELECT count(*) FROM " + Database::quote(users) + notHashed,
                       {Value(std::string(kHashMarker))}, &count);
  if (!s) return s;
  const int64_t found = count.rows.empty() ? 0 : count.rows[0][0].asInt64();
  if (found == 0) return {};
  s = db_.execute("UPDATE " + Database::quote(users) + " SET " + column + " = NULL" + notHashed,
                  {Value(std::string(kHashMarker))});
  if (s) logTable("Users - mots de passe en clair effacés : " + std::to_string(found));
  return s;
}

bool SchemaUpgrade::orderIndexesMissing() {
  // Tables the database does not have are passed over; they have no index that could lack a
  // companion.
  return std::any_of(schema::tables().begin(), schema::tables().end(), [&](const auto& def) {
    const std::string stored = storedTable(def.name);
    return !stored.empty() && !db_.indexesLackingOrder(stored).empty();
  });
}

Status SchemaUpgrade::addOrderIndexes() {
  for (const auto& def : schema::tables()) {
    const std::string stored = storedTable(def.name);
    int added = 0;
    if (stored.empty()) continue;
    // The first error ends the loop and reaches MiseAJour, which then does not commit. Tables that
    // gained nothing leave no log line.
    if (const Status s = db_.addOrderIndexes(stored, &added); !s) return s;
    if (added > 0) logTable(stored + " - Index");
  }
  return {};
}

Status SchemaUpgrade::addRdvIndex() {
  const std::string stored = storedTable("rdv");
  if (stored.empty()) return {};
  const auto current = db_.describeTable(stored);
  if (!current) return {};
  // The index is recognised by its name alone, whatever its fields. Checking here, ahead of
  // addIndex, keeps the log line for runs that really add it.
  for (const auto& ix : current->indexes)
    if (platform::equalsNoCase(ix.name, std::string(kRdvIndex))) return {};
  const Status s = addIndex("rdv", kRdvIndex);
  if (s) logTable(stored + " - Index " + kRdvIndex);
  return s;
}

// Has no WHERE clause, so it also raises rows whose table is missing. It belongs after all other
// work, or a failed upgrade could pass for a finished one.
Status SchemaUpgrade::setAllVersions() {
  return db_.execute("UPDATE " + kVersion + " SET " + kVersion + " = ?",
                     {Value(schema::kCurrentVersion)});
}

int SchemaUpgrade::MiseAJour() {
  lastError_.clear();
  ResultSet rs;
  // A failed query and a missing Patient row give the same result, and lastError() stays empty for
  // both.
  if (!db_.query("SELECT " + kVersion + " FROM " + kVersion + " WHERE " + kNomTable + " = ?",
                 {Value("Patient")}, &rs) ||
      rs.rows.empty())
    return kNoPatientRow;
  // The steps follow the Patient row alone, as they always did.
  const int level = static_cast<int>(platform::roundHalfEven(rs.rows[0][0].asDouble() * 100));
  // Gives each piece of work its own transaction. Pieces committed before a failure stay, so a new
  // run can go on from there. The message comes from the status, or from the database when the
  // status has none.
  const auto inOneGo = [&](const std::function<Status()>& work) {
    Transaction t(db_);
    Status s = t.status();
    if (s) s = work();
    if (s) s = t.commit();
    if (!s) lastError_ = s.message().empty() ? db_.lastError() : s.message();
    return s.ok();
  };
  // The level is the one read at the start; what a step writes to the Version rows does not change
  // which later steps run.
  for (const Step& step : kSteps)
    if (step.threshold > level && !inOneGo([&] { return (this->*step.run)(); }))
      return kStepFailed;
  // From here on the level is not consulted, so a database that needed no step passes through as
  // well. These checks find out for themselves whether there is work. The rdv index comes before
  // the order companions so that a newly added one is covered too.
  if (!inOneGo([&] { return widenPassWd(); })) return kStepFailed;
  if (!inOneGo([&] { return clearClearPasswords(); })) return kStepFailed;
  if (!inOneGo([&] { return addRdvIndex(); })) return kStepFailed;
  if (!inOneGo([&] { return addOrderIndexes(); })) return kStepFailed;
  if (!inOneGo([&] { return setAllVersions(); })) return kStepFailed;
  return kDone;
}

}  // namespace harvel
