/*
 * Imports an Access database: its patients and, in full mode, their sequences and exercises. Each
 * patient is found or appended first, then its sequences and exercises are picked out by
 * Code_Patient and attached to the live key. A sequence becomes an examination, a Posturo row
 * holding the samples of its file and a Mesure row pointing to both, and its acquisition type may
 * bring along a protocol and a norm. Two kinds of trouble are kept apart: a live row that cannot
 * be written is reported and the run continues, while an unreadable date, time or number stops the
 * run. Code after a call that may stop the run therefore checks runStopped().
 */
#include "maintenance/import/tfm_mdb_import.h"

#include <QLabel>
#include <cmath>

#include "maintenance/import/access_values.h"
#include "maintenance/import/import_lines.h"
#include "maintenance/import/live_table.h"
#include "maintenance/import/pos_samples.h"
#include "maintenance/tf_data.h"
#include "platform/db/table.h"
#include "ui_tfm_import_wizard.h"
#include "ui_tfm_mdb_import.h"
#include "ui_tfm_mdb_import_counts.h"

namespace harvel {

using platform::db::Status;
using platform::db::Table;
using platform::db::Value;

namespace {

// The eyes of a posture sequence: "YO" open, anything else closed.
constexpr const char* kEyesOpen = "YO";
constexpr const char* kSituationOpen = "0000000";
constexpr const char* kSituationClosed = "1000000";
// Posture records of the earlier product are of this acquisition kind.
constexpr int kPostureAcq = 6;
constexpr const char* kMesureKind = "W";

// The numbers of an acquisition type and the norm columns they fill.
struct NormPair {
  // A source field name is built as "Type_" + type + bound type and its live column as norm +
  // bound norm, so Surface with _Normal reads Type_Surface_Normal into SURF_Moy.
  const char* type;
  const char* norm;
};
// Ten pairs with three bounds make thirty numbers for each acquisition type.
constexpr NormPair kNormPairs[] = {
    {"Surface", "SURF"}, {"Longueur", "LONG"},   {"Moyen_X", "XMoy"}, {"Moyen_Y", "YMoy"},
    {"LFS", "LFS"},      {"Variance", "VarVit"}, {"VFY", "VFY"},      {"Romberg", "ROMBERG"},
    {"AN02X", "AN02X"},  {"AN02Y", "AN02Y"}};
struct Bound {
  const char* type;
  const char* norm;
};
constexpr Bound kBounds[] = {{"_Min", "_Min"}, {"_Max", "_Max"}, {"_Normal", "_Moy"}};

// The game codes of the exercises; any other leaves the type empty.
constexpr const char* kGames[] = {"PIP", "BPS", "BAP", "SPO"};

// The stored type is the position in kGames, so "BAP" gives 2, and reordering the list would
// change what new rows mean. The loop bound of 4 has to follow the length of the list.
Value gameType(const std::string& code) {
  for (int i = 0; i < 4; ++i)
    if (code == kGames[i]) return Value(i);
  return {};
}

std::string text(const SourceTable& t, int row, const char* field) {
  return t.value(row, field).asString();
}

// Appends one row whole or not at all. `written` keeps the first field that failed and the fields
// after it are skipped; postOrCancel then receives that status, so a half-filled row is not
// posted.
Status appendRow(Table& table, const std::vector<std::pair<std::string, Value>>& values) {
  Status s = table.append();
  Status written = s;
  for (const auto& [field, value] : values)
    if (written.ok()) written = table.setValue(field, value);
  if (s.ok()) s = table.postOrCancel(written);
  // Covers an append or post that failed with the row still open; the table must be back in Browse
  // before its next use.
  if (!s.ok() && table.state() != Table::State::Browse) table.cancel();
  return s;
}

// Builds the text given to stopRun, for example '12a' n'est pas un nombre correct.
std::string cannotRead(const std::string& value, const char* what) {
  return "'" + value + "' n'est pas " + what;
}

}  // namespace

// The mode sets the titles here, which counts are visible below and, in importTopLevel, whether
// anything beyond the patient is imported. One listed file is enough for "&Suivant >".
TfmMdbImport::TfmMdbImport(TF_Data& data, Mode mode, QWidget* parent, AccessReader reader)
    : AccessWizard(data,
                   {"TfmMdbImport",
                    mode == Mode::Full ? "Importation d'une base de données ACCESS"
                                       : "Importation des patients d'une base ACCESS",
                    {kFileName},
                    1},
                   std::move(reader), parent),
      mode_(mode),
      options_(std::make_unique<Ui::TfmMdbImport>()),
      counts_(std::make_unique<Ui::TfmMdbImportCounts>()) {
  setWindowTitle(mode == Mode::Full
                     ? QStringLiteral("Importation d'une base Brennix Access")
                     : QStringLiteral("Importation des patients d'une base Brennix Access"));
  auto* options = new QWidget(optionsArea());
  options_->setupUi(options);
  optionsArea()->layout()->addWidget(options);
  auto* counts = new QWidget(countsArea());
  counts_->setupUi(counts);
  countsArea()->layout()->addWidget(counts);
  // The counts of the frame and of this window read as one column.
  alignLabels({ui->lbCountPat, ui->lbCountMes, options_->lbCountType, options_->lbCountJeu});
  alignLabels(
      {ui->lbPat, ui->lbMes, ui->lbExistPat, counts_->lbNorme, counts_->lbType, counts_->lbJeu});
  // Sequences become measurements; their examinations are not counted apart.
  for (QWidget* w : {ui->lbCountExa, ui->dbCountExa, ui->lbExa, ui->labExa}) w->hide();
  // Only patients are imported in this mode, so the counts of measurements, types and exercises
  // would have nothing to show.
  if (mode_ == Mode::PatientsOnly)
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->lbCountMes, ui->dbCountMes, options_->lbCountType, options_->dbCountType,
             options_->lbCountJeu, options_->dbCountJeu, ui->lbMes, ui->labMes, counts})
      w->hide();

  platform::db::Database& db = data_.DB;
  // The tables opened with a third argument are the ones searched with findKey: patients,
  // exercises, norms and protocols.
  tPat = openLive(db, "Patient", "Patient_Existant");
  tExa = openLive(db, "Examen");
  tMes = openLive(db, "Mesure");
  tPosturo = openLive(db, "Posturo");
  tJeu = openLive(db, "Jeu", "IDJeu");
  tNorme = openLive(db, "Norme", "Norme existante");
  tType = openLive(db, "Type", "Protocole existant");
}

