/*
 * Exports the Patient table to the exchange file, one coupling record per patient, from a dialog.
 * The destination folder is settled and the log opened when the window is built; a click then
 * walks a cursor over the table, and EcritPatient writes the row under it. That cursor, tPat, also
 * marks a run under way: it exists from the start of a run to its end, so each way out must reset
 * it.
 */
#include "maintenance/tfm_exp.h"

#include <QCoreApplication>
#include <cstring>

#include "maintenance/tf_data.h"
#include "platform/coupling_record.h"
#include "platform/date_format.h"
#include "platform/db/table.h"
#include "platform/log.h"
#include "platform/prompt.h"
#include "platform/registry.h"
#include "ui_tfm_exp.h"

namespace harvel {
namespace {

constexpr const char* kExported = " patients exportés.";
constexpr const char* kFinished =
    "Exportation terminée. Lancez Taldor pour terminer la synchronisation.";
constexpr const char* kCannotWrite = "Erreur d'entrée/sortie : impossible d'écrire dans ";

void letMessagesRun() {
  QCoreApplication::processEvents();
}

}  // namespace

TfmExp::TfmExp(TF_Data& data, QWidget* parent)
    : QDialog(parent, Qt::Tool), data_(data), ui(std::make_unique<Ui::TfmExp>()) {
  ui->setupUi(this);
  ui->LabProg->hide();
  connect(ui->btSynchro, &QPushButton::clicked, this, &TfmExp::btSynchroClick);
  connect(ui->btQuitter, &QPushButton::clicked, this, &QDialog::accept);
  // Read once, so a change of the registry value is seen only by a window opened afterwards.
  linkFolder_ = LitDossierLien();
  log_.open(data_.programFolder() / kLogName);
}

TfmExp::~TfmExp() {
  log_.close();
}

std::filesystem::path TfmExp::LitDossierLien() const {
  const auto linkPath = platform::readRegistryValue(kLinkKey, kLinkValue, data_.programFolder());
  // With an error code, a path that cannot be examined counts as no folder instead of throwing,
  // and the program folder is used.
  std::error_code ec;
  if (linkPath && !linkPath->empty() && std::filesystem::is_directory(*linkPath, ec)) {
    return *linkPath;
  }
  return data_.programFolder();
}

// Needs tPat open and on a row, as it is dereferenced unchecked; the loop in btSynchroClick
// ensures this by testing eof first.
bool TfmExp::EcritPatient(char kind, const std::filesystem::path& file) const {
  // The birth date in the system's own format, as the shoe-size program reads it.
  return platform::appendCouplingRecord(
      file, platform::couplingRecordLines(kind, platform::couplingPatientOf(*tPat),
                                          platform::systemShortDateFormat()));
}

void TfmExp::report(const std::string& text) {
  ui->mErr->appendPlainText(QString::fromStdString(platform::stampedLine(text)));
  log_.write(text);
}

void TfmExp::fileFailed(const std::filesystem::path& file) const {
  // Saved before anything else, since building the message may itself change errno. Zero means no
  // known cause, and the parentheses are then left out.
  const int error = errno;
  platform::showMessage(
      kCannotWrite + file.string() + (error ? " (" + std::string(std::strerror(error)) + ")" : ""),
      {}, platform::PromptIcon::Error);
}

bool TfmExp::btSynchroClick() {
  // A run lets clicks through between patients: a second one waits for its end.
  if (tPat) return false;
  tPat = std::make_unique<platform::db::Table>(data_.DB);
  const platform::db::Status opened = tPat->open("Patient");
  ui->mErr->clear();
  report(windowTitle().toStdString());
  letMessagesRun();
  if (!opened.ok()) {
    // Without this reset the test at the top would refuse later clicks for as long as the window
    // lives.
    tPat.reset();
    report(opened.message());
    platform::showMessage(opened.message(), {}, platform::PromptIcon::Error);
    return false;
  }

  ui->Progress->show();
  ui->Progress->setMaximum(tPat->recordCount());
  ui->Progress->setValue(0);
  ui->LabProg->setText(QStringLiteral("Synchronisation en cours ... Patientez S.V.P."));
  ui->LabProg->show();

  const std::filesystem::path file = linkFolder_ / platform::kExchangeOutFileName;
  int written = 0;
  bool complete = true;
  // The cursor holds a page of keys and reads each patient as it reaches it.
  platform::db::Status moved;
  while (!tPat->eof()) {
    letMessagesRun();
    // Cleared before each write so that fileFailed cannot blame an older, unrelated error left by
    // the event handling or the database.
    errno = 0;
    if (!EcritPatient(kRecordKind, file)) {
      fileFailed(file);
      complete = false;
      break;
    }
    // Counted once the record is written and before the cursor moves, so the reported total stays
    // right when next() fails. Records written before a failure are not withdrawn.
    ui->Progress->setValue(++written);
    if (moved = tPat->next(); !moved.ok()) {
      platform::showMessage(moved.message(), {}, platform::PromptIcon::Error);
      complete = false;
      break;
    }
  }
  // Closes the run: the cursor is released and the button works again, after a failure as after a
  // full export.
  tPat.reset();
  report(std::to_string(written) + kExported);
  letMessagesRun();
  if (complete) {
    ui->LabProg->setText(kFinished);
    ui->Progress->hide();
  }
  return complete;
}

}  // namespace harvel
