// The analysis page's print button and its drop-down menu PopPrint, the detail windows
// of the current measurement, and the comparison page's print and comparison buttons.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "footprint/tfm_3d.h"
#include "footprint/tfm_dora_comp.h"
#include "footprint/tfm_mosaiq.h"
#include "footprint/tfm_real_size.h"
#include "footprint/tfm_spacio_temp.h"
#include "footprint/tfm_vevov.h"
#include "platform/prompt.h"
#include "posture/tfm_post_comp.h"
#include "posture/tfm_video.h"
#include "reports/measure_reports.h"
#include "reports/print_dispatch.h"
#include "reports/print_or_preview.h"
#include "reports/tf_print.h"
#include "reports/tfm_input_phrase.h"
#include "reports/tfm_xl_exp.h"
#include "reports/tfm_xl_exp_seq.h"
#include "shell/long_lived.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/library_switches.h"
#include "main_window/main_window_analysis_controls.h"
#include "measurements/measure_views.h"
#include "measurements/t_mesures.h"
#include "main_window/tfm_vard_main.h"
#include "shell/named_controls.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// Serves the print, detail and comparison buttons of the analysis and comparison pages. A handler
// typically checks that the measurements model exists, stops the animation, reads the slot named
// by CurrentSlot, runs a report or a modal window, and gives the focus back to the active page.
// Printing goes either to the print module's report of the current measurement or through
// PrintImages, which the print button, the menu and the comparison page share. The Ctrl flag, the
// animation timer and the library's switches are shared state, so handlers that change them for a
// window have to put them right themselves.
constexpr const char* kExcelMissing = "L'exportation nécessite qu'Excel soit installé.";
constexpr const char* kNotDynamic = "Measure shoud be Dynamique to proceed";
// Tag that B_Ana_PrintDownClick compares with its sender's; a button with another tag gets neither
// the specific report nor the 1:1 item.
constexpr int kAnalysisDropDown = 1;
constexpr int kEditionSpecificReports = 2;

// The print at scale 1:1 of the current measurement, in a window of its own.
void PrintRealSize(Configuration& config, TMesures& measures, TF_Data* data, QWidget* owner) {
  auto* window = new TfmRealSize(config, measures, data, owner);
  window->Execute();
}

}  // namespace

// Takes one of three ways: Ctrl opens the 1:1 print, both feet of a dynamic measurement go to
// PrintImages, and the rest goes to PrintCurrentMeasure. A slot with a key below 1 returns before
// the cursor and buttons change, so nothing has to be undone.
void TfmVardMain::B_Ana_PrintClick() {
  if (!mesures_) return;
  TMesures& model = *mesures_;
  const TMesureSlot& slot = model.Slot(model.CurrentSlot);
  if (slot.AcqKey < 1) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QWidget* print = widgets_.analysis.B_Ana_Print;
  QWidget* down = widgets_.analysis.B_Ana_PrintDown;
  // Both buttons are off before processEvents runs below, otherwise a second click waiting in the
  // queue could start another print inside this one.
  print->setEnabled(false);
  down->setEnabled(false);
  SetAnimation(false);
  if (model.NoteModified) {
    // Leaving the note stores it.
    widgets_.analysis.TB_Analyse->setFocus();
    QCoreApplication::processEvents();
  }
  // B_Twice counts for dynamic slots only; a static slot prints normally even if the button is
  // still checked.
  const bool twoFeet = slot.Kind == MeasureKind::Dynamic && widgets_.analysis.B_Twice->isChecked();
  if (ctrlHeld_) {
    // Ctrl asks for the print at scale 1:1, once; both feet together have none.
    if (!twoFeet) {
      // Cleared before the window opens, since the key's release may go to that window and a flag
      // left set would make the next click a 1:1 print too.
      ctrlHeld_ = false;
      PrintRealSize(config_, model, data_, this);
    }
  } else if (twoFeet) {
    PrintImages(false);
  } else if (TF_Print* module = VardApplication::Instance() ? VardApplication::Instance()->Print() : nullptr) {
    module->PrintCurrentMeasure(PrintSlotsOf(model), this);
  }
  print->setEnabled(true);
  down->setEnabled(true);
  FocusActivePage();
  // Qt keeps override cursors on a stack, so this must pair with the call above; a return added in
  // between would leave the wait cursor on.
  QApplication::restoreOverrideCursor();
}