TfmMdbImport::~TfmMdbImport() = default;

// Works on the source that access() returns rather than on the parameter, because the tables are
// needed as RowsTable. The run reads through the four pointers set here, so it must not start
// unless this returned true.
bool TfmMdbImport::openSourceTables(ImportSource&, std::string* error) {
  RowsSource* source = access(error);
  if (!source) return false;
  // Each pair ties a member to its table name. The first table missing ends the opening with its
  // name in the message; members set before it stay set.
  for (auto [slot, name] : {std::pair{&tImpType, "Types"}, std::pair{&tImpSeq, "Sequences"},
                            std::pair{&tImpExe, "Exercices"}, std::pair{&tImpPat, "Patients"}}) {
    *slot = source->rowsTable(name);
    if (!*slot) {
      *error = std::string("Table ") + name + " introuvable";
      return false;
    }
  }
  showCount(options_->dbCountType, tImpType->rowCount());
  showCount(ui->dbCountMes, tImpSeq->rowCount());
  showCount(options_->dbCountJeu, tImpExe->rowCount());
  showCount(ui->dbCountPat, tImpPat->rowCount());
  return true;
}

// Reads a field that may be stored as a number or as text. False means that stopRun has already
// been called, so the caller has only to return; `out` is then left as it was.
bool TfmMdbImport::number(RowsTable& table, int row, const char* field, double* out) {
  const Value v = table.value(row, field);
  // A numeric value is taken as it is; going through text is needed only for the other kinds.
  if (v.kind() == Value::Kind::Int || v.kind() == Value::Kind::Double) {
    *out = v.asDouble();
    return true;
  }
  const auto read = readTextNumber(v.asString());
  if (!read) {
    stopRun(cannotRead(v.asString(), "un nombre correct"));
    return false;
  }
  *out = *read;
  return true;
}

