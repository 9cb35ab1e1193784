/*
 * Merges a whole practice into the live database, read either from a folder of Paradox tables or
 * from a single SQLite practice file, on top of the shared import wizard. `makeSource` picks the
 * reader and records the choice in `practiceFile_`, which `openSourceTables` and `endOfRun` depend
 * on. `openSourceTables` then binds the source tables and settles the patient order and whether
 * films and documents can be brought over. `importTopLevel` handles one patient of that order with
 * everything hanging from it, translating source keys into live ones on the way. `endOfRun` adds
 * what belongs to no single patient: the practice's lists, its details and its protocols.
 */
#include "maintenance/import/tfm_db_import.h"

#include <QLabel>
#include <algorithm>

#include "maintenance/import/import_lines.h"
#include "maintenance/import/live_table.h"
#include "maintenance/import/merge_fields.h"
#include "maintenance/import/practice_file_source.h"
#include "maintenance/tf_data.h"
#include "platform/db/table.h"
#include "platform/files.h"
#include "ui_tfm_db_import.h"
#include "ui_tfm_db_import_counts.h"
#include "ui_tfm_import_wizard.h"

namespace fs = std::filesystem;

namespace harvel {

using platform::db::Value;

namespace {

// Looked up without regard to case, so a folder spelled "Movies" is found as well.
constexpr const char* kMoviesSource = "movies";
constexpr const char* kDocumentsSource = "Documents";
constexpr const char* kPatientNotImported = "Patient non importé";
// A practice's file is enough: the first page shows it alone.
constexpr int kMinimumPracticeFiles = 8;

// A plain file of that name does not count. The error code overload makes an unreadable path read
// as absent instead of throwing.
bool folderThere(const fs::path& root, const char* name) {
  std::error_code ec;
  const auto found = platform::findFileNoCase(root, name);
  return found && fs::is_directory(*found, ec);
}

}  // namespace

TfmDbImport::TfmDbImport(TF_Data& data, QWidget* parent)
    : TfmImportWizard(data,
                      {"TfmDbImport",
                       "Importation d'une base de données PARADOX",
                       {"Patient.db", "Examen.db", "Mesure.db", "Data.db", "Path.db", "Pres.db",
                        "Prof.db", "User.db", "Users.db", "vard.sqlite"},
                       8,
                       false},
                      parent),
      options_(std::make_unique<Ui::TfmDbImport>()),
      counts_(std::make_unique<Ui::TfmDbImportCounts>()) {
  // The text handed to the base speaks of Paradox alone; this title fits both kinds of source.
  setWindowTitle(QStringLiteral("Importation d'une base de données"));
  // The Qt parent owns the widget and its children, while the `Ui` object only holds pointers to
  // them.
  auto* options = new QWidget(optionsArea());
  options_->setupUi(options);
  optionsArea()->layout()->addWidget(options);
  // Hidden until `openSourceTables` finds a documents table without its folder.
  options_->lbNoticeDocs->hide();
  auto* counts = new QWidget(countsArea());
  counts_->setupUi(counts);
  countsArea()->layout()->addWidget(counts);
  // The counts of the frame and of this window read as one column.
  alignLabels({ui->lbCountPat, ui->lbCountExa, ui->lbCountMes, options_->lbCountPath,
               options_->lbCountPres, options_->lbCountProf, options_->lbCountUser,
               options_->lbCountJeu, options_->lbCountNorme, options_->lbCountType});
  alignLabels({ui->lbPat, ui->lbExa, ui->lbMes, ui->lbExistPat, counts_->lbUser, counts_->lbProf,
               counts_->lbPath, counts_->lbPres, counts_->lbNorme, counts_->lbJeu,
               counts_->lbType});

  // Folders that already exist are left as they are, and the error code keeps a failure from
  // throwing out of the constructor.
  std::error_code ec;
  const fs::path documents = platform::resolveNoCase(data_.dataFolder(), "Documents");
  fs::create_directories(platform::resolveNoCase(documents, "Mails"), ec);
  fs::create_directories(platform::resolveNoCase(documents, "Attached"), ec);
  fs::create_directories(platform::resolveNoCase(data_.dataFolder(), "Movies"), ec);
  platform::db::Database& db = data_.DB;
  // The third argument selects the index that later `findKey` calls search, so the values passed
  // there must follow its fields: name, first name and birth date for a patient.
  tPat = openLive(db, "Patient", "Patient_Existant");
  tUsers = openLive(db, "Users", "Utilisateur existant");
  tProf = openLive(db, "Prof", "Profession existante");
  tExa = openLive(db, "Examen");
  tPres = openLive(db, "Pres", "Prescripteur existant");
  tPath = openLive(db, "Path", "Pathologie existante");
  tBilan = openLive(db, "Bilan");
  tMes = openLive(db, "Mesure");
  tData = openLive(db, "Data");
  tPosturo = openLive(db, "Posturo");
  tNorme = openLive(db, "Norme", "Norme existante");
  tJeu = openLive(db, "Jeu", "IDJeu");
  tDocs = openLive(db, "Docs");
  tType = openLive(db, "Type", "Protocole existant");
  tClefs = openLive(db, "Clefs");
}

// Defined here because destroying the `unique_ptr` members needs the complete `Ui` types, whose
// headers this file includes.
TfmDbImport::~TfmDbImport() = default;

// Returns the path as found on disk, or nothing when the file is absent or is not a regular file.
std::optional<fs::path> TfmDbImport::practiceFileOf(const fs::path& folder) const {
  std::error_code ec;
  const auto file = platform::findFileNoCase(folder, PracticeFileSource::kFileName);
  if (!file || !fs::is_regular_file(*file, ec)) return std::nullopt;
  return file;
}

std::unique_ptr<ImportSource> TfmDbImport::makeSource(const fs::path& folder) {
  const auto file = practiceFileOf(folder);
  // Set on each call, so choosing another folder also switches the later steps to the right kind
  // of source.
  practiceFile_ = file.has_value();
  if (file) return std::make_unique<PracticeFileSource>(*file);
  return TfmImportWizard::makeSource(folder);
}

// With a practice file, the number of files shown is replaced by the minimum: one file is listed,
// yet the base is given 8.
bool TfmDbImport::nextAllowed(int shownFiles) const {
  const auto file = practiceFileOf(sourceFolder());
  if (!file) return TfmImportWizard::nextAllowed(shownFiles);
  // Never the live database itself.
  std::error_code ec;
  const auto& live = data_.DB.alias();
  // `equivalent` compares the files themselves rather than their paths, so the live database is
  // recognised through a link or another spelling too. The engine is tested first because the
  // SQLite path matters only for that engine.
  const bool isLive =
      live.engine == platform::db::Engine::Sqlite && fs::equivalent(*file, live.sqliteFile(), ec);
  return !isLive && TfmImportWizard::nextAllowed(kMinimumPracticeFiles);
}

std::string TfmDbImport::sourceName() const {
  const auto file = practiceFileOf(sourceFolder());
  return file ? file->string() : TfmImportWizard::sourceName();
}

bool TfmDbImport::openSourceTables(ImportSource& source, std::string* error) {
  // A required table, or an optional one when the source has it; false when it cannot
  // be read.
  auto open = [&](const std::string& name, SourceTable** table, bool required = true) {
    *table = nullptr;
    // A missing optional table counts as success and leaves the pointer null, which the later
    // steps test before using it.
    if (!required && !source.holds(name)) return true;
    *table = source.table(name, error);
    return *table != nullptr;
  };
  // What older levels lack and a practice of this level has; none for a Paradox folder.
  for (SourceTable** t : {&tImpRdv, &tImpBilanParam, &tImpVille, &tImpStimu, &tImpRefValue,
                          &tImpParamJeu, &tImpPlates})
    *t = nullptr;
  // Skipped for a Paradox folder. Without the reset above, these pointers would then still refer
  // to the tables of a practice file chosen earlier.
  if (practiceFile_ &&
      (!open("rdv", &tImpRdv, false) || !open("BilanParam", &tImpBilanParam, false) ||
       !open("Ville", &tImpVille, false) || !open("Stimulation", &tImpStimu, false) ||
       !open("RefValue", &tImpRefValue, false) || !open("ParamJeu", &tImpParamJeu, false) ||
       !open("Plates", &tImpPlates, false)))
    return false;
  // Source keys mean something only within one source, so those of an earlier one must not be
  // carried over.
  patientKeys_.clear();
  // The chain stops at the first table that cannot be read, so `error` is about that one. The
  // users are taken from "User" when the source has it, and otherwise from "Users".
  if (!open("Clefs", &tImpClefs) || !open("Path", &tImpPath) || !open("Pres", &tImpPres) ||
      !open("Prof", &tImpProf) || !open(source.holds("User") ? "User" : "Users", &tImpUser) ||
      !open("Data", &tImpData) || !open("Posturo", &tImpPosturo, false) ||
      !open("Type", &tImpType, false) || !open("Mesure", &tImpMes) ||
      !open("Bilan", &tImpBilan, false) || !open("Examen", &tImpExa) ||
      !open("Jeu", &tImpJeu, false) || !open("Docs", &tImpDocs, false) ||
      !open("Patient", &tImpPat) || !open("Norme", &tImpNorme, false))
    return false;
  Ui::TfmDbImport& o = *options_;
  showCount(o.dbCountPath, tImpPath->rowCount());
  showCount(o.dbCountPres, tImpPres->rowCount());
  showCount(o.dbCountProf, tImpProf->rowCount());
  showCount(o.dbCountUser, tImpUser->rowCount());
  showCount(ui->dbCountMes, tImpMes->rowCount());
  showCount(ui->dbCountExa, tImpExa->rowCount());
  showCount(ui->dbCountPat, tImpPat->rowCount());
  // The counts and the option of the optional tables show only with them.
  const std::pair<SourceTable*, std::vector<QWidget*>> optional[] = {
      {tImpType, {o.lbCountType, o.dbCountType, o.cbProtocoles}},
      {tImpJeu, {o.lbCountJeu, o.dbCountJeu}},
      {tImpNorme, {o.lbCountNorme, o.dbCountNorme}}};
  for (const auto& [table, widgets] : optional)
    for (QWidget* w : widgets) w->setVisible(table != nullptr);
  if (tImpType) showCount(o.dbCountType, tImpType->rowCount());
  if (tImpJeu) showCount(o.dbCountJeu, tImpJeu->rowCount());
  if (tImpNorme) showCount(o.dbCountNorme, tImpNorme->rowCount());
  // The box is hidden in this case, so a tick left from an earlier source could no longer be
  // removed by hand.
  if (!tImpType) o.cbProtocoles->setChecked(false);

  // Holds row numbers sorted by patient key; `importTopLevel` receives positions in this list, not
  // row numbers.
  patientOrder_ = rowsOrderedBy(*tImpPat, "PK_PAT");
  const bool hasVideos = tImpMes->hasField("Video_Left");
  const bool moviesThere = folderThere(mediaRoot(), kMoviesSource);
  // Films need both the column and the folder. A column without the folder raises the notice; no
  // column means there is nothing to announce.
  videos_ = hasVideos && moviesThere;
  documents_ = tImpDocs && folderThere(mediaRoot(), kDocumentsSource);
  const bool docsNotice = tImpDocs && !documents_;
  showVideoNotice(hasVideos && !moviesThere);
  o.lbNoticeDocs->setVisible(docsNotice);
  ui->imgWarning->setVisible((hasVideos && !moviesThere) || docsNotice);
  return true;
}

// `index` must lie within `patientOrder_`, as it is not checked. A patient already present is not
// added again, but the examinations, exercises and documents still go through under the live key.
void TfmDbImport::importTopLevel(int index) {
  const int row = patientOrder_[static_cast<size_t>(index)];
  const std::string nom = textOf(*tImpPat, row, "NOM");
  const std::string prenom = textOf(*tImpPat, row, "PRENOM");
  LivePatient live;
  // A match on name, first name and birth date leaves the cursor on the live row, and the values
  // below are read from there.
  if (tPat->findKey({Value(nom), Value(prenom), tImpPat->value(row, "BIRTHDT")})) {
    // Its dependants carry the live patient's own user.
    live = {tPat->value("PK_PAT").asInt64(), tPat->value("CLASSE").asInt64(),
            tPat->value("FK_USE").asInt64(), tPat->value("NOM").asString()};
    countExistingPatient();
    report(nom + " " + prenom + kPatientExistant);
  } else if (!ImportPatient(row, &live)) {
    // Its dependants would belong to whichever patient the cursor was on.
    skipDependantsOf(row, std::string(kPatientNotImported) + " : " + nom + " " + prenom);
    return;
  }
  const int64_t sourceKey = tImpPat->value(row, "PK_PAT").asInt64();
  // Recorded for patients found and patients added alike; one that could not be imported has
  // returned earlier and has no entry.
  patientKeys_[sourceKey] = live.key;
  // The live key of each source examination of this patient appended in this run.
  std::map<int64_t, int64_t> examKeys;
  for (const size_t exam : tImpExa->rowsWhere("FK_PAT", sourceKey)) {
    const int examRow = static_cast<int>(exam);
    const int64_t sourceExam = tImpExa->value(examRow, "PK_EXA").asInt64();
    int64_t examKey = 0;
    const bool appended = ImportExamen(examRow, live, &examKey);
    // Only examinations that were really appended get an entry, so a document cannot be tied to
    // one that failed.
    if (appended) examKeys[sourceExam] = examKey;
    for (const size_t mes : tImpMes->rowsWhere("FK_EXA", sourceExam)) {
      if (appended)
        ImportMesure(static_cast<int>(mes), examKey, live.user);
      else
        reportFailure(kErreurMesure, textOf(*tImpMes, static_cast<int>(mes), "PK_MES"),
                      "Examen non importé");
    }
  }
  if (tImpJeu) {
    for (const size_t jeu : tImpJeu->rowsWhere("FK_PAT", sourceKey)) {
      const int jeuRow = static_cast<int>(jeu);
      const Value date = tImpJeu->value(jeuRow, "DATE_JEU");
      const Value time = tImpJeu->value(jeuRow, "TIME");
      // Searched with the live key, because the source numbers its patients independently and its
      // key could belong to someone else here.
      if (tJeu->findKey({Value(live.key), date, time}))
        report(live.nom + " " + date.asString() + " " + time.asString() + kExerciceExistant);
      else
        ImportJeu(jeuRow, live);
    }
  }
  if (documents_)
    for (const size_t doc : tImpDocs->rowsWhere("FK_PAT", sourceKey))
      ImportDocument(static_cast<int>(doc), live, examKeys);
}

// Reports what is lost with a patient who was not imported. Measurements get no line of their own;
// that of their examination stands for them. Documents are listed only when they would have been
// imported at all.
void TfmDbImport::skipDependantsOf(int patientRow, const std::string& reason) {
  const int64_t key = tImpPat->value(patientRow, "PK_PAT").asInt64();
  for (const size_t exam : tImpExa->rowsWhere("FK_PAT", key))
    reportFailure(kErreurExamen, textOf(*tImpExa, static_cast<int>(exam), "PK_EXA"), reason);
  if (tImpJeu)
    for (const size_t jeu : tImpJeu->rowsWhere("FK_PAT", key))
      reportFailure(kErreurExercice, textOf(*tImpJeu, static_cast<int>(jeu), "PK_JEU"), reason);
  if (documents_)
    for (const size_t doc : tImpDocs->rowsWhere("FK_PAT", key))
      reportFailure(kErreurDocument, textOf(*tImpDocs, static_cast<int>(doc), "NOM"), reason);
}

void TfmDbImport::endOfRun() {
  if (practiceFile_) ImportPracticeLists();
  if (clearedPasswords_ > 0)
    report(std::string(kMotsDePasseEffaces) + std::to_string(clearedPasswords_));
  // Reset once reported, so another run from the same window does not add to the old figure.
  clearedPasswords_ = 0;
  if (options_->cbCabinet->isChecked()) ImportCabinet();
  // Returns early when protocols are not wanted, so a step added below this line would be skipped
  // along with them.
  if (!options_->cbProtocoles->isChecked() || !tImpType) return;
  for (int row = 0; row < tImpType->rowCount(); ++row) {
    const std::string code = textOf(*tImpType, row, "CODE");
    // Matched by code alone: a protocol of the same code is reported and left as it is.
    if (tType->findKey({Value(code)}))
      report(code + kProtocoleExistant);
    else
      ImportProtocole(row);
  }
}

// Gives the first row whose `field` equals `key`, or -1 when there is none. A null table stands
// for an optional one the source lacks, and key 0 for an empty link; both give -1 without a
// search.
int TfmDbImport::rowOf(SourceTable* table, const char* field, int64_t key) {
  if (!table || key == 0) return -1;
  const auto& rows = table->rowsWhere(field, key);
  return rows.empty() ? -1 : static_cast<int>(rows.front());
}

}  // namespace harvel
