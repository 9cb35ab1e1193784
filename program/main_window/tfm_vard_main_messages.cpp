// The main window's command messages: the library asks it to redraw, give the focus back
// and print; outside programs (over the local bus) to show a patient, process the
// coupling files, export or import examinations and drive acquisitions remotely.
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

#include "platform/prompt.h"
#include "records/tfm_accueil.h"
#include "platform/report/report.h"
#include "reports/measure_reports.h"
#include "reports/print_or_preview.h"
#include "reports/tf_print.h"
#include "records/tfm_examen.h"
#include "posture/tfm_video.h"
#include "shell/long_lived.h"
#include "shell/configuration.h"
#include "exchange/coupling_files.h"
#include "measurements/measure_views.h"
#include "measurements/t_mesures.h"
#include "shell/named_controls.h"
#include "shell/print_busy.h"
#include "shell/tf_data.h"
#include "settings/tfm_options.h"
#include "main_window/tfm_type.h"
#include "footprint/tfm_xacq_dyn.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// Turns numeric messages into actions of the main window. windowMessage first compares the number
// with three ids from the configuration, which go to the video window, and then with the fixed ids
// below. Coupling, patient display and remote commands each have a handler of their own. The first
// two refuse to run during an edit or a recording, because they move the cursors of the shared
// tables. The handlers change pages through ShowPage, which keeps the visible tab and CurrentView
// in step.
enum : uint32_t {
  kMsgPrint = 32529,
  kPrintPostCompFull = 8,  // with kMsgPrint, in the low byte: the library's posture comparison asks
  kMsgRefresh = 32530,
  kMsgCoupling = 32531,
  kMsgGoTo = 32535,
  kMsgFocus = 32541,
  kMsgExport = 32542,
  kMsgImport = 32543,
  kRemoteNewExam = 32560,
  kRemoteStatic = 32561,
  kRemoteDynamic = 32562,
  kRemotePosture = 32563,
  kRemoteValidate = 32564,
  kRemoteCancel = 32565,
  // The remote ids must stay contiguous from kRemoteNewExam to this one, because windowMessage
  // forwards them as a range given by its two ends.
  kRemoteMultiStep = 32566,
};

constexpr const char* kEditModeMessage = "Mode édition activé ... Vous devez valider ou annuler !";
constexpr const char* kPatientIndex = "Patient_Existant";
// More forms than the long-lived ones: previews are open.
constexpr int kLongLivedFormCount = 7;
constexpr unsigned long kNewExamPauseMs = 100;

TfmOptions* Options() {
  return LongLived<TfmOptions>();
}

}  // namespace

void TfmVardMain::PrintPostCompFull() {
  VardApplication* app = VardApplication::Instance();
  TF_Print* print = app != nullptr ? app->Print() : nullptr;
  if (print == nullptr) return;
  // Lives until the method returns, so it spans both the preparation of the report and its
  // printing.
  const PrintBusy busy(nullptr);
  if (platform::report::Report* report = print->Reports().PreparePostCompFullReport())
    PrintOrPreview(config_, *report, this);
}

// Judges by the buttons: an enabled OK button of the patient or examination page, or an enabled
// pause button, counts as unfinished work. Enabling one of them at another time would therefore
// block the coupling and go-to messages.
bool TfmVardMain::EditingOrRecording() const {
  for (QWidget* button :
       {widgets_.patient.B_Pat_OK, widgets_.exam.B_Exa_OK, widgets_.acquisition.B_Pause})
    if (button->isEnabled()) return true;
  return false;
}

// Returns 0 on every path, so the sender cannot tell a handled message from an ignored one.
int64_t TfmVardMain::windowMessage(uint32_t msg, int64_t wParam, int64_t lParam) {
  // These three ids are run-time values and cannot be case labels, hence the tests before the
  // switch. An id configured as 0 matches no message.
  if (msg != 0 && msg == config_.MsgImpact) {
    // The time is cut to its low 32 bits and sign-extended before it is widened: 0xFFFFFFFF
    // arrives as -1, not as 4294967295.
    if (auto* video = LongLived<TfmVideo>()) video->SetImpactTime(int(wParam), qint64(int32_t(lParam)));
    return 0;
  }
  if (msg != 0 && msg == config_.MsgStartAcquisition) {
    if (auto* video = LongLived<TfmVideo>()) video->StartCapture(int(wParam));
    return 0;
  }
  if (msg != 0 && msg == config_.MsgStopAcquisition) {
    if (auto* video = LongLived<TfmVideo>()) video->StopCapture();
    return 0;
  }
  switch (msg) {
    case kMsgPrint:
      // The low byte alone selects the report: 0x0108 prints just as 8 does, while 9 does nothing.
      if ((wParam & 0xFF) == kPrintPostCompFull) PrintPostCompFull();
      break;
    case kMsgRefresh:
      if (mesures_) mesures_->RefreshView(mesures_->CurrentView);
      break;
    case kMsgCoupling:
      CouplingMessage(wParam);
      break;
    case kMsgGoTo:
      GoToMessage(wParam, lParam);
      break;
    case kMsgFocus:
      FocusActivePage();
      break;
    case kMsgExport:
      ExportLinkExams(wParam, lParam);
      break;
    case kMsgImport:
      ImportLinkFolder();
      break;
    default:
      if (msg >= kRemoteNewExam && msg <= kRemoteMultiStep) RemoteMessage(msg, wParam);
      break;
  }
  return 0;
}