// Settles the birth date and first name before searching, because both belong to the key a patient
// is recognised by. The index is the source row itself, as no other order is imposed here.
void TfmMdbImport::importTopLevel(int index) {
  const int row = index;
  const std::string nom = text(*tImpPat, row, "Nom_Patient");
  const std::string birthText = text(*tImpPat, row, "Date_Naissance_Patient");
  QDate birth = defaultBirth();
  // A missing date is filled with defaultBirth() and reported, whereas a date that is present but
  // unreadable stops the run before anything of this patient is appended.
  if (birthText.empty()) {
    report(nom + kDateCompletee);
  } else if (const auto read = readTextDate(birthText, QDate::currentDate())) {
    birth = *read;
  } else {
    return stopRun(cannotRead(birthText, "une date correcte"));
  }
  std::string prenom = text(*tImpPat, row, "Prenom_Patient");
  // The surname stands in for an empty first name. As the same substitute is stored in the live
  // row, a later import of that patient searches with the same name.
  if (prenom.empty()) {
    prenom = nom;
    report(nom + kPrenomComplete);
  }
  LivePatient live;
  if (tPat->findKey({Value(nom), Value(prenom), Value(birth)})) {
    // For a patient found already, weight, height, shoe size and class come from the live row, not
    // from the source, and are what the new examinations and posture records receive.
    live = {tPat->value("PK_PAT").asInt64(),
            nom,
            tPat->value("POIDS"),
            tPat->value("TAILLE"),
            tPat->value("POINTURE"),
            tPat->value("CLASSE")};
    countExistingPatient();
    report(nom + " " + prenom + kPatientExistant);
  } else if (!ImportPatient(row, prenom, birth, &live)) {
    // Without a live key nothing can be attached, so the patient's sequences and exercises are
    // passed over.
    return;
  }
  if (mode_ != Mode::Full) return;
  const std::string code = text(*tImpPat, row, "Code_Patient");
  for (const size_t seq : tImpSeq->rowsWithText("Code_Patient", code)) {
    ImportSequence(static_cast<int>(seq), live);
    // ImportSequence returns nothing, so this is how an unreadable value is noticed; without it
    // the next sequence would still be appended after the stop.
    if (runStopped()) return;
  }
  for (const size_t exe : tImpExe->rowsWithText("Code_Patient", code))
    ImportExercice(static_cast<int>(exe), live);
}

// Appends the patient and fills `live` with the values just written, so that sequences are handled
// alike for new and existing patients. `live` is untouched on failure.
bool TfmMdbImport::ImportPatient(int row, const std::string& prenom, QDate birth,
                                 LivePatient* live) {
  const std::string nom = text(*tImpPat, row, "Nom_Patient");
  // Only the exact code "A" gives class 1; any other text, an empty one included, gives 0.
  const Value classe(text(*tImpPat, row, "Classe_Patient") == "A" ? 1 : 0);
  const Value poids = tImpPat->value(row, "Poids_Patient");
  const Value taille = tImpPat->value(row, "Taille_Patient");
  const Value pointure = tImpPat->value(row, "Pointure_Patient");
  const Status s = appendRow(*tPat, {{"FLAG", Value("A")},
                                     {"DATE_PAT", Value(QDate::currentDate())},
                                     {"NOM", Value(nom)},
                                     {"PRENOM", Value(prenom)},
                                     {"BIRTHDT", Value(birth)},
                                     {"SEXE", tImpPat->value(row, "Sexe_Patient")},
                                     {"ADRESSE", Value(text(*tImpPat, row, "Adresse1_Patient") +
                                                       text(*tImpPat, row, "Adresse2_Patient"))},
                                     {"CP", tImpPat->value(row, "CodePostal_Patient")},
                                     {"VILLE", tImpPat->value(row, "Ville_Patient")},
                                     {"TELOFF", tImpPat->value(row, "Telephone2_Patient")},
                                     {"TELPRV", tImpPat->value(row, "Telephone1_Patient")},
                                     {"NOTE", tImpPat->value(row, "Commentaire_Patient")},
                                     {"POINTURE", pointure},
                                     {"POIDS", poids},
                                     {"TAILLE", taille},
                                     {"FK_USE", Value(userKey_)},
                                     {"CLASSE", classe}});
  if (!s.ok()) {
    reportFailure(kErreurPatient, nom + " " + prenom, s.message());
    return false;
  }
  *live = {tPat->lastInsertId(), nom, poids, taille, pointure, classe};
  countPatient();
  return true;
}

