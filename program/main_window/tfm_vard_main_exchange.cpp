// The main window's patient exchange files: the two wizards of the Utilitaires menu and the
// outside programs' requests on the link folder.
#include <QTimer>

#include "main_window/exam_day_query.h"
#include "main_window/tfm_vard_main.h"
#include "records/tfm_export.h"
#include "records/tfm_import.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace {

// The animation stops while a wizard is shown.
template <typename Run>
void WithAnimationStopped(QTimer* timer, Run run) {
  const bool active = timer != nullptr && timer->isActive();
  if (active) timer->stop();
  run();
  if (active) timer->start();
}

void RefreshChain(TF_Data& data) {
  // A failed re-read keeps the rows already shown; the next import or load reads again.
  (void)data.tPat.refresh();
  (void)data.tExa.refresh();
  (void)data.tMes.refresh();
}

}  // namespace

void TfmVardMain::mnuExportClick() {
  if (data_ == nullptr) return;
  WithAnimationStopped(timerAnime(), [this] {
    TfmExport wizard(config_, *data_, this);
    wizard.exec();
  });
}

void TfmVardMain::mnuImportClick() {
  if (data_ == nullptr) return;
  WithAnimationStopped(timerAnime(), [this] {
    TfmImport wizard(config_, *data_, this);
    wizard.exec();
  });
  RefreshChain(*data_);
}

void TfmVardMain::ExportLinkExams(int64_t patientKey, int64_t dayNumber) {
  if (data_ == nullptr) return;
  const std::vector<int64_t> exams = ExamKeysOfDay(*data_, patientKey, dayNumber);
  if (exams.empty()) return;
  TfmExport exporter(config_, *data_, this);
  for (int64_t exam : exams) exporter.ExportExam(config_.ProgramFolder / "link", patientKey, exam);
}

void TfmVardMain::ImportLinkFolder() {
  if (data_ == nullptr) return;
  {
    TfmImport importer(config_, *data_, this);
    importer.ImportFolder(config_.ProgramFolder / "link");
  }
  RefreshChain(*data_);
}

}  // namespace vard99