// A non-zero key just moves the patient cursor. Zero processes the coupling files and, when
// something was processed, shows the examination page.
void TfmVardMain::CouplingMessage(int64_t patientKey) {
  if (EditingOrRecording()) {
    platform::showMessage(kEditModeMessage);
    return;
  }
  if (data_ == nullptr) return;
  if (patientKey != 0) {
    // A refused index change leaves the current order, in which the search works as well.
    (void)data_->tPat.setIndexName("");
    data_->tPat.locate("PK_PAT", platform::db::Value(patientKey));
    // The key is read back from the row reached, so that the same patient can be found again once
    // the order is kPatientIndex. A null key skips that second search.
    const platform::db::Value key = data_->tPat.value("PK_PAT");
    (void)data_->tPat.setIndexName(kPatientIndex);
    if (!key.isNull()) data_->tPat.locate("PK_PAT", key);
    return;
  }
  TfmOptions* options = Options();
  if (options == nullptr || !options->Model().Values().Link) return;
  // The program folder is tried when the link folder gave false, since || stops at the first
  // success.
  const bool done = ProcessCouplingFiles(*data_, config_, config_.LinkFolder) ||
                    ProcessCouplingFiles(*data_, config_, config_.ProgramFolder);
  if (!done) return;
  if (QApplication::topLevelWidgets().size() > kLongLivedFormCount) ClosePreviews();
  // The loop shows every tab, the video tab included, so hiding that one for edition code 2 has to
  // come after it.
  if (!pages_->isTabVisible(kPageAccueil)) {
    for (int page = 0; page < kPageCount; ++page) pages_->setTabVisible(page, true);
    if (config_.EditionCode == 2) pages_->setTabVisible(kPageVideo, false);
  }
  ShowPage(kPageExamen);
  LoadCurrentMeasure(1);
}

// Goes from patient to examination to measurement and stops at the first key not found, leaving
// the page reached so far on display. An unknown patient ends the method before any page changes.
void TfmVardMain::GoToMessage(int64_t patientKey, int64_t lParam) {
  // Moving the cursors under a record being edited would post or drop its input.
  if (EditingOrRecording()) {
    platform::showMessage(kEditModeMessage);
    return;
  }
  if (data_ == nullptr || !mesures_) return;
  if (!data_->tPat.locate("PK_PAT", platform::db::Value(patientKey))) return;
  if (config_.PlateFamily != PlateFamilyCode::Single)
    if (auto* home = LongLived<TfmAccueil>()) home->B_AgendaClick(kPagePatient);
  // lParam packs two 16-bit keys, the examination above the measurement: 0x00050007 means
  // examination 5 and measurement 7. Neither key can exceed 65535 here.
  const int64_t exam = (lParam >> 16) & 0xFFFF;
  const int64_t measure = lParam & 0xFFFF;
  if (data_->tExa.locate("PK_EXA", platform::db::Value(exam))) {
    ShowPage(kPageExamen);
    if (data_->tMes.locate("PK_MES", platform::db::Value(measure))) {
      ShowPage(kPageAcquisition);
      if (KindFromStored(data_->tMes.value("TYPE").asString()) == MeasureKind::Coupled) {
        // The loop unloads slot 1 as well, so the key is queued there after it.
        for (int slot = 1; slot <= kSlotCount; ++slot) mesures_->UnloadSlot(slot);
        mesures_->Slot(1).QueuedMeasureKey = static_cast<int32_t>(measure);
      }
    }
  }
  LoadCurrentMeasure(1);
}

