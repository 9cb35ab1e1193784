/*
 * Copies the examinations of an earlier database, with their measurements and clips, into the live
 * tables. The constructor opens the live tables. openSourceTables then finds the source tables and
 * fixes the examination order that importTopLevel indexes, so it has to run first. Each
 * examination is posted before its measurements, because they need the key the live table gave it.
 * A failed examination is reported and left out together with its measurements.
 */
#include "maintenance/import/tfm_noxel.h"

#include "maintenance/import/earlier_measure.h"
#include "maintenance/import/import_lines.h"
#include "maintenance/import/live_table.h"
#include "maintenance/tf_data.h"
#include "platform/db/table.h"
#include "platform/files.h"
#include "ui_tfm_import_wizard.h"

namespace fs = std::filesystem;

namespace harvel {

using platform::db::Status;
using platform::db::Value;

namespace {

constexpr const char* kMoviesLive = "Movies";

}  // namespace

TfmNoxel::TfmNoxel(TF_Data& data, QWidget* parent)
    : TfmImportWizard(data,
                      {"TfmNoxel",
                       "Importation d'une base de données NOXEL",
                       {"Patient.db", "Examen.db", "Mesure.db", "Data.db"},
                       4},
                      parent) {
  setWindowTitle(QStringLiteral("Importation d'une ancienne base Noxel"));
  // No patient is imported: only their examinations are counted.
  ui->lbCountPat->hide();
  ui->dbCountPat->hide();
  ui->lbPat->hide();
  ui->labPat->hide();
  ui->lbExistPat->hide();
  ui->labExistPat->hide();
  // A folder that already exists is no error for create_directories, and passing ec keeps a
  // failure from throwing out of the constructor.
  std::error_code ec;
  fs::create_directories(platform::resolveNoCase(data_.dataFolder(), kMoviesLive), ec);
  platform::db::Database& db = data_.DB;
  tPat = openLive(db, "Patient");
  tExa = openLive(db, "Examen");
  tMes = openLive(db, "Mesure");
  tData = openLive(db, "Data");
}

TfmNoxel::~TfmNoxel() = default;

fs::path TfmNoxel::mediaRootOf(const fs::path& folder) const {
  // The trailing slash has to go first: parent_path of "/a/noxel/" is "/a/noxel", while that of
  // "/a/noxel" is the wanted "/a".
  std::string s = folder.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return fs::path(s).parent_path();
}

bool TfmNoxel::openSourceTables(ImportSource& source, std::string* error) {
  if (!(tImpData = source.table("Data", error)) || !(tImpMes = source.table("Mesure", error)) ||
      !(tImpExa = source.table("Examen", error)))
    return false;
  showCount(ui->dbCountMes, tImpMes->rowCount());
  showCount(ui->dbCountExa, tImpExa->rowCount());
  // Holds source row numbers sorted by patient, so the index given to importTopLevel is a position
  // in this order and not a source row.
  examOrder_ = rowsOrderedBy(*tImpExa, "FK_PAT");
  std::error_code ec;
  const auto clips = platform::findFileNoCase(mediaRoot(), kClipFolder);
  // Without this folder the clip lookup in ImportMesure gives nullopt for each measurement, hence
  // the notice before the run.
  showVideoNotice(!(clips && fs::is_directory(*clips, ec)));
  return true;
}

bool TfmNoxel::runUnattended(const fs::path& folder) {
  setSourceFolder(folder);
  // Goes through the same steps as a run by hand, and the stop flag is read once the button's
  // handler has returned.
  if (!OuvreBase()) return false;
  btNextImportClick();
  return !runStopped();
}

void TfmNoxel::importTopLevel(int index) {
  const int row = examOrder_[static_cast<size_t>(index)];
  int64_t examKey = 0;
  if (!ImportExamen(row, &examKey)) return;
  // Rows are picked by the source key but stored under the live one: if source examination 12 was
  // posted as 340, the measurements with FK_EXA 12 are handed 340.
  for (const size_t mes : tImpMes->rowsWhere("FK_EXA", tImpExa->value(row, "PK_EXA").asInt64()))
    ImportMesure(static_cast<int>(mes), examKey);
}

bool TfmNoxel::ImportExamen(int row, int64_t* examKey) {
  const std::string id = textOf(*tImpExa, row, "PK_EXA");
  const Value patient = tImpExa->value(row, "FK_PAT");
  // An examination of no live patient would be seen by nobody: it stays out, with its
  // measurements.
  if (patient.isNull() || !tPat->findKey({Value(patient.asInt64())})) {
    reportFailure(kErreurExamen, id, "Patient " + patient.asString() + " introuvable");
    return false;
  }
  Status written = tExa->append();
  if (written.ok())
    written = tExa->setValues({{"FK_PAT", Value(patient.asInt64())},
                               {"DATE_EXA", tImpExa->value(row, "DATE")},
                               {"INTITULE", Value(textOf(*tImpExa, row, "TYPE") + " - " +
                                                  textOf(*tImpExa, row, "MOTIF"))},
                               {"POIDS", Value(textOf(*tImpExa, row, "POIDS"))},
                               {"NOTE", tImpExa->value(row, "NOTE")},
                               {"FK_USE", Value(userKey_)}});
  // A refused append or setValues passes its own status on, so one check below covers all three
  // steps.
  const Status posted = written.ok() ? tExa->postOrCancel(written) : written;
  if (!posted.ok()) {
    // A table still holding the unfinished record is put back to Browse before the next
    // examination is appended.
    if (tExa->state() != platform::db::Table::State::Browse) tExa->cancel();
    reportFailure(kErreurExamen, id, posted.message());
    return false;
  }
  *examKey = tExa->lastInsertId();
  countExamination();
  return true;
}

void TfmNoxel::ImportMesure(int row, int64_t examKey) {
  ImportEarlierMesure(
      {*tImpMes, *tImpData, *tMes, *tData}, row, examKey,
      // A compressed blob stays compressed, and marked so.
      [this](int dataRow) { return Value(tImpData->value(dataRow, "ZIPPED").asInt64()); },
      [this](const std::string& id) -> std::optional<MesureVideos> {
        std::error_code ec;
        const auto clips = platform::findFileNoCase(mediaRoot(), kClipFolder);
        const std::string left = "clipL" + id + ".asf";
        // The left clip alone decides whether there are videos; the right name is passed on
        // unchecked. For id 57 the names are clipL57.asf and clipR57.asf.
        if (!clips || !fs::is_regular_file(*clips / left, ec)) return std::nullopt;
        return MesureVideos{*clips, left, "clipR" + id + ".asf"};
      });
}

}  // namespace harvel
