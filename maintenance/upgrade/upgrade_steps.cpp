// The upgrade steps, one per schema level. Each adds only what the database lacks, so
// that a step that runs again changes nothing, and logs every table it handled.
#include <QString>

#include "maintenance/schema/create_database.h"
#include "maintenance/upgrade/schema_upgrade.h"
#include "platform/db/table.h"
#include "platform/text.h"

namespace harvel {

using platform::db::Database;
using platform::db::Status;
using platform::db::Table;
using platform::db::Value;

namespace {

using schema::kAdminExpiry;
using schema::kAdminName;
// The other accounts must be renewed.
constexpr int kExpiryDays = 90;

}  // namespace

// A default Status counts as success, so a table that already has its field passes the check and
// is logged all the same. The first failure returns at once, which leaves the later tables
// untouched and unlogged. MajV2 below is built the same way.
Status SchemaUpgrade::MajV1() {
  Status s;
  if (!hasField("Patient", "CLASSE")) s = addFields("Patient", {"CLASSE"});
  if (!s) return s;
  logTable("Patient - V1");
  if (!hasField("Examen", "CLASSE")) s = addFields("Examen", {"CLASSE"});
  if (!s) return s;
  logTable("Examen - V1");
  return s;
}

Status SchemaUpgrade::MajV2() {
  Status s;
  // The test is on the new name, so a second run finds DATE_PAT and does not look for DATE, which
  // is gone by then and would give NoSuchField.
  if (!hasField("Patient", "DATE_PAT")) s = RenommeChamp("Patient", "DATE", "DATE_PAT");
  if (!s) return s;
  logTable("Patient - V2");
  if (!hasField("Clefs", "Logo")) s = addFields("Clefs", {"Logo", "Mail", "Web"});
  if (!s) return s;
  logTable("Clefs - V2");
  // Rows are set to 0 only in the run that adds the column; doing it on every run would overwrite
  // rows marked otherwise since.
  if (!hasField("Data", "Zipped")) {
    s = addFields("Data", {"Zipped"});
    // Every stored image so far is plain.
    if (s)
      s = db_.execute("UPDATE " + Database::quote(storedTable("Data")) + " SET " +
                          Database::quote("Zipped") + " = ?",
                      {Value(0)});
  }
  if (!s) return s;
  logTable("Data - V2");
  if (!hasField("Examen", "DATE_EXA")) s = RenommeChamp("Examen", "DATE", "DATE_EXA");
  if (!s) return s;
  logTable("Examen - V2");
  if (!hasField("Mesure", "VIDEO_LEFT")) s = addFields("Mesure", {"VIDEO_LEFT", "VIDEO_RIGHT"});
  if (!s) return s;
  logTable("Mesure - V2");
  if (!hasField("Posturo", "FK_Norm")) s = addFields("Posturo", {"FK_Norm", "Taille"});
  if (!s) return s;
  logTable("Posturo - V2");
  if (!hasField("Type", "FK_NORM_1")) {
    // The protocol index is made again over the new structure; the key needs nothing,
    // the auto-increment column being the key here.
    const std::string type = storedTable("Type");
    // The old index has to go first: addIndex takes an index of the same name for work already
    // done and returns success, so the former definition would stay. A database without the index
    // drops nothing here and still receives it below.
    const auto def = db_.describeTable(type);
    if (def)
      for (const auto& ix : def->indexes)
        if (s && platform::equalsNoCase(ix.name, "Protocole existant"))
          s = db_.dropIndex(type, ix.name);
    if (s) s = addFields("Type", {"FK_NORM_1", "FK_NORM_2", "FK_NORM_3", "FK_NORM_4"});
    if (s) s = addIndex("Type", "Protocole existant");
  }
  if (!s) return s;
  logTable("Type - V2");
  // An empty name means that no User table is stored, so nothing is dropped or renamed and Users
  // stays as it is.
  const std::string user = db_.resolveTableName("User");
  if (!user.empty()) {
    // A Users table beside User can only be the leftover of an earlier attempt.
    const std::string leftover = db_.resolveTableName("Users");
    // Dropped before the rename because it holds the name that User is about to take; the accounts
    // that survive are those in User.
    if (!leftover.empty()) s = db_.dropTable(leftover);
    if (s) s = db_.renameTable(user, "Users");
    if (s && !hasField("Users", "PASS_WD")) s = addFields("Users", {"PASS_WD"});
  }
  if (!s) return s;
  logTable("Users - V2");
  return s;
}

Status SchemaUpgrade::MajV21() {
  Status s;
  if (!hasField("Posturo", "FK_STIMU")) s = addFields("Posturo", {"FK_STIMU"});
  if (!s) return s;
  logTable("Posturo - V2.1");
  // No test is needed before these calls, as addIndex itself returns success for an index that is
  // already there.
  s = addIndex("Jeu", "IDJeu");
  if (s) s = addIndex("Jeu", "IDNiveau");
  if (!s) return s;
  logTable("Jeu - V2.1");
  return s;
}

// The order matters: the column first, then the kAdminName account if it is missing, then the
// dates. The account is appended without a date, and the walk that follows gives it one like any
// other row.
Status SchemaUpgrade::MajV23() {
  Status s;
  if (!hasField("Users", "EXPIRE_DATE")) s = addFields("Users", {"EXPIRE_DATE"});
  if (!s) return s;
  {
    // The block ends this Table's life before walkRows opens its own on the same rows.
    Table users(db_);
    s = users.open(storedTable("Users"));
    if (s && !users.locate("NOM", Value(kAdminName), true)) {
      s = users.append();
      if (s) s = users.setValue("NOM", Value(kAdminName));
      if (s) s = users.post();
    }
  }
  if (!s) return s;
  const QDate today = today_();
  // A row that has a date returns false and is left alone, so running the step again does not
  // prolong an account. For the others, an upgrade run on 1 March gives 30 May, 90 days on; the
  // kAdminName account gets the fixed kAdminExpiry instead.
  s = walkRows("Users", [&](Table& t) {
    if (!t.field("EXPIRE_DATE").isNull()) return false;
    const bool admin = t.field("NOM").asString() == kAdminName;
    return t.field("EXPIRE_DATE").setDate(admin ? kAdminExpiry : today.addDays(kExpiryDays)).ok();
  });
  if (!s) return s;
  logTable("Users - V2.3");
  // Ville's key is its auto-increment column already: no primary index to add.
  logTable("Ville - V2.3");
  return s;
}

Status SchemaUpgrade::MajV24() {
  Status s;
  if (!hasField("Type", "PRESSIONS")) s = addFields("Type", {"PRESSIONS"});
  // The walk runs even when the column was there already, so rows left null by an interrupted run
  // are still filled. A row with a value stops at the null test and keeps it.
  if (s)
    s = walkRows("Type", [](Table& t) {
      return t.field("PRESSIONS").isNull() && t.field("PRESSIONS").setBool(false).ok();
    });
  if (!s) return s;
  logTable("Type - V2.4");
  return s;
}

Status SchemaUpgrade::MajV25() {
  Status s;
  if (!hasField("Patient", "LIMIT_H"))
    s = addFields("Patient", {"LIMIT_H", "LIMIT_B", "LIMIT_G", "LIMIT_D"});
  if (!s) return s;
  logTable("Patient - V2.5");
  if (!hasField("Mesure", "POST_SEQ")) s = addFields("Mesure", {"POST_SEQ"});
  if (!s) return s;
  logTable("Mesure - V2.5");
  return s;
}

// Changes data only, no structure. The upper case is made through QString because it works on
// Unicode characters: "rené" becomes "RENÉ", where a byte-wise conversion would leave the accented
// letter. A name already in upper case returns false, so its row is not written.
Status SchemaUpgrade::MajV28() {
  const Status s = walkRows("Users", [](Table& t) {
    const std::string name = t.field("NOM").asString();
    const std::string upper = QString::fromStdString(name).toUpper().toStdString();
    return upper != name && t.field("NOM").setString(upper).ok();
  });
  if (!s) return s;
  logTable("Users - V2.8");
  return s;
}

Status SchemaUpgrade::MajV29() {
  Status s;
  // Docs may be absent; the step then succeeds with nothing done and nothing logged.
  if (!db_.tableExists("Docs")) return s;
  if (!hasField("Docs", "FK_EXA")) {
    s = addFields("Docs", {"FK_EXA"});
    if (s) s = addIndex("Docs", "Examen");
  }
  if (!s) return s;
  logTable("Docs - V2.9");
  return s;
}

Status SchemaUpgrade::MajV30() {
  Status s;
  // Unlike in MajV29, a missing Docs skips only its own part, since Patient must still be handled.
  if (db_.tableExists("Docs")) {
    if (!hasField("Docs", "FK_MES")) s = addFields("Docs", {"FK_MES"});
    if (!s) return s;
    logTable("Docs - V3.0");
  }
  if (!hasField("Patient", "MAIL")) s = addFields("Patient", {"MOBILE", "MAIL"});
  if (!s) return s;
  logTable("Patient - V3.0");
  return s;
}

}  // namespace harvel
