// Structure changes of the upgrade steps, on the names as stored (matched without
// regard to case) and with the types of the current schema.
#include <QString>

#include "maintenance/schema/schema.h"
#include "maintenance/upgrade/schema_upgrade.h"
#include "platform/db/table.h"
#include "platform/text.h"

namespace harvel {

using platform::db::ErrorCode;
using platform::db::Status;
using platform::db::Table;
using platform::db::Transaction;

namespace {

// Names the table as the caller asked for it, there being no stored spelling to show.
Status noTable(std::string_view table) {
  return {ErrorCode::NoSuchTable, "Table non trouvée : " + std::string(table)};
}

}  // namespace

// Gives the spelling in the database, or an empty string when no table matches; the methods below
// turn that into NoSuchTable before they touch anything.
std::string SchemaUpgrade::storedTable(std::string_view table) {
  return db_.resolveTableName(table);
}

// Empty both when the table cannot be described and when it lacks the field, so a caller that must
// tell the two apart checks the table first, as RestructureChamp does.
std::string SchemaUpgrade::storedField(std::string_view table, std::string_view field) {
  const auto def = db_.describeTable(table);
  if (!def) return {};
  for (const auto& f : def->fields)
    if (platform::equalsNoCase(f.name, std::string(field))) return f.name;
  return {};
}

// Each definition comes from the current schema, not from the step, so an upgraded column gets
// today's type. Fields are added in the order given and the first refusal ends the loop: of Logo,
// Mail and Web, a refused Mail means that Web is not tried. No transaction is opened here.
Status SchemaUpgrade::addFields(std::string_view table,
                                std::initializer_list<const char*> fields) {
  const std::string stored = storedTable(table);
  if (stored.empty()) return noTable(table);
  const platform::db::TableDef* def = schema::tableDef(table);
  for (const char* name : fields) {
    const platform::db::FieldDef* f = def ? def->field(name) : nullptr;
    if (!f) return {ErrorCode::NoSuchField, std::string(table) + " has no field " + name};
    const Status s = db_.addField(stored, *f);
    if (!s) return s;
  }
  return {};
}

Status SchemaUpgrade::addIndex(std::string_view table, std::string_view index) {
  const std::string stored = storedTable(table);
  if (stored.empty()) return noTable(table);
  // A run that failed after adding it must not fail on it every time after.
  const auto current = db_.describeTable(stored);
  if (!current) return noTable(table);
  // The database's index names are compared without regard to case, but the schema's below must
  // match exactly.
  for (const auto& ix : current->indexes)
    if (platform::equalsNoCase(ix.name, std::string(index))) return {};
  const platform::db::TableDef* def = schema::tableDef(table);
  // The conditional yields a temporary vector, which lives until the loop ends, so ix stays valid;
  // an unknown table gives an empty one and falls through to NoSuchIndex.
  for (const auto& ix : def ? def->indexes : std::vector<platform::db::IndexDef>{})
    if (ix.name == index) return db_.createIndex(stored, ix);
  return {ErrorCode::NoSuchIndex, std::string(table) + " has no index " + std::string(index)};
}

// Offers each row to `change` in edit mode; true means "keep this", false "leave the row as it
// was". Only failing to open the table, start a transaction or move to the next row reaches the
// caller. A row refused by edit, post or commit is passed over without a report, so success does
// not mean that every row was changed.
Status SchemaUpgrade::walkRows(std::string_view table,
                               const std::function<bool(Table&)>& change) {
  const std::string stored = storedTable(table);
  if (stored.empty()) return noTable(table);
  Table t(db_);
  Status s = t.open(stored);
  if (!s) return s;
  for (; s && !t.eof(); s = t.next()) {
    // Each row on its own, so that a refused row leaves the others and the step going.
    Transaction row(db_);
    if (!row.status()) return row.status();
    if (!t.edit()) continue;
    // The order is fixed by the short circuit: nothing is posted unless `change` agreed, and
    // nothing committed unless the post succeeded. Anything else falls to the cancel, which takes
    // the row out of edit mode before the walk moves on.
    if (change(t) && t.post() && row.commit()) continue;
    t.cancel();
  }
  return s;
}

// Width 0 tells RestructureChamp to leave the width alone.
Status SchemaUpgrade::RenommeChamp(std::string_view table, std::string_view oldName,
                                   std::string_view newName) {
  return RestructureChamp(table, oldName, newName, 0);
}

// Renames, widens or does both; an empty newName keeps the name and a width of 0 or less keeps the
// width. One transaction spans the two changes, so commit is reached only when both succeeded.
Status SchemaUpgrade::RestructureChamp(std::string_view table, std::string_view field,
                                       std::string_view newName, int width) {
  const std::string stored = storedTable(table);
  if (stored.empty()) return noTable(table);
  std::string name = storedField(stored, field);
  if (name.empty())
    return {ErrorCode::NoSuchField, std::string(table) + " has no field " + std::string(field)};
  Transaction t(db_);
  if (!t.status()) return t.status();
  Status s;
  // An exact comparison, so a change of case alone, "Date" to "DATE", is still carried out.
  if (!newName.empty() && newName != name) {
    s = db_.renameField(stored, name, newName);
    // The width change that follows must address the field by its new name.
    name = newName;
  }
  if (s && width > 0) s = db_.changeFieldWidth(stored, name, width);
  return s ? t.commit() : s;
}

}  // namespace harvel