// Turns one sequence into its rows in the order the keys require: examination, protocol and norm,
// posture record, measurement. The sequence's own date, time and numbers are all read before the
// first append, so an unreadable one stops the run without leaving a row of this sequence.
void TfmMdbImport::ImportSequence(int row, const LivePatient& patient) {
  const std::string num = text(*tImpSeq, row, "Num_Sequence");
  const std::string id = patient.nom + " " + num;
  const std::string dateText = text(*tImpSeq, row, "Date_Sequence");
  const auto date = readTextDate(dateText, QDate::currentDate());
  if (!date) return stopRun(cannotRead(dateText, "une date correcte"));
  const std::string timeText = text(*tImpSeq, row, "Heure_Sequence");
  const auto time = readTextTime(timeText);
  // An empty time is allowed and leaves HEURE empty; only a time that is present but unreadable
  // stops the run.
  if (!timeText.empty() && !time) return stopRun(cannotRead(timeText, "une heure correcte"));
  double frequence = 0, duree = 0, sequence = 0;
  // The sequence number is read here as a number for the name of the sample file, besides its text
  // form used in reports. The || chain ends at the first bad field, so stopRun is called once.
  if (!number(*tImpSeq, row, "Frequence_Sequence", &frequence) ||
      !number(*tImpSeq, row, "Duree_Sequence", &duree) ||
      !number(*tImpSeq, row, "Num_Sequence", &sequence))
    return;
  const std::string typeCode = text(*tImpSeq, row, "Type_Sequence");

  const Status exam = appendRow(*tExa, {{"FK_PAT", Value(patient.key)},
                                        {"DATE_EXA", Value(*date)},
                                        {"INTITULE", Value(typeCode)},
                                        {"POIDS", patient.poids},
                                        {"TAILLE", patient.taille},
                                        {"POINTURE", patient.pointure},
                                        {"CLASSE", patient.classe},
                                        {"FK_USE", Value(userKey_)}});
  if (!exam.ok()) return reportFailure(kErreurExamen, id, exam.message());
  const int64_t examKey = tExa->lastInsertId();

  // The acquisition type of the sequence, and its protocol found or appended.
  const auto& types = tImpType->rowsWithText("Code_Type_Acquisition", typeCode);
  const int typeRow = types.empty() ? -1 : static_cast<int>(types.front());
  const std::string code = typeRow < 0 ? "" : text(*tImpType, typeRow, "Code_Type_Acquisition");
  int64_t norm = 0;
  if (!code.empty()) {
    // A protocol already in the live table is used as it stands with its first norm, so the type's
    // numbers are converted only when its code is first met.
    if (tType->findKey({Value(code)}))
      norm = tType->value("FK_NORM_1").asInt64();
    else
      norm = ImportProtocole(typeRow, code);
    // ImportProtocole returns 0 both for "no norm" and after an unreadable number; only this check
    // tells them apart.
    if (runStopped()) return;
  }
  const bool eyesOpen = typeRow >= 0 && text(*tImpType, typeRow, "Type_Yeux") == kEyesOpen;
  // Rounding rather than cutting off matters because the product is floating point: 25.6 × 40 is
  // meant to be 1024 samples, and a result just below that would otherwise become 1023.
  const int samples = static_cast<int>(std::nearbyint(duree * frequence));

  const std::string posName = posFileName(text(*tImpSeq, row, "Code_Patient"), sequence);
  // The sample file is sought starting from the folder of the Access file. When it is not found,
  // the sequence ends here with a report and gets neither a posture record nor a measurement.
  const auto posFile = findPosFile(file().parent_path(), posName);
  if (!posFile) return report(std::string(kErreurMesure) + " : " + id + kFichierIntrouvable);
  std::string error;
  // The reader is told how many samples to expect, so duration and frequency must have been read
  // before.
  const auto blob = readPosSamples(*posFile, samples, &error);
  if (!blob) return reportFailure(kErreurMesure, id, error);
  // This row comes before the measurement because FK_DAT needs its key. Duration is stored times
  // 1000 and rounded, so 25.6 becomes 25600, and frequency is rounded to a whole number.
  Status posture =
      appendRow(*tPosturo, {{"TypeAcq", Value(kPostureAcq)},
                            {"ID_Pla", Value(0)},
                            {"CodeType", Value(typeCode)},
                            {"Frequence", Value(static_cast<int64_t>(std::nearbyint(frequence)))},
                            {"Duree", Value(static_cast<int64_t>(std::nearbyint(duree * 1000)))},
                            {"TypePatient", patient.classe},
                            {"Pointure", patient.pointure},
                            {"Taille", patient.taille},
                            // Without a protocol of its own the record names no norm.
                            {"FK_Norm", norm != 0 ? Value(norm) : Value()},
                            {"Situation", Value(eyesOpen ? kSituationOpen : kSituationClosed)},
                            {"Data", Value(*blob)}});
  if (!posture.ok()) return reportFailure(kErreurMesure, id, posture.message());
  const int64_t postureKey = tPosturo->lastInsertId();

  // Links the examination through FK_EXA and the posture record through FK_DAT. Unlike the posture
  // record, it keeps the frequency unrounded.
  const Status mesure = appendRow(*tMes, {{"FK_EXA", Value(examKey)},
                                          {"HEURE", time ? Value(*time) : Value()},
                                          {"NOTE", tImpSeq->value(row, "Commentaire_Sequence")},
                                          {"TYPE", Value(kMesureKind)},
                                          {"NBIMAGE", Value(samples)},
                                          {"DUREE", Value(duree * 1000)},
                                          {"FREQUENCE", Value(frequence)},
                                          {"FK_USE", Value(userKey_)},
                                          {"FK_DAT", Value(postureKey)}});
  if (!mesure.ok()) return reportFailure(kErreurMesure, id, mesure.message());
  // Reached only when all the rows were written, so a sequence that failed on the way is not
  // counted.
  countMeasurement();
}