// askNote is true from the menu's specific report and false from the print buttons. If the module,
// the phrase window, the data or the model is absent, it returns without a message.
void TfmVardMain::PrintImages(bool askNote) {
  VardApplication* app = VardApplication::Instance();
  TF_Print* module = app != nullptr ? app->Print() : nullptr;
  auto* phrase = LongLived<TfmInputPhrase>();
  if (module == nullptr || phrase == nullptr || data_ == nullptr || !mesures_) return;
  module->PrintMeasureImages(PrintSlotsOf(*mesures_), askNote, *data_, *phrase, nullptr, this);
}

// Sets the items afresh at each opening, as they depend on the sender's tag, the edition and the
// slot. With tag 1, edition 2 and a static slot the specific report shows; a walkway slot hides
// it.
void TfmVardMain::B_Ana_PrintDownClick(QObject* sender) {
  if (!mesures_) return;
  const TMesureSlot& slot = mesures_->Slot(mesures_->CurrentSlot);
  const int tag = ControlTag(sender);
  const MainPopupWidgets& popups = widgets_.popups;
  QMenu* menu = popups.PopPrint;
  popups.popPrintSpecific->setVisible(tag == kAnalysisDropDown &&
                                      config_.EditionCode == kEditionSpecificReports &&
                                      slot.Kind != MeasureKind::Walkway);
  QAction* real = popups.popPrintReal;
  real->setVisible(tag == kAnalysisDropDown);
  // Visible but greyed for both feet, the same case in which Ctrl with the print button gives no
  // 1:1 print.
  real->setEnabled(!(slot.Kind == MeasureKind::Dynamic && widgets_.analysis.B_Twice->isChecked()));
  // The attach item reads which button opened the menu.
  menu->setProperty("PopupComponent", QVariant::fromValue(sender));
  if (auto* button = qobject_cast<QWidget*>(sender))
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// Makes no test for both feet: the item's enabled state, set when the menu opened, keeps that case
// out.
void TfmVardMain::popPrintRealClick() {
  if (!mesures_) return;
  SetAnimation(false);
  PrintRealSize(config_, *mesures_, data_, this);
}

// The kind picks the report: none for a walkway, images with a note for a dynamic slot, and
// PrintStaNote for the others.
void TfmVardMain::popPrintSpecificClick() {
  if (!mesures_) return;
  const MeasureKind kind = mesures_->Slot(mesures_->CurrentSlot).Kind;
  if (kind == MeasureKind::Walkway) return;
  SetAnimation(false);
  if (kind == MeasureKind::Dynamic) {
    VDMesureClear();
    PrintImages(true);
    return;
  }
  // The static report with a typed note.
  VardApplication* app = VardApplication::Instance();
  TF_Print* module = app != nullptr ? app->Print() : nullptr;
  auto* phrase = LongLived<TfmInputPhrase>();
  if (module != nullptr && phrase != nullptr) module->Reports().PrintStaNote(*phrase, this);
}

void TfmVardMain::B_3D_DetClick() {
  if (!mesures_ || mesures_->Slot(mesures_->CurrentSlot).AcqKey == 0) return;
  SetAnimation(false);
  const QString caption = config_.ApplicationTitle + QStringLiteral(" - ") + MeasureCaption(mesures_->CurrentSlot);
  auto* view = new Tfm3D(config_, *mesures_, data_, this);
  view->ShowModal(&caption);
  ShowCurrentMeasure();
  FocusActivePage();
}

// The three switches belong to the library, not to the mosaic, so they are turned off for it and
// set again for the page once it closes.
void TfmVardMain::btMosClick() {
  if (!mesures_) return;
  SetAnimation(false);
  for (LibrarySwitch option :
       {LibrarySwitch::LastLineMarks, LibrarySwitch::AngleGuides, LibrarySwitch::Phases})
    LibrarySwitches::Set(option, 0);
  auto* mosaic = new TfmMosaiq(config_, *mesures_, data_, this);
  mosaic->setWindowTitle(config_.ApplicationTitle + QStringLiteral(" - ") +
                         MeasureCaption(mesures_->CurrentSlot));
  mosaic->ShowModal();
  // The old values were not saved; they are taken from the page's options and cbPhase. For a
  // coupled slot LastLineMarks stays at the 0 set above.
  if (mesures_->Slot(mesures_->CurrentSlot).Kind != MeasureKind::Coupled)
    LibrarySwitches::Set(LibrarySwitch::LastLineMarks, AnaPageOptionA);
  LibrarySwitches::Set(LibrarySwitch::AngleGuides, AnaPageOptionB);
  LibrarySwitches::Set(LibrarySwitch::Phases, widgets_.analysis.cbPhase->isChecked());
  FocusActivePage();
}

void TfmVardMain::B_SpacioTempClick(QObject* sender) {
  if (!mesures_ || mesures_->Slot(mesures_->CurrentSlot).Kind != MeasureKind::Walkway) return;
  // The animation goes on afterwards as it was.
  const bool running = timerAnime_->isActive();
  timerAnime_->stop();
  {
    TfmSpacioTemp window(config_, *mesures_, this);
    // Tag 2 gives 2; any other tag, 0 included, gives 1.
    window.ShowModal(ControlTag(sender) == 2 ? 2 : 1);
  }
  if (running) timerAnime_->start();
  FocusActivePage();
}

void TfmVardMain::B_VevovClick() {
  if (!mesures_) return;
  const TMesureSlot& slot = mesures_->Slot(mesures_->CurrentSlot);
  if (slot.AcqKey == 0) return;
  SetAnimation(false);
  if (slot.Kind != MeasureKind::Dynamic) {
    platform::showMessage(kNotDynamic);
    return;
  }
  auto* landmarks = LongLived<TfmVevov>();
  if (landmarks == nullptr) return;
  // The window is fetched rather than created here, so each opening applies the style again from
  // the present configuration.
  ApplyFormStyle(landmarks, config_);
  landmarks->ShowModal();
}

void TfmVardMain::B_Ana_VideoClick() {
  auto* video = LongLived<TfmVideo>();
  if (video == nullptr) return;
  // Started before ShowModal, which holds this method until the window closes. Without a timer of
  // that name the window still opens.
  if (auto* timer = video->findChild<QTimer*>("tmVideo")) timer->start();
  video->ShowModal();
}

void TfmVardMain::B_Comp_PrintClick() {
  SetAnimation(false);
  VardApplication* app = VardApplication::Instance();
  TF_Print* module = app != nullptr ? app->Print() : nullptr;
  const QString name =
      mesures_ ? MeasureImagesReport(PrintSlotsOf(*mesures_), false) : QString();
  // The comparison pages go through the preview, where they print or become a PDF.
  platform::report::Report* r = nullptr;
  // Only these two report names have a preview; any other name leaves r null and falls back to
  // PrintImages.
  if (module != nullptr && name == QLatin1String("pp2imgs")) r = module->Reports().FillTwoImages();
  if (module != nullptr && name == QLatin1String("pp4imgs")) r = module->Reports().FillFourImages();
  if (r != nullptr)
    ShowPreview(config_, *r, this);
  else
    PrintImages(false);
  FocusActivePage();
}

// With ResultLight set and a posture measurement in slot 1, the library compares slots 1 and 2;
// otherwise the program's own window does it.
void TfmVardMain::B_PostCompClick() {
  if (!mesures_) return;
  SetAnimation(false);
  const TMesureSlot& first = mesures_->Slot(1);
  if (config_.ResultLight && first.Kind == MeasureKind::Posture) {
    // Kept in locals because the pointers from c_str() are valid only while their strings live.
    const std::string caption1 = MeasureCaption(1).toStdString();
    const std::string caption2 = MeasureCaption(2).toStdString();
    VDPostComp(caption1.c_str(), caption2.c_str(), first.AcqKey, mesures_->Slot(2).AcqKey);
  } else {
    TfmPostComp window(config_, *mesures_, [this](int slot) { return MeasureCaption(slot); }, this);
    window.ShowModal();
  }
  FocusActivePage();
}

void TfmVardMain::B_DoraCompClick() {
  SetAnimation(false);
  {
    TfmDoraComp window(config_, data_, this);
    window.exec();
  }
  ShowCurrentMeasure();
  FocusActivePage();
}

void TfmVardMain::btExcel_SeqClick() {
  // A pending check runs before ExcelAvailable is read, so its answer can count for this very
  // click.
  if (config_.ExcelCheckPending)
    if (auto* exporter = LongLived<TfmXLExp>()) exporter->VerifieExcel();
  if (config_.ExcelAvailable) {
    // Made for this opening and freed when it closes.
    TfmXLExpSeq dialog(config_, data_, this);
    dialog.ShowModal();
  } else {
    platform::showMessage(kExcelMissing);
  }
}

}  // namespace vard99
