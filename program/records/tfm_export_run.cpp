// The export wizard's marking and writing, and the one-examination export.
#include <QApplication>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <set>

#include "exchange/exchange_export.h"
#include "platform/db/database.h"
#include "platform/files.h"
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

// The case of the extension does not matter: "a.vdi" and "a.VDI" both pass. A file called just
// ".VDI" does not, because std::filesystem sees a leading dot as part of the name and finds no
// extension.
bool HasExchangeExtension(const std::string& file) {
  return QString::fromStdString(std::filesystem::path(file).extension().string()).toUpper() ==
         QLatin1String(kExtension);
}

// Why no exchange file can be written at `file`, in the user's words; empty when nothing
// stands in the way that can be told before writing.
std::string BlockedDestination(const std::filesystem::path& file) {
  // A bare file name has an empty parent path, so the current folder is tested in its place.
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    return "Le dossier " + folder.string() + " n'existe pas.";
  const QFileInfo info(QString::fromStdString(folder.string()));
  if (!info.isWritable()) return "Le dossier " + folder.string() + " n'accepte pas de fichier.";
  // A folder may itself carry a name ending in .VDI and so pass the extension test.
  if (std::filesystem::is_directory(file, ec)) return file.string() + " est un dossier.";
  return {};
}

// The patient's name with every blank turned into "_".
std::string FileNameOf(const std::string& nom, const std::string& prenom) {
  // For example "A B" and "C" give "A_B_C.VDI".
  QString name = QString::fromStdString(nom) + "_" + QString::fromStdString(prenom);
  return name.replace(' ', '_').toStdString() + kExtension;
}

}  // namespace

// Stores the choice in the FLAG2 column, from which MarkedExams reads it back here and again when
// the file is written. The widgets are therefore not consulted at export time.
void TfmExport::MarkSelectedExams() {
  const int64_t patient = ChosenPatient();
  std::set<int> rows;
  if (!examClicked_) {
    if (examRows_->rowCount() > 0) rows.insert(0);
  } else {
    for (const QModelIndex& i : exams_->selectionModel()->selectedRows()) rows.insert(i.row());
  }
  (void)data_.DB.execute("UPDATE \"Examen\" SET \"FLAG2\" = 0 WHERE \"FK_PAT\" = ?", {Value(patient)});
  // The patient's earlier marks are cleared first because FLAG2 stays in the table; without that,
  // examinations from a previous export would be written along with the new ones.
  for (int r : rows)
    (void)data_.DB.execute("UPDATE \"Examen\" SET \"FLAG2\" = 1 WHERE \"PK_EXA\" = ?",
                           {Value(static_cast<int64_t>(examRows_->item(r, 0)->data(Qt::UserRole).toLongLong()))});
  // Reading the marks back covers both a selection that the user emptied again and updates that
  // did not take effect: the wizard stays on the examination page in either case.
  if (MarkedExams(patient).empty()) return;
  const int row = patients_->currentIndex().row();
  const std::string name = FileNameOf(patientRows_->item(row, 0)->text().toStdString(),
                                      patientRows_->item(row, 1)->text().toStdString());
  // Passing through this step replaces the destination, including one the user had typed or picked
  // before going back.
  destination_->setText(QString::fromStdString((OfferedFolder() / name).string()));
  ShowPage(ExportPage::Destination);
}

// A failed query gives an empty list, which callers cannot tell from having no examination marked.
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

std::filesystem::path TfmExport::OfferedFolder() const {
  // A new user's documents folder may not exist yet: made, or the home folder instead.
  std::error_code ec;
  const std::filesystem::path documents = config_.MyDocumentsFolder;
  // The folder is tested first because create_directories returns false for one that already
  // exists, which alone would send the user to the home folder.
  if (!documents.empty() && (std::filesystem::is_directory(documents, ec) ||
                             std::filesystem::create_directories(documents, ec)))
    return documents;
  return platform::homeFolder();
}

void TfmExport::ChooseDestination() {
  platform::FileQuestion q;
  q.save = true;
  q.folder = OfferedFolder().string();
  q.defaultSuffix = "VDI";
  q.filter = "Fichiers échange Vard (*.VDI)";
  q.fileName = destination_->text().toStdString();
  std::string path;
  // The box keeps its text unless the dialog reports a choice.
  if (data_.SaveDial(q, path)) destination_->setText(QString::fromStdString(path));
}

void TfmExport::B_ExportClick() {
  const std::string file = destination_->text().toStdString();
  // An empty name or another extension ends here without a message, and the wizard stays as it is.
  if (file.empty() || !HasExchangeExtension(file)) return;
  // Both buttons stay off during the write. The failure branch turns them on again, while success
  // closes the dialog.
  export_->setEnabled(false);
  previous_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int64_t patient = ChosenPatient();
  // An obstacle found here skips the write altogether. Failures that show up during the write come
  // back as a negative out.files.
  std::string blocked = BlockedDestination(file);
  ExchangeExportOutcome out;
  if (blocked.empty())
    out = WriteExchangeFile(data_.DB, {patient, MarkedExams(patient), false, file},
                            ExchangeFoldersOf(config_), KilobyteProgress(progress_));
  QApplication::restoreOverrideCursor();
  if (!blocked.empty() || out.files < 0) {
    // Logged before the next line fills "blocked" with the user's sentence, so that the log keeps
    // the writer's own error text.
    WriteAppLog("Exportation " + file + " : " + (blocked.empty() ? out.error : blocked));
    if (blocked.empty()) blocked = "Le fichier " + file + " n'a pas pu être écrit.";
    platform::showMessage(
        std::string(kExportFailed) + "\n\n" + blocked + "\nChoisissez une autre destination.", {},
        platform::PromptIcon::Error);
    // The wizard stays on its choices, for another destination.
    export_->setEnabled(true);
    previous_->setEnabled(true);
    progress_->setValue(0);
    return;
  }
  platform::showMessage("Exportation réussie dans le fichier  " + file + "\n\n" + out.nom + " " +
                        out.prenom + "\n" + std::to_string(out.exams) + " examen(s)\n" +
                        std::to_string(out.measures) + " mesure(s)");
  accept();
}

// The patient exported is the one the examination's row points to. patientKey goes into the file
// name and, by being zero or not, into the link setting; it does not select the patient.
int TfmExport::ExportExam(const std::filesystem::path& folder, int64_t patientKey, int64_t examKey) {
  platform::db::ResultSet rs;
  if (!data_.DB.query("SELECT \"FK_PAT\" FROM \"Examen\" WHERE \"PK_EXA\" = ?", {Value(examKey)}, &rs) ||
      rs.rows.empty())
    return -1;
  // Patient key 12 and examination key 345 give "12_345.VDI"; a patient key of 0 gives
  // "0_345.VDI".
  const std::filesystem::path file =
      folder / (std::to_string(patientKey) + "_" + std::to_string(examKey) + kExtension);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto out = WriteExchangeFile(data_.DB, {rs.rows[0][0].asInt64(), {examKey}, patientKey != 0, file},
                                     ExchangeFoldersOf(config_), KilobyteProgress(progress_));
  // A failure goes to the log and the return code without a message box, unlike B_ExportClick,
  // since this can run with no window on screen.
  if (out.files < 0) {
    WriteAppLog("Exportation " + file.string() + " : " + out.error);
    return -2;
  }
  return 1;
}

}  // namespace vard99
