// What a practice of this system moved whole brings beyond its patients: every user and
// reference list entry, even those no patient names, the appointments, and the lists of
// words, towns, stimulations, reference values, settings and plates.
#include <set>

#include "maintenance/import/import_lines.h"
#include "maintenance/import/live_table.h"
#include "maintenance/import/tfm_db_import.h"
#include "maintenance/tf_data.h"
#include "platform/db/table.h"

namespace harvel {

using platform::db::Status;
using platform::db::Table;
using platform::db::Value;

namespace {

constexpr const char* kRendezVousImportes = "Rendez-vous importés : ";
constexpr const char* kRendezVousExistant = " : Rendez-vous existant";
constexpr const char* kErreurRendezVous = "Erreur à l'importation du rendez-vous";
constexpr const char* kErreurListe = "Erreur à l'importation de la liste";

// The values of `fields` of a row as one comparable key (empty and missing alike).
template <class ValueOf>
std::vector<std::string> keyOf(const std::vector<std::string>& fields, ValueOf valueOf) {
  // Kept as separate elements so that {"1", "23"} and {"12", "3"} stay different, which one joined
  // text would lose.
  std::vector<std::string> key;
  for (const std::string& f : fields) key.push_back(valueOf(f).asString());
  return key;
}

}  // namespace

// Gives the live key of a source stimulation, matching on its six names because keys differ
// between databases. Returns 0 when the source has no such row or the append fails.
int64_t TfmDbImport::stimulationOf(int64_t sourceStimulation) {
  const int r = rowOf(tImpStimu, "PK_STIMU", sourceStimulation);
  if (r < 0) return 0;
  static const std::vector<std::string> kNames = {"Nom1", "Nom2", "Nom3", "Nom4", "Nom5", "Nom6"};
  std::vector<Value> names;
  for (const std::string& n : kNames) names.push_back(tImpStimu->value(r, n));
  auto live = openLive(data_.DB, "Stimulation");
  if (live->locate(kNames, names)) return live->value("PK_STIMU").asInt64();
  Status s = live->append();
  Status w = s;
  // w starts as the append's status and stops at the first refused field; postOrCancel then gets
  // that status and settles the row.
  for (size_t i = 0; w && i < kNames.size(); ++i) w = live->setValue(kNames[i], names[i]);
  if (s) s = live->postOrCancel(w);
  if (!s) {
    reportFailure(kErreurListe, "Stimulation", s.message());
    return 0;
  }
  return live->lastInsertId();
}

// Needs the patients imported first, since the appointments are translated through patientKeys_.
// The look-ups are called for their effect alone: the live keys they return are dropped here.
void TfmDbImport::ImportPracticeLists() {
  // By their own look-up: found by name, or appended.
  for (int r = 0; r < tImpUser->rowCount(); ++r) userOf(tImpUser->value(r, "PK_USE").asInt64());
  for (int r = 0; r < tImpProf->rowCount(); ++r)
    professionOf(tImpProf->value(r, "PK_PRO").asInt64());
  for (int r = 0; r < tImpPath->rowCount(); ++r)
    pathologyOf(tImpPath->value(r, "PK_PTH").asInt64());
  for (int r = 0; r < tImpPres->rowCount(); ++r)
    prescriberOf(tImpPres->value(r, "PK_PRE").asInt64());
  // The norms' table may be absent from a source, hence the test that the four lists above do
  // without.
  if (tImpNorme)
    for (int r = 0; r < tImpNorme->rowCount(); ++r)
      normOf(tImpNorme->value(r, "PK_NORME").asInt64());
  ImportAppointments();
  AppendMissingRows("BilanParam", tImpBilanParam, {"TYPE", "COTE", "NOM"});
  AppendMissingRows("Ville", tImpVille, {"CP", "NOM_Ville"});
  // Compares the same six names as stimulationOf, so a stimulation that one already appended is
  // found here and not doubled.
  AppendMissingRows("Stimulation", tImpStimu, {"Nom1", "Nom2", "Nom3", "Nom4", "Nom5", "Nom6"});
  AppendMissingRows("RefValue", tImpRefValue, {"Type", "MinVal", "MaxVal"});
  AppendMissingRows("ParamJeu", tImpParamJeu, {"Nom", "Valeur"});
  // The acquisitions name their plate by its key.
  AppendMissingRows("Plates", tImpPlates, {"ID_Pla"}, true);
}

// Copies appointments with their patient and user keys translated to live ones. A row that is
// refused or already there is reported and passed over, and the loop goes on. The closing count
// covers the rows really posted; without a source table nothing is reported.
void TfmDbImport::ImportAppointments() {
  if (!tImpRdv) return;
  auto live = openLive(data_.DB, "rdv", "DateUser");
  int appended = 0;
  for (int r = 0; r < tImpRdv->rowCount(); ++r) {
    const std::string id = textOf(*tImpRdv, r, "Pk_rdv");
    const int64_t sourcePatient = tImpRdv->value(r, "Fk_pat").asInt64();
    const auto patient = patientKeys_.find(sourcePatient);
    // An appointment of a patient this run did not bring would name another one.
    if (sourcePatient != 0 && patient == patientKeys_.end()) {
      reportFailure(kErreurRendezVous, id, "Patient non importé");
      continue;
    }
    // Translated before the look-up below, because live rows hold live keys: if source patient 12
    // became 340, the search must be for 340.
    const int64_t user = userOf(tImpRdv->value(r, "Fk_use").asInt64());
    const Value date = tImpRdv->value(r, "Date_rdv");
    const Value time = tImpRdv->value(r, "Heure_rdv");
    // An appointment without a patient keeps the source's own value, null or 0. Otherwise the
    // check above has made sure that `patient` points to an entry.
    const Value patientKey =
        sourcePatient == 0 ? tImpRdv->value(r, "Fk_pat") : Value(patient->second);
    // A run made twice brings each appointment once.
    if (live->locate({"Date_rdv", "Fk_use", "Heure_rdv", "Fk_pat"},
                     {date, Value(user), time, patientKey})) {
      report(date.asString() + " " + time.asString() + kRendezVousExistant);
      continue;
    }
    Status s = live->append();
    Status w = s;
    if (w)
      w = live->setValues({{"Fk_pat", patientKey},
                           {"Fk_use", Value(user)},
                           {"Date_rdv", date},
                           {"Heure_rdv", time}});
    // These fields are optional in a source; one that is missing is left unset in the new row.
    for (const char* field : {"Duree", "Lieu", "Objet", "Statut", "Note"})
      if (w && tImpRdv->hasField(field)) w = live->setValue(field, tImpRdv->value(r, field));
    if (s) s = live->postOrCancel(w);
    if (!s) {
      reportFailure(kErreurRendezVous, id, s.message());
      continue;
    }
    ++appended;
  }
  report(kRendezVousImportes + std::to_string(appended));
}

// Appends the source rows whose `match` fields equal no live row. An auto-increment key is left
// for the live table to assign unless keepKey is set, which rows that others name by key need.
void TfmDbImport::AppendMissingRows(const char* table, SourceTable* source,
                                    const std::vector<std::string>& match, bool keepKey) {
  if (!source) return;
  auto live = openLive(data_.DB, table);
  // Holds the keys of the live rows, read once, so that each source row costs a set look-up and
  // not a table search. The comparison is exact, case included.
  std::set<std::vector<std::string>> there;
  for (Status s = live->first(); s && !live->eof(); s = live->next())
    there.insert(keyOf(match, [&](const std::string& f) { return live->value(f); }));
  for (int r = 0; r < source->rowCount(); ++r) {
    auto key = keyOf(match, [&](const std::string& f) { return source->value(r, f); });
    // insert both tests and records the key, so duplicates within the source are caught too: two
    // towns with the same CP and NOM_Ville give one row.
    if (!there.insert(std::move(key)).second) continue;
    Status s = live->append();
    Status w = s;
    // Led by the live table's columns: a source column unknown there is dropped, and a live column
    // the source lacks is left unset.
    for (const auto& field : live->definition().fields) {
      if (!w) break;
      const bool isKey = field.type == platform::db::FieldType::AutoInc;
      if ((isKey && !keepKey) || !source->hasField(field.name)) continue;
      w = live->setValue(field.name, source->value(r, field.name));
    }
    if (s) s = live->postOrCancel(w);
    // A refused row does not stop the list; the next one is still tried.
    if (!s) reportFailure(kErreurListe, table, s.message());
  }
}

}  // namespace harvel
