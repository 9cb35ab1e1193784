#include "shell/practice_database.h"

#include <QCoreApplication>
#include <iterator>

#include "maintenance/schema/create_database.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// The names of the eleven assessment items, as the examination page labels them, in item
// order: the vocabulary window names its buttons after the label rows, and a new
// installation without them showed eleven blank buttons.
const char* const kAssessmentItems[] = {"Pied",      "Ar. pied", "Av. pied", "Memb. inf.",
                                        "Genou",     "Bassin",   "Bassin",   "Epaule",
                                        "L. jambes", "Orthèses", "Pointure"};

// Held while a server database is made, so that the second workstation waits and then
// finds the practice there.
constexpr int64_t kMakingLock = 0x56415244;  // "VARD"

constexpr size_t kNamesShown = 6;

db::Status AddAssessmentLabels(db::Database& base) {
  db::Status s;
  for (size_t item = 0; s && item < std::size(kAssessmentItems); ++item)
    s = base.execute(
        "INSERT INTO \"BilanParam\" (\"TYPE\", \"COTE\", \"NOM\") VALUES (?, 0, ?)",
        {db::Value(static_cast<int>(item) + 1),
         db::Value(
             QCoreApplication::translate("TfmExamen", kAssessmentItems[item]).toStdString())});
  return s;
}

}  // namespace

db::Status RelationsFound(db::Database& base, std::vector<std::string>* names) {
  names->clear();
  db::ResultSet rs;
  db::Status s;
  if (base.engine() == db::Engine::Postgres) {
    // The schema in use: a database server may hold other schemas, which stay apart.
    s = base.query(
        "SELECT c.relname FROM pg_class c WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND "
        "c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema()) "
        "ORDER BY c.relname",
        {}, &rs);
    if (s) {
      db::ResultSet schema;
      s = base.query("SELECT current_schema()", {}, &schema);
      if (s && (schema.rows.empty() || schema.rows[0][0].isNull()))
        s = {db::ErrorCode::BadName, "the search path names no schema that exists"};
    }
  } else {
    s = base.query(
        "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE "
        "'sqlite_%' ORDER BY name",
        {}, &rs);
  }
  for (const auto& row : rs.rows) names->push_back(row[0].asString());
  return s;
}

db::Status MakePracticeDatabase(db::Database& base, std::vector<std::string>* found) {
  found->clear();
  db::Transaction tx(base);
  db::Status s = tx.status();
  if (s && base.engine() == db::Engine::Postgres)
    s = base.execute("SELECT pg_advisory_xact_lock(CAST(? AS bigint))", {db::Value(kMakingLock)});
  if (s) s = RelationsFound(base, found);
  if (!s || !found->empty()) return s;
  s = schema::createDatabase(base);
  if (s) s = AddAssessmentLabels(base);
  return s ? tx.commit() : s;
}

db::Status MakePracticeFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec))
    return {db::ErrorCode::BadValue, file.string() + " exists already"};
  db::Database base;
  db::Status s = base.openSqlite(file, true);
  std::vector<std::string> found;
  if (s) s = MakePracticeDatabase(base, &found);
  if (s && !found.empty()) s = {db::ErrorCode::BadValue, file.string() + " is not empty"};
  base.close();
  if (!s) {
    // Leave no half-made database behind.
    for (const char* suffix : {"", "-wal", "-shm"})
      std::filesystem::remove(file.string() + suffix, ec);
  }
  return s;
}

std::string NamesForMessage(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size() && i < kNamesShown; ++i) text += (i ? ", " : "") + names[i];
  if (names.size() > kNamesShown) text += ", …";
  return text;
}

}  // namespace vard99
