/*
 * Sets up the tables and queries that the windows share, and opens and closes them together. The
 * constructor gives the queries their first texts and connects the delete checks and change
 * handlers. openTables then runs a list of steps that link details to masters: examinations to the
 * patient, measures and "Bilan" rows to the examination, "Data" rows to the measure. The two file
 * questions at the end only fix the title and mode before passing the question on.
 */
#include "shell/tf_data.h"

#include <functional>
#include <utility>
#include <vector>

#include "shell/measure_kind.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// The texts the queries hold until their windows replace them. The list queries keep
// their condition on the reference name on the third line, where those windows put theirs.
constexpr const char* kPathologyCount =
    "SELECT \"Path\".\"NOM\" AS \"Item\", COUNT(\"Examen\".\"FK_PTH\") AS \"Cpt\"\n"
    "FROM \"Examen\" INNER JOIN \"Path\" ON \"Examen\".\"FK_PTH\" = \"Path\".\"PK_PTH\"\n"
    "GROUP BY \"Path\".\"NOM\"";
constexpr const char* kPatientsByPrescriber =
    "SELECT DISTINCT \"Pres\".\"NOM\" || ' ' || COALESCE(\"Pres\".\"PRENOM\", '') AS \"PresName\", "
    "\"Pres\".\"IDENT\" AS \"Identification\", \"Pres\".\"ADRESSE\", \"Pres\".\"CP\", "
    "\"Pres\".\"VILLE\", \"Pres\".\"TEL\", "
    "\"Patient\".\"NOM\" || ' ' || COALESCE(\"Patient\".\"PRENOM\", '') AS \"PatName\", "
    "\"Patient\".\"BIRTHDT\" AS \"BirthDt\"\n"
    "FROM \"Pres\" INNER JOIN \"Examen\" ON \"Pres\".\"PK_PRE\" = \"Examen\".\"FK_PRE\" "
    "INNER JOIN \"Patient\" ON \"Examen\".\"FK_PAT\" = \"Patient\".\"PK_PAT\"\n"
    "WHERE \"Pres\".\"NOM\" IS NOT NULL\n"
    "ORDER BY \"PresName\", \"PatName\"";
// Without DISTINCT there is one row per examination: a patient examined three times for one
// pathology is listed three times.
constexpr const char* kPatientsByPathology =
    "SELECT \"Path\".\"NOM\", "
    "\"Patient\".\"NOM\" || ' ' || COALESCE(\"Patient\".\"PRENOM\", '') AS \"PatName\", "
    "\"Patient\".\"BIRTHDT\" AS \"BirthDT\"\n"
    "FROM \"Path\" INNER JOIN \"Examen\" ON \"Path\".\"PK_PTH\" = \"Examen\".\"FK_PTH\" "
    "INNER JOIN \"Patient\" ON \"Examen\".\"FK_PAT\" = \"Patient\".\"PK_PAT\"\n"
    "WHERE \"Path\".\"NOM\" IS NOT NULL\n"
    "ORDER BY \"Path\".\"NOM\", \"PatName\"";
// The profession hangs on the patient, not on an examination, so a patient appears once here, and
// also when never examined.
constexpr const char* kPatientsByProfession =
    "SELECT \"Prof\".\"Nom\", "
    "\"Patient\".\"NOM\" || ' ' || COALESCE(\"Patient\".\"PRENOM\", '') AS \"PatName\", "
    "\"Patient\".\"BIRTHDT\" AS \"BirthDT\"\n"
    "FROM \"Prof\" INNER JOIN \"Patient\" ON \"Prof\".\"PK_PRO\" = \"Patient\".\"FK_PRO\"\n"
    "WHERE \"Prof\".\"Nom\" IS NOT NULL\n"
    "ORDER BY \"Prof\".\"Nom\", \"PatName\"";
constexpr const char* kLeftWords =
    "SELECT \"NOM\" FROM \"BilanParam\" WHERE \"TYPE\" = 1 AND \"COTE\" = 1";
constexpr const char* kRightWords =
    "SELECT \"NOM\" FROM \"BilanParam\" WHERE \"TYPE\" = 1 AND \"COTE\" = 2";

constexpr const char* kOpenTitle = "Ouvrir";
constexpr const char* kSaveTitle = "Enregistrer sous";

}  // namespace

TF_Data::TF_Data(Configuration& config) : config_(config) {
  Query.setSql({});
  for (db::Query* q : {&qStatCpt, &QStatCptM, &QStatCptF}) q->setSql(kPathologyCount);
  qListPres.setSql(kPatientsByPrescriber);
  qListPath.setSql(kPatientsByPathology);
  qListProf.setSql(kPatientsByProfession);
  QueryG.setSql(kLeftWords);
  QueryD.setSql(kRightWords);
  tPat.setBeforeDelete([this] { return tPatBeforeDelete(); });
  tExa.setBeforeDelete([this] { return tExaBeforeDelete(); });
  tMes.setBeforeDelete([this] { return tMesBeforeDelete(); });
  // The change handlers: on every move of the current row and every field set.
  auto onChange = [](auto handler) {
    // A change of kind Rows is dropped; the other kinds reach the handler, which gets neither the
    // kind nor the number.
    return [handler](db::Table::Change change, int) {
      if (change != db::Table::Change::Rows) handler();
    };
  };
  tPat.addListener(onChange([this] { sPatDataChange(); }));
  tExa.addListener(onChange([this] { sExaDataChange(); }));
  // Comes last, so that whatever it does with the tables already meets the checks and handlers set
  // above.
  F_DataCreate();
}