// Appends the protocol of an acquisition type, preceded by a norm when the type carries numbers,
// since the protocol refers to the norm by key. Returns the key of the norm it appended, else 0.
int64_t TfmMdbImport::ImportProtocole(int typeRow, const std::string& code) {
  std::vector<std::pair<std::string, Value>> bounds;
  bool anyNumber = false;
  for (const NormPair& pair : kNormPairs)
    for (const Bound& bound : kBounds) {
      double v = 0;
      const std::string field = std::string("Type_") + pair.type + bound.type;
      // One unreadable bound stops the run before the norm or the protocol is appended.
      if (!number(*tImpType, typeRow, field.c_str(), &v)) return 0;
      // A type whose thirty numbers are all 0 carries no norm; a single value other than 0 is
      // enough for one.
      anyNumber = anyNumber || v != 0;
      bounds.emplace_back(std::string(pair.norm) + bound.norm, Value(v));
    }
  int64_t norm = 0;
  if (anyNumber && !tNorme->findKey({Value(code)})) {
    // The norm is named after the type's code, the same text findKey has just searched for.
    bounds.emplace_back("NOM", Value(code));
    const Status s = appendRow(*tNorme, bounds);
    if (!s.ok()) {
      reportFailure(kAjoutNorme, code, s.message());
      return 0;
    }
    norm = tNorme->lastInsertId();
    countOther(&ImportCounters::norms, counts_->labNorme);
  }
  double frequence = 0;
  if (!number(*tImpType, typeRow, "Frequence_Type_Acquisition", &frequence)) return 0;
  const bool eyesOpen = text(*tImpType, typeRow, "Type_Yeux") == kEyesOpen;
  // NB_MESURES is 1 and only MES_1 follows the type's eye condition; the other three are given the
  // open situation whatever the type says.
  const Status s =
      appendRow(*tType, {{"CODE", Value(code)},
                         {"DUREE", Value(text(*tImpType, typeRow, "Duree_Type_Acquisition"))},
                         {"FREQ", Value(static_cast<int64_t>(std::nearbyint(frequence)))},
                         {"NB_MESURES", Value(1)},
                         {"MES_1", Value(eyesOpen ? kSituationOpen : kSituationClosed)},
                         {"MES_2", Value(kSituationOpen)},
                         {"MES_3", Value(kSituationOpen)},
                         {"MES_4", Value(kSituationOpen)},
                         {"FK_NORM_1", norm != 0 ? Value(norm) : Value()}});
  if (!s.ok()) {
    reportFailure(kErreurType, code, s.message());
    return 0;
  }
  countOther(&ImportCounters::protocols, counts_->labType);
  return norm;
}

// Appends one exercise unless the patient already has one at that date and time, so importing the
// same file again does not double it.
void TfmMdbImport::ImportExercice(int row, const LivePatient& patient) {
  const std::string date = shortDateText(datePartOf(tImpExe->value(row, "Date_Exercice")));
  // Date and time are compared and stored as text, so the search and the append must share one
  // format. Five past nine and seven seconds is always "09:05:07"; writing it otherwise would make
  // existing exercises go unrecognised.
  const std::string time =
      timePartOf(tImpExe->value(row, "Heure_Exercice")).toString("HH:mm:ss").toStdString();
  const std::string id = patient.nom + " " + date + " " + time;
  if (tJeu->findKey({Value(patient.key), Value(date), Value(time)}))
    return report(id + kExerciceExistant);
  // The score is stored as text. A game code outside the known four leaves TYPE empty but does not
  // keep the exercise from being appended.
  const Status s = appendRow(*tJeu, {{"FK_PAT", Value(patient.key)},
                                     {"DATE_JEU", Value(date)},
                                     {"TIME", Value(time)},
                                     {"NIVEAU", tImpExe->value(row, "Code_Jeu")},
                                     {"SCORE", Value(text(*tImpExe, row, "Performance_Exercice"))},
                                     {"NOTE", tImpExe->value(row, "Commentaire_Exercice")},
                                     {"FK_USE", Value(userKey_)},
                                     {"ID_Pla", Value(0)},
                                     {"TYPE", gameType(text(*tImpExe, row, "Type_Jeu"))}});
  if (!s.ok()) return reportFailure(kErreurExercice, id, s.message());
  countOther(&ImportCounters::exercises, counts_->labJeu);
}

}  // namespace harvel
