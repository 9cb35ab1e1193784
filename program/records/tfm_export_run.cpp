// The export wizard's marking and writing, and the one-examination export.
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <set>

#include "exchange/exchange_export.h"
#include "platform/db/database.h"
#include "platform/prompt.h"
#include "records/exchange_context.h"
#include "records/tfm_export.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace {

using platform::db::Value;

constexpr const char* kExportFailed = "Echec à l'exportation !";
constexpr const char* kExtension = ".VDI";

bool HasExchangeExtension(const std::string& file) {
  return QString::fromStdString(std::filesystem::path(file).extension().string()).toUpper() ==
         QLatin1String(kExtension);
}

// The patient's name with every blank turned into "_".
std::string FileNameOf(const std::string& nom, const std::string& prenom) {
  QString name = QString::fromStdString(nom) + "_" + QString::fromStdString(prenom);
  return name.replace(' ', '_').toStdString() + kExtension;
}

}  // namespace

void TfmExport::MarkSelectedExams() {
  const int64_t patient = ChosenPatient();
  std::set<int> rows;
  if (!examClicked_) {
    if (examRows_->rowCount() > 0) rows.insert(0);
  } else {
    for (const QModelIndex& i : exams_->selectionModel()->selectedRows()) rows.insert(i.row());
  }
  (void)data_.DB.execute("UPDATE \"Examen\" SET \"FLAG2\" = 0 WHERE \"FK_PAT\" = ?", {Value(patient)});
  for (int r : rows)
    (void)data_.DB.execute("UPDATE \"Examen\" SET \"FLAG2\" = 1 WHERE \"PK_EXA\" = ?",
                           {Value(static_cast<int64_t>(examRows_->item(r, 0)->data(Qt::UserRole).toLongLong()))});
  if (MarkedExams(patient).empty()) return;
  const int row = patients_->currentIndex().row();
  const std::string name = FileNameOf(patientRows_->item(row, 0)->text().toStdString(),
                                      patientRows_->item(row, 1)->text().toStdString());
  destination_->setText(QString::fromStdString((config_.MyDocumentsFolder / name).string()));
  ShowPage(ExportPage::Destination);
}

std::vector<int64_t> TfmExport::MarkedExams(int64_t patient) const {
  platform::db::ResultSet rs;
  std::vector<int64_t> keys;
  if (!data_.DB.query("SELECT \"PK_EXA\" FROM \"Examen\" WHERE \"FK_PAT\" = ? AND \"FLAG2\" = 1 "
                      "ORDER BY \"PK_EXA\"",
                      {Value(patient)}, &rs))
    return keys;
  for (const auto& r : rs.rows) keys.push_back(r[0].asInt64());
  return keys;
}

void TfmExport::ChooseDestination() {
  platform::FileQuestion q;
  q.save = true;
  q.folder = config_.MyDocumentsFolder.string();
  q.defaultSuffix = "VDI";
  q.filter = "Fichiers échange Vard (*.VDI)";
  q.fileName = destination_->text().toStdString();
  std::string path;
  if (data_.SaveDial(q, path)) destination_->setText(QString::fromStdString(path));
}

void TfmExport::B_ExportClick() {
  const std::string file = destination_->text().toStdString();
  if (file.empty() || !HasExchangeExtension(file)) return;
  export_->setEnabled(false);
  previous_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int64_t patient = ChosenPatient();
  const auto out = WriteExchangeFile(data_.DB, {patient, MarkedExams(patient), false, file},
                                     ExchangeFoldersOf(config_), KilobyteProgress(progress_));
  QApplication::restoreOverrideCursor();
  if (out.files < 0) {
    WriteAppLog("Exportation " + file + " : " + out.error);
    platform::showMessage(kExportFailed, {}, platform::PromptIcon::Error);
  } else {
    platform::showMessage("Exportation réussie dans le fichier  " + file + "\n\n" + out.nom + " " +
                          out.prenom + "\n" + std::to_string(out.exams) + " examen(s)\n" +
                          std::to_string(out.measures) + " mesure(s)");
  }
  accept();
}

int TfmExport::ExportExam(const std::filesystem::path& folder, int64_t patientKey, int64_t examKey) {
  platform::db::ResultSet rs;
  if (!data_.DB.query("SELECT \"FK_PAT\" FROM \"Examen\" WHERE \"PK_EXA\" = ?", {Value(examKey)}, &rs) ||
      rs.rows.empty())
    return -1;
  const std::filesystem::path file =
      folder / (std::to_string(patientKey) + "_" + std::to_string(examKey) + kExtension);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto out = WriteExchangeFile(data_.DB, {rs.rows[0][0].asInt64(), {examKey}, patientKey != 0, file},
                                     ExchangeFoldersOf(config_), KilobyteProgress(progress_));
  if (out.files < 0) {
    WriteAppLog("Exportation " + file.string() + " : " + out.error);
    return -2;
  }
  return 1;
}

}  // namespace vard99
