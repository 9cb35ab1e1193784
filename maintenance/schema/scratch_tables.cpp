/*
 * Defines the scratch tables and creates those that are missing. The exchange tables are cut out
 * of the live definitions, so types and widths follow tables.cpp and only the choice and order of
 * columns is set here. TmpStep is spelled out by hand and goes into an SQLite file that
 * createTmpStep opens itself, while createExchangeTables works on the caller's open database.
 */
#include "maintenance/schema/scratch_tables.h"

#include "maintenance/schema/field_builders.h"
#include "maintenance/schema/schema.h"

namespace schema {

using platform::db::Database;
using platform::db::FieldDef;
using platform::db::Status;
using platform::db::TableDef;
using namespace schema::build;

namespace {

// A copy of `source`'s fields named in `order`, keyed by its own AutoInc first field.
TableDef copyOf(const char* name, const char* source, std::vector<std::string> order,
                std::vector<IndexDef> indexes = {}) {
  // `source` must be a name that tables() knows, as the pointer is used unchecked. A field name
  // the live table lacks is left out without an error, and the live table's own indexes are not
  // carried over.
  const TableDef* live = tableDef(source);
  TableDef t{name, {}, {}, std::move(indexes)};
  for (const auto& n : order)
    if (const FieldDef* f = live->field(n)) t.fields.push_back(*f);
  return t;
}

// All fields of `source` from `first` to `last`, in its order.
std::vector<std::string> fieldsBetween(const char* source, const char* first, const char* last) {
  // Both ends are included, because `last` is tested after its name is added. The list is empty
  // when `first` does not come up by then, and runs to the table's end when `last` is not found.
  std::vector<std::string> names;
  bool in = false;
  for (const FieldDef& f : tableDef(source)->fields) {
    in = in || f.name == first;
    if (in) names.push_back(f.name);
    if (f.name == last) break;
  }
  return names;
}

std::vector<TableDef> makeExchangeTables() {
  // A column added to Bilan between INTERRO and DETAIL_AUTRE enters TmpBilan by itself; one added
  // after DETAIL_AUTRE does not.
  std::vector<std::string> bilan = {"PK_BIL", "FK_EXA"};
  for (auto& n : fieldsBetween("Bilan", "INTERRO", "DETAIL_AUTRE")) bilan.push_back(n);
  return {
      copyOf("TmpPat", "Patient",
             {"PK_PAT",   "FK_USE",  "NOM",     "PRENOM",  "BIRTHDT", "BIRTHPLACE", "SEXE",
              "ADRESSE",  "CP",      "VILLE",   "TELOFF",  "TELPRV",  "FK_PRO",     "NOTE",
              "POINTURE", "POIDS",   "TAILLE",  "FLAG",    "FLAG1",   "FLAG2",      "CLASSE",
              "DATE_PAT", "LIMIT_H", "LIMIT_B", "LIMIT_G", "LIMIT_D", "MOBILE",     "MAIL"}),
      copyOf("TmpExa", "Examen",
             {"PK_EXA", "FK_USE", "DATE_EXA", "FK_PAT", "INTITULE", "POIDS", "TAILLE", "POINTURE",
              "FK_PRE", "PRESCDT", "PRESC", "NOTE", "FK_PTH", "FichierDataDos", "FLAG1", "FLAG2",
              "VP", "CLASSE"},
             {index("FK_PAT", {"FK_PAT"})}),
      copyOf("TmpBilan", "Bilan", bilan, {index("FK_EXA", {"FK_EXA"})}),
      copyOf(
          "TmpDocs", "Docs",
          {"PK_COURRIER", "DATE_COURRIER", "FK_PAT", "CHEMIN", "TYPE", "NOM", "FK_EXA", "FK_MES"}),
      copyOf(
          "TmpMes", "Mesure",
          {"PK_MES", "HEURE", "NOTE", "TYPE", "NBIMAGE", "DUREE", "FREQUENCE", "FK_EXA", "FK_USE",
           "FK_DAT", "DIAGONALE", "FLAG1", "FLAG2", "VIDEO_LEFT", "VIDEO_RIGHT", "POST_SEQ"},
          {index("FK_EXA", {"FK_EXA"})}),
      copyOf("TmpData", "Data",
             {"ID_Acq", "TypeAcq", "NbImages", "Frequence", "DimImage", "ID_Pla", "Poids", "Data",
              "VP", "I1", "I2", "I3", "I4", "I5", "I6", "I7", "I8", "Zipped"}),
      copyOf("TmpPosturo", "Posturo",
             {"ID_Acq", "TypeAcq", "ID_Pla", "CodeType", "Frequence", "Duree", "TypePatient",
              "Situation", "Data", "Pointure", "Taille", "FK_Norm"}),
  };
}

}  // namespace

const TableDef& tmpStepDef() {
  static const TableDef def{kTmpStepTable,
                            {autoInc("ID_Acq"), longInt("NbImages"), longInt("Pied"), blob("Data")},
                            {},
                            {}};
  return def;
}

Status createTmpStep(const std::filesystem::path& sqliteFile) {
  Database db;
  Status s = db.openSqlite(sqliteFile, true);
  // The table is looked for first, since createTable is meant for a file that does not have it
  // yet.
  if (s && !db.tableExists(kTmpStepTable)) s = db.createTable(tmpStepDef());
  // Another copy of the program starting on the same home may have made it meanwhile.
  if (!s && db.tableExists(kTmpStepTable)) s = {};
  return s;
}

const std::vector<TableDef>& exchangeTables() {
  static const std::vector<TableDef> all = makeExchangeTables();
  return all;
}

Status createExchangeTables(Database& db) {
  // One transaction covers all the tables, and the commit is reached only once each missing one
  // has been made.
  platform::db::Transaction t(db);
  if (!t.status()) return t.status();
  for (const TableDef& def : exchangeTables()) {
    // A table that exists is kept as it is; its columns are not compared with the definition.
    if (db.tableExists(def.name)) continue;
    const Status s = db.createTable(def);
    if (!s) return s;
  }
  return t.commit();
}

}  // namespace schema
