/*
 * Imports patient exchange files, either one the user picks or those found in a folder. Both ways
 * go through the source box: the file dialog or ImportFolder puts a path there, and B_StartClick
 * reads it back, checks it and runs the import. folderMode_ decides which reader is called,
 * whether a success is announced and whether the dialog closes afterwards. ImportFolder sets it
 * and nothing here clears it, so a window used for a folder stays in that mode.
 */
#include "records/tfm_import.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "exchange/exchange_import.h"
#include "platform/prompt.h"
#include "records/exchange_context.h"
#include "records/wizard_rows.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace {

namespace fs = std::filesystem;

constexpr const char* kImportFailed = "Echec à l'importation !";

// Compared in upper case, so ".vdi" and ".VDI" are both accepted.
bool IsExchangeFile(const fs::path& file) {
  return QString::fromStdString(file.extension().string()).toUpper() == QLatin1String(".VDI");
}

}  // namespace

TfmImport::TfmImport(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent), config_(config), data_(data) {
  setObjectName(QStringLiteral("fmImport"));
  setWindowTitle(QStringLiteral("Assistant pour l'importation"));
  resize(480, 220);
  auto* v = new QVBoxLayout(this);
  v->addWidget(WizardTitle(QStringLiteral("Choix de la source"), this));
  const WizardFileRow row =
      AddWizardFileRow(v, this, QStringLiteral("Fichier source :"), "SrceFile", "B_Load");
  source_ = row.path;
  // Lets eventFilter see mouse presses before the box handles them.
  source_->installEventFilter(this);
  progress_ = row.progress;
  connect(row.browse, &QToolButton::clicked, this, &TfmImport::B_LoadClick);
  v->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  start_ = new QPushButton(QStringLiteral("&Importer"), this);
  start_->setObjectName(QStringLiteral("B_Start"));
  connect(start_, &QPushButton::clicked, this, [this] { B_StartClick(); });
  auto* cancel = new QPushButton(QStringLiteral("&Annuler"), this);
  cancel->setObjectName(QStringLiteral("B_Cancel"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(start_);
  buttons->addWidget(cancel);
  v->addLayout(buttons);
  ApplyFormStyle(this, config_);
}

TfmImport::~TfmImport() = default;

bool TfmImport::eventFilter(QObject* watched, QEvent* event) {
  // A click into the source box opens the file choice, as "..." does.
  if (watched == source_ && event->type() == QEvent::MouseButtonPress) B_LoadClick();
  // The press is passed on and not consumed, so the box still handles it once the file choice has
  // closed.
  return QDialog::eventFilter(watched, event);
}

void TfmImport::B_LoadClick() {
  platform::FileQuestion q;
  q.folder = config_.MyDocumentsFolder.string();
  q.defaultSuffix = "VDI";
  q.filter = "Fichiers échange Vard (*.VDI)";
  std::string path;
  if (data_.OpenDial(q, path)) source_->setText(QString::fromStdString(path));
}

// Returns true when the file was imported. A path that is not an existing regular file, or that
// has another extension, gives false with no message and no log entry.
bool TfmImport::B_StartClick() {
  const fs::path file = source_->text().toStdString();
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || !IsExchangeFile(file)) return false;
  start_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A file of the link folder goes once: removed when stored (or stored before), set
  // aside when it failed, so that the next request and the next start do not meet it
  // again; the user's own file stays where it is.
  const ExchangeImportSettings settings = ExchangeImportSettingsOf(config_, folderMode_);
  const auto out = folderMode_
                       ? ImportLinkFile(data_.DB, file, settings, KilobyteProgress(progress_))
                       : ReadExchangeFile(data_.DB, file, settings, KilobyteProgress(progress_));
  QApplication::restoreOverrideCursor();
  if (!out.ok) {
    // The log gets the full path, the message box just the file name.
    WriteAppLog("Importation " + file.string() + " : " + out.error);
    std::string message = std::string(kImportFailed) + "\n\n" + file.filename().string() + " : " + out.error;
    // Filled when a refused file was set aside, so the user learns where to find it.
    if (!out.refusedTo.empty())
      message += "\n\nLe fichier a été déplacé dans " + out.refusedTo.parent_path().string() + ".";
    // Failures are shown in folder mode too, one box for each refused file; successes are
    // announced for a single file alone.
    platform::showMessage(message, {}, platform::PromptIcon::Error);
  } else if (!folderMode_) {
    platform::showMessage("Importation réussie !\n\n" + out.nom + " " + out.prenom + "\n" +
                          std::to_string(out.exams) + " examen(s)\n" +
                          std::to_string(out.measures) + " mesure(s)");
  }
  start_->setEnabled(true);
  // In folder mode the dialog is not ended here, as ImportFolder still has files to pass through
  // it.
  if (!folderMode_) accept();
  return out.ok;
}

// Collects the paths before importing any, because an import may remove or move its file and so
// change the folder while it is being walked. Empty files are left out. The return value is 1
// whatever the imports gave.
int TfmImport::ImportFolder(const fs::path& folder) {
  folderMode_ = true;
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields no entries and does not throw, so
  // nothing is imported.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && IsExchangeFile(entry.path()) && entry.file_size(ec) > 0)
      files.push_back(entry.path());
  // Directory order is unspecified, so sorting makes the sequence repeatable. Paths compare as
  // text: "10_2.VDI" comes before "9_1.VDI".
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    source_->setText(QString::fromStdString(file.string()));
    // The result is not used, so one refused file does not keep the following ones from being
    // imported.
    B_StartClick();
  }
  return 1;
}

}  // namespace vard99
