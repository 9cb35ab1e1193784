// TfmVardMain: the print buttons of the Patient and Examen pages, the previous
// examinations and the examination's documents.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPushButton>

#include "platform/db/table.h"
#include "platform/report/report.h"
#include "reports/print_or_preview.h"
#include "reports/tf_print.h"
#include "records/tfm_load_docs.h"
#include "records/tfm_notes.h"
#include "reports/tfm_select_print.h"
#include "measurements/measure_views.h"
#include "main_window/patient_editing.h"
#include "shell/long_lived.h"
#include "shell/tf_data.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace {

// Hourglass and the button off while a report is prepared and printed.
class PrintingScope {
 public:
  explicit PrintingScope(QAbstractButton* button) : button_(button) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (button_ != nullptr) button_->setEnabled(false);
  }
  // Runs on every way out of a handler, so neither an early return nor a null report can leave the
  // hourglass up. The button comes back enabled whatever its state was before.
  ~PrintingScope() {
    if (button_ != nullptr) button_->setEnabled(true);
    QApplication::restoreOverrideCursor();
  }
  // Override cursors stack, so a copy would pop a second one for a single push.
  PrintingScope(const PrintingScope&) = delete;
  PrintingScope& operator=(const PrintingScope&) = delete;

 private:
  QAbstractButton* button_;
};

// Gives null when there is no application instance, so the print handlers below test the result
// before they touch the cursor or the button.
TF_Print* Print() {
  VardApplication* app = VardApplication::Instance();
  return app != nullptr ? app->Print() : nullptr;
}

}  // namespace

void TfmVardMain::B_Pat_PrintClick() {
  TF_Print* print = Print();
  if (print == nullptr || data_ == nullptr) return;
  // Must be a named object: it lives to the end of the handler, so the hourglass also covers
  // PrintOrPreview, where a temporary would end on this line.
  const PrintingScope printing(widgets_.patient.B_Pat_Print);
  // A null report means nothing is printed. The pointer is only borrowed here and not freed.
  if (platform::report::Report* card = print->PreparePatientCardReport(*data_))
    PrintOrPreview(config_, *card, this);
}

void TfmVardMain::B_Pat_PrintMouseDown(Qt::MouseButton button) {
  // Other buttons are ignored here; printing itself is done by the click handler.
  if (button != Qt::RightButton) return;
  // The long-lived choice: its ticks stay from one right click to the next.
  if (auto* sections = LongLived<TfmSelectPrint>())
    sections->exec();
}

void TfmVardMain::B_ListPat_PrintClick() {
  TF_Print* print = Print();
  if (print == nullptr || data_ == nullptr) return;
  const PrintingScope printing(widgets_.patient.B_ListPat_Print);
  // The stored value is used as a file name. If the file can't be loaded, the image is null and
  // the list is still printed with it.
  const QImage logo(QString::fromStdString(data_->tClefs.value("Logo").asString()));
  print->PrintPatientList(*data_, logo, this);
}

void TfmVardMain::B_Exa_PrintClick() {
  TF_Print* print = Print();
  if (print == nullptr || data_ == nullptr) return;
  const PrintingScope printing(widgets_.exam.B_Exa_Print);
  if (platform::report::Report* sheet = print->PrepareExamenReport(*data_))
    PrintOrPreview(config_, *sheet, this);
}

void TfmVardMain::B_NotesClick() {
  // The notes window opens only when an examination row is current.
  if (data_ == nullptr || !HasCurrentRow(data_->tExa)) return;
  TfmNotes notes(config_, *data_, this);
  notes.ShowModal();
}

void TfmVardMain::B_Exa_DocsClick() {
  if (auto* documents = LongLived<TfmLoadDocs>()) documents->ShowModal(kDocsOfExam);
}

}  // namespace vard99