TF_Data::~TF_Data() {
  // The tables go first, while their database is still open.
  closeTables();
  DB.close();
}

db::Status TF_Data::openTables() {
  using Open = std::function<db::Status()>;
  // These helpers only build steps; no table is opened until the loop below calls them. The two
  // names are kept as bare pointers, so they must outlive the list, as string literals do.
  auto onIndex = [](db::Table& t, const char* table, const char* index = "") {
    return [&t, table, index] { return t.open(table, index); };
  };
  auto onFields = [](db::Table& t, const char* table, std::vector<std::string> fields) {
    // The field list is copied into the step, since the caller's temporary is gone when the step
    // runs.
    return [&t, table, fields] { return t.openOnFields(table, fields); };
  };
  auto linked = [](Open open, db::Table& t, db::Table& master, const char* masterField,
                   const char* detailField) -> Open {
    // The link is set before the table opens, and a failed link returns its status without opening
    // it. The tables are held by reference, the rest by copy.
    return [=, &t, &master] {
      const db::Status s = t.setMaster(&master, {masterField}, {detailField});
      return s ? open() : s;
    };
  };
  auto filtered = [](Open open, db::Table& t, db::Condition c) -> Open {
    return [=, &t] {
      // The filter, unlike the link, goes on after a successful opening. Wrapped steps run from
      // the inside: for tMes the link to tExa is set, the table opens on "FK_EXA", then the "TYPE"
      // filter is added.
      const db::Status s = open();
      return s ? t.setFilter({c}) : s;
    };
  };
  // The order of the module: a detail opens after its master.
  const std::vector<Open> steps = {
      onIndex(tPat, "Patient", "Patient_Existant"),
      linked(onIndex(tExa, "Examen", "IDDate"), tExa, tPat, "PK_PAT", "FK_PAT"),
      filtered(linked(onIndex(tMes, "Mesure", "FK_EXA"), tMes, tExa, "PK_EXA", "FK_EXA"), tMes,
               {"TYPE", db::Condition::Op::NotEqual, db::Value(StoredKind(MeasureKind::Imported))}),
      onIndex(tClefs, "Clefs"),
      onIndex(tType, "Type", "Protocole existant"),
      linked(onFields(tPosturo, "Posturo", {"ID_Acq"}), tPosturo, tData, "VP", "ID_Acq"),
      onIndex(tProf, "Prof", "Profession existante"),
      onIndex(tPres, "Pres", "Prescripteur existant"),
      onIndex(tPath, "Path", "Pathologie existante"),
      onIndex(tUser, "Users", "Utilisateur existant"),
      onIndex(tNorme, "Norme", "Norme existante"),
      onIndex(tVille, "Ville"),
      onIndex(tStimu, "Stimulation"),
      linked(onFields(tData, "Data", {"ID_Acq"}), tData, tMes, "FK_DAT", "ID_Acq"),
      filtered(onIndex(TRef, "RefValue"), TRef, {"Type", db::Condition::Op::Equal, db::Value(0)}),
      onIndex(tPlate, "Plates"),
      linked(onIndex(tBilan, "Bilan", "FK_EXA"), tBilan, tExa, "PK_EXA", "FK_EXA"),
      onIndex(tBilanParam, "BilanParam"),
      onIndex(tDocs, "Docs"),
  };
  // The first failure ends the run and its status is returned. Tables opened by then stay open
  // until closeTables, and the guarded edits below are not switched on.
  for (const Open& open : steps) {
    const db::Status s = open();
    if (!s) return s;
  }
  // Two workstations may edit one patient or examination at once: the later save is
  // refused rather than written over the other.
  for (db::Table* t : {&tPat, &tExa, &tBilan}) t->setGuardedEdits(true);
  return {};
}

void TF_Data::closeTables() {
  // Names the same 19 tables as the steps of openTables; one added there must be added here too.
  // The destructor also comes through here, so some may never have been opened.
  for (db::Table* t :
       {&tPat, &tExa, &tMes, &tClefs, &tType, &tPosturo, &tProf, &tPres, &tPath, &tUser, &tNorme,
        &tVille, &tStimu, &tData, &TRef, &tPlate, &tBilan, &tBilanParam, &tDocs})
    t->close();
}

// The question is a copy, so the caller's own keeps its mode and title; those set here replace
// whatever it held.
bool TF_Data::OpenDial(platform::FileQuestion question, std::string& path) {
  question.save = false;
  question.title = kOpenTitle;
  return platform::askFileName(question, path);
}

bool TF_Data::SaveDial(platform::FileQuestion question, std::string& path) {
  question.save = true;
  question.title = kSaveTitle;
  // Asked for even when the caller's question had it off, so no caller can skip the overwrite
  // question.
  question.confirmOverwrite = true;
  return platform::askFileName(question, path);
}

}  // namespace vard99