// With acquisitions disabled, a new examination is the one command that gets through. The page is
// made ready first and the command runs last.
void TfmVardMain::RemoteMessage(uint32_t msg, int64_t parameter) {
  if (msg != kRemoteNewExam && !config_.AcquisitionsEnabled) return;
  // QWIDGETSIZE_MAX is Qt's value for no limit, so this lifts the height limit of fond_ when the
  // comparison page is the current view.
  if (mesures_ && mesures_->CurrentView == kPageComparaison) fond_->setMaximumHeight(QWIDGETSIZE_MAX);
  // The tabs still hidden behind the home page show, on the examination page.
  if (config_.PlateFamily != PlateFamilyCode::Single)
    if (auto* home = LongLived<TfmAccueil>()) home->B_AgendaClick(kPageExamen);
  if (msg != kRemoteNewExam) ShowPage(kPageAcquisition);
  // Events left pending by the page change are handled before the command acts.
  QCoreApplication::processEvents();
  ExecuteRemoteCommand(msg, parameter);
}

void TfmVardMain::ExecuteRemoteCommand(uint32_t command, int64_t parameter) {
  switch (command) {
    case kRemoteNewExam:
      NewExamForRemote();
      break;
    case kRemoteStatic:
    case kRemoteDynamic:
    case kRemotePosture:
    case kRemoteMultiStep: {
      // A measurement is not added to an examination of another day: unless the current one is
      // dated today, a new one is created first.
      if (data_ != nullptr && data_->tExa.value("DATE_EXA").asDate() != QDate::currentDate())
        NewExamForRemote();
      // Static gives 0, dynamic 1 and multi-step 10; posture gives 4 with the posture plate family
      // and 2 otherwise.
      const int kind = command == kRemoteStatic    ? 0
                       : command == kRemoteDynamic ? 1
                       : command == kRemotePosture
                           ? (config_.PlateFamily == PlateFamilyCode::Posture ? 4 : 2)
                           : 10;
      // The kind and the preset mark must be in place before B_NewClick starts the flow; the
      // multi-step and passes windows are given RemotePreset when they are built.
      chooser_->ChosenKind = static_cast<int16_t>(kind);
      chooser_->RemotePreset = true;
      B_NewClick();
      break;
    }
    case kRemoteValidate:
      if (QPointer<TfmMultitrack> passes = multitrack_; passes != nullptr && passes->isVisible()) {
        // 0 saves the pass chosen in the window (-1 here) and closes it; n saves pass n - 1.
        passes->SavePass(int(parameter) - 1);
        // Tested again because a QPointer becomes null if its window was destroyed during the
        // save.
        if (parameter == 0 && passes != nullptr) passes->btnCloseClick();
      } else if (multiStep_ != nullptr && multiStep_->isVisible()) {
        multiStep_->btnValidateClick();
      } else {
        VDValidate();
      }
      break;
    case kRemoteCancel:
      // Same order as for validate: the passes window, then the multi-step window, then the main
      // window's own recording.
      if (QPointer<TfmMultitrack> passes = multitrack_; passes != nullptr && passes->isVisible()) {
        passes->btnCloseClick();
      } else if (multiStep_ != nullptr && multiStep_->isVisible()) {
        multiStep_->btnCloseClick();
      } else {
        VDCancel();
      }
      break;
    default:
      break;
  }
}

void TfmVardMain::NewExamForRemote() {
  auto* exam = LongLived<TfmExamen>();
  if (exam == nullptr) return;
  exam->NouvelExamen();
  // Blocks the interface thread for 100 ms, then handles queued events, so that what NouvelExamen
  // left pending runs before the examination is validated as a new record.
  QThread::msleep(kNewExamPauseMs);
  QCoreApplication::processEvents();
  exam->ValideExamen(true);
}

// Goes by the tab shown, not by CurrentView. Other pages than these three leave the focus where it
// is.
void TfmVardMain::FocusActivePage() {
  QWidget* bar = nullptr;
  switch (pages_->currentIndex()) {
    case kPageAcquisition:
      bar = widgets_.acquisition.TB_Acqui;
      break;
    case kPageAnalyse:
      bar = widgets_.analysis.TB_Analyse;
      break;
    case kPageVideo:
      bar = widgets_.video.TB_Video;
      break;
    default:
      return;
  }
  bar->setFocus();
}

void TfmVardMain::ClosePreviews() {
  // topLevelWidgets returns a list of its own, so closing windows does not disturb the loop.
  // Previews are known by their object name, and other windows stay open.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("fmPreview")) w->close();
}

void TfmVardMain::ShowPage(int index) {
  activatePage(index);
  if (mesures_) mesures_->CurrentView = static_cast<uint8_t>(index);
}

}  // namespace vard99
