/*
 * Copies a Lumbrack database into the live tables, one source patient at a time. Opening the
 * source fills the tImp tables, the patient order and the video flag, which the run then relies
 * on, so openSourceTables must succeed before importTopLevel is called. Each patient is found or
 * appended first, and its live key is handed down to its examinations, whose keys are handed down
 * to their measurements. A record that fails is reported and its direct dependants are passed
 * over, while the run goes on. The practice record comes last, and only when its box is ticked.
 */
#include "maintenance/import/tfm_lumbrack.h"

#include "maintenance/calcul_age.h"
#include "maintenance/import/earlier_measure.h"
#include "maintenance/import/import_lines.h"
#include "maintenance/import/live_table.h"
#include "maintenance/tf_data.h"
#include "platform/db/table.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "ui_tfm_import_wizard.h"
#include "ui_tfm_lumbrack.h"

namespace fs = std::filesystem;

namespace harvel {

using platform::db::Status;
using platform::db::Value;

namespace {

// The source folder and the live folder are both looked up without regard to case, so these
// spellings need not match the names on disk.
constexpr const char* kMoviesSource = "movies";
constexpr const char* kMoviesLive = "Movies";
// Why the dependants of a record that was not appended are passed over.
constexpr const char* kPatientNotImported = "Patient non importé";
constexpr const char* kExamNotImported = "Examen non importé";

}  // namespace

// The minimum of 4 equals the number of expected files, so by the count alone a folder showing
// three of them does not enable "&Suivant >".
TfmLumbrack::TfmLumbrack(TF_Data& data, QWidget* parent)
    : TfmImportWizard(data,
                      {"TfmLumbrack",
                       "Importation d'une base de données LUMBRACK",
                       {"Patient.db", "Examen.db", "Mesure.db", "Data.db"},
                       4},
                      parent),
      options_(std::make_unique<Ui::TfmLumbrack>()) {
  setWindowTitle(QStringLiteral("Importation d'une ancienne base Lumbrack"));
  auto* options = new QWidget(optionsArea());
  options_->setupUi(options);
  optionsArea()->layout()->addWidget(options);

  // The error_code overload keeps create_directories from throwing out of the constructor when the
  // folder cannot be made.
  std::error_code ec;
  fs::create_directories(platform::resolveNoCase(data_.dataFolder(), kMoviesLive), ec);
  platform::db::Database& db = data_.DB;
  // The tables opened with a third argument, tPat and tPath, are the ones findKey is called on
  // during the run.
  tPat = openLive(db, "Patient", "Patient_Existant");
  tExa = openLive(db, "Examen");
  tBilan = openLive(db, "Bilan");
  tMes = openLive(db, "Mesure");
  tData = openLive(db, "Data");
  tPath = openLive(db, "Path", "Pathologie existante");
  tClefs = openLive(db, "Clefs");
}

TfmLumbrack::~TfmLumbrack() = default;

bool TfmLumbrack::openSourceTables(ImportSource& source, std::string* error) {
  // The chain stops at the first table that does not open and leaves its reason in `error`. Clefs
  // is required even when the practice record is not asked for.
  if (!(tImpClefs = source.table("Clefs", error)) || !(tImpData = source.table("Data", error)) ||
      !(tImpMes = source.table("Mesure", error)) || !(tImpExa = source.table("Examen", error)) ||
      !(tImpPat = source.table("Patient", error)))
    return false;
  showCount(ui->dbCountMes, tImpMes->rowCount());
  showCount(ui->dbCountExa, tImpExa->rowCount());
  showCount(ui->dbCountPat, tImpPat->rowCount());
  // topLevelCount() is the size of this vector, so it has to be filled before the run;
  // importTopLevel's index is a position in it, not a source row.
  patientOrder_ = rowsOrderedBy(*tImpPat, "PK_PAT");
  std::error_code ec;
  const auto movies = platform::findFileNoCase(mediaRoot(), kMoviesSource);
  const bool moviesThere = movies && fs::is_directory(*movies, ec);
  // Videos are copied only when Mesure has the Video_Left field and the movies folder exists. The
  // notice is for the mixed case, names without a folder; a source without the field shows none.
  const bool hasVideos = tImpMes->hasField("Video_Left");
  videos_ = hasVideos && moviesThere;
  showVideoNotice(hasVideos && !moviesThere);
  return true;
}

// Imports one patient with everything below it. A patient already in the live table keeps its row
// unchanged, but the source's examinations are still appended under its live key.
void TfmLumbrack::importTopLevel(int index) {
  const int row = patientOrder_[static_cast<size_t>(index)];
  const std::string name = textOf(*tImpPat, row, "NAME");
  const std::string firstName = textOf(*tImpPat, row, "FIRSTNAME");
  LivePatient live;
  // The match is on name, first name and birth date together; a hit leaves tPat on the found row,
  // from which the key and CLASSE are read next.
  if (tPat->findKey({Value(name), Value(firstName), tImpPat->value(row, "BIRTHDATE")})) {
    live = {tPat->value("PK_PAT").asInt64(), tPat->value("CLASSE").asInt64()};
    countExistingPatient();
    report(name + " " + firstName + kPatientExistant);
  } else if (!ImportPatient(row, &live)) {
    // Its examinations would belong to whichever patient the cursor was on.
    skipExaminationsOf(row, std::string(kPatientNotImported) + " : " + name + " " + firstName);
    return;
  }
  for (const size_t exam : tImpExa->rowsWhere("FK_PAT", tImpPat->value(row, "PK_PAT").asInt64())) {
    int64_t examKey = 0;
    const int examRow = static_cast<int>(exam);
    const bool appended = ImportExamen(examRow, live, &examKey);
    // The loop runs even when the examination was not appended, so that each of its measurements
    // gets its own line in the report instead of vanishing silently.
    for (const size_t mes :
         tImpMes->rowsWhere("FK_EXA", tImpExa->value(examRow, "PK_EXA").asInt64())) {
      if (appended)
        ImportMesure(static_cast<int>(mes), examKey);
      else
        reportFailure(kErreurMesure, textOf(*tImpMes, static_cast<int>(mes), "PK_MES"),
                      kExamNotImported);
    }
  }
}

// Reports the examinations of a patient that could not be appended, each under its own PK_EXA with
// the given reason. Their measurements are not listed.
void TfmLumbrack::skipExaminationsOf(int patientRow, const std::string& reason) {
  for (const size_t exam :
       tImpExa->rowsWhere("FK_PAT", tImpPat->value(patientRow, "PK_PAT").asInt64()))
    reportFailure(kErreurExamen, textOf(*tImpExa, static_cast<int>(exam), "PK_EXA"), reason);
}

bool TfmLumbrack::ImportPatient(int row, LivePatient* live) {
  const QDate birth = tImpPat->value(row, "BIRTHDATE").asDate();
  // CLASSE is 1 only above the adult age: were adultAge() 15, a patient of 15 would get 0 and one
  // of 16 would get 1.
  const int64_t classe = CalculAge(birth) > data_.adultAge() ? 1 : 0;
  Status written = tPat->append();
  if (written.ok())
    written = tPat->setValues({{"FLAG", Value("A")},
                               {"NOM", tImpPat->value(row, "NAME")},
                               {"PRENOM", tImpPat->value(row, "FIRSTNAME")},
                               {"SEXE", tImpPat->value(row, "SEX")},
                               {"BIRTHDT", tImpPat->value(row, "BIRTHDATE")},
                               {"ADRESSE", tImpPat->value(row, "ADRESS")},
                               {"CP", tImpPat->value(row, "CITYCODE")},
                               {"VILLE", tImpPat->value(row, "CITY")},
                               {"TELPRV", tImpPat->value(row, "PHONEPRIV")},
                               {"TELOFF", tImpPat->value(row, "PHONEOFF")},
                               {"DOSSIER", tImpPat->value(row, "FOLDER")},
                               {"NOTE", tImpPat->value(row, "NOTE")},
                               {"FK_USE", Value(userKey_)},
                               {"CLASSE", Value(classe)}});
  // A failure of append or setValues skips the post and is carried on as the reason reported
  // below.
  const Status posted = written.ok() ? tPat->postOrCancel(written) : written;
  if (!posted.ok()) {
    // A row still being edited must be cancelled, or the next patient's append would start on a
    // table that is not in Browse state.
    if (tPat->state() != platform::db::Table::State::Browse) tPat->cancel();
    reportFailure(kErreurPatient,
                  textOf(*tImpPat, row, "NAME") + " " + textOf(*tImpPat, row, "FIRSTNAME"),
                  posted.message());
    return false;
  }
  *live = {tPat->lastInsertId(), classe};
  countPatient();
  return true;
}

// Examinations with the same MOTIF share one pathology: the first appends it, and later ones find
// it by name.
int64_t TfmLumbrack::pathologyOf(const std::string& name) {
  if (tPath->findKey({Value(name)})) return tPath->value("PK_PTH").asInt64();
  Status s = tPath->append();
  if (s.ok()) s = tPath->postOrCancel(tPath->setValue("NOM", Value(name)));
  if (!s.ok()) {
    if (tPath->state() != platform::db::Table::State::Browse) tPath->cancel();
    reportFailure(kAjoutPathologie, name, s.message());
    return 0;
  }
  return tPath->lastInsertId();
}

// Appends the examination and then its Bilan row, which needs the new examination key. `examKey`
// is written only once the examination is posted, so callers may use it only on true.
bool TfmLumbrack::ImportExamen(int row, const LivePatient& patient, int64_t* examKey) {
  const std::string id = textOf(*tImpExa, row, "PK_EXA");
  const std::string motif = textOf(*tImpExa, row, "MOTIF");
  // The pathology first: its append is a row of its own, posted apart.
  const int64_t pathology = motif.empty() ? 0 : pathologyOf(motif);
  Status written = tExa->append();
  if (written.ok())
    written = tExa->setValues({{"FK_PAT", Value(patient.key)},
                               {"DATE_EXA", tImpExa->value(row, "DATE")},
                               {"INTITULE", Value(textOf(*tImpExa, row, "TYPE"))},
                               {"POIDS", Value(textOf(*tImpExa, row, "POIDS"))},
                               {"NOTE", tImpExa->value(row, "NOTE")},
                               {"FK_USE", Value(userKey_)},
                               {"CLASSE", Value(patient.classe)}});
  // A key of 0 means no motif or a pathology that could not be appended; the examination is then
  // kept without FK_PTH.
  if (written.ok() && pathology != 0) written = tExa->setValue("FK_PTH", Value(pathology));
  const Status posted = written.ok() ? tExa->postOrCancel(written) : written;
  if (!posted.ok()) {
    if (tExa->state() != platform::db::Table::State::Browse) tExa->cancel();
    reportFailure(kErreurExamen, id, posted.message());
    return false;
  }
  *examKey = tExa->lastInsertId();
  Status bilan = tBilan->append();
  if (bilan.ok())
    bilan = tBilan->postOrCancel(tBilan->setValues(
        {{"FK_EXA", Value(*examKey)}, {"INTERRO", tImpExa->value(row, "CONCLUSION")}}));
  // A failed Bilan is reported but does not undo the examination, which is still counted and still
  // receives its measurements.
  if (!bilan.ok()) {
    if (tBilan->state() != platform::db::Table::State::Browse) tBilan->cancel();
    reportFailure(kAjoutExamenClinique, id, bilan.message());
  }
  countExamination();
  return true;
}

// Hands the shared import the two choices particular to this source: Zipped is 0 for every
// acquisition row, and the video names come from the measurement row itself.
void TfmLumbrack::ImportMesure(int row, int64_t examKey) {
  ImportEarlierMesure(
      {*tImpMes, *tImpData, *tMes, *tData}, row, examKey, [](int) { return Value(0); },
      [this, row](const std::string&) -> std::optional<MesureVideos> {
        // Without this test the folder lookup below would be dereferenced even when opening the
        // source had found no movies folder.
        if (!videos_) return std::nullopt;
        return MesureVideos{*platform::findFileNoCase(mediaRoot(), kMoviesSource),
                            textOf(*tImpMes, row, "Video_Left"),
                            textOf(*tImpMes, row, "Video_Right")};
      });
}

void TfmLumbrack::endOfRun() {
  if (options_->cbCabinet->isChecked()) ImportCabinet();
}

void TfmLumbrack::ImportCabinet() {
  // The callback runs with the live practice row being written. Without the settings file it
  // returns a default Status and leaves Logo alone; with the file but no logo name, Logo is set to
  // an empty value.
  ImportPracticeRecord(*tClefs, *tImpClefs, [this](int) {
    const auto ini = platform::findFileNoCase(mediaRoot(), kSettingsFile);
    if (!ini) return Status();
    const std::string logo = platform::IniFile(*ini).readString("TfmConfig", "ODBmp_FileName", "");
    return tClefs->setValue("Logo", logo.empty() ? Value() : Value(logo));
  });
}

}  // namespace harvel
