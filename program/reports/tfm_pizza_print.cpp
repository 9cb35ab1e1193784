// The composer's print: the pages of the print mode filled and printed, or previewed.
#include <QAbstractButton>
#include <QApplication>

#include "measurements/t_mesures.h"
#include "platform/report/report.h"
#include "posture/tfm_graph.h"
#include "reports/pizza_report.h"
#include "reports/print_or_preview.h"
#include "reports/tf_print.h"
#include "reports/tfm_choix_mes.h"
#include "reports/tfm_pizza.h"
#include "shell/configuration.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"

namespace vard99 {

namespace {

constexpr MainButton kPrintButtons[] = {MainButton::ReportPrint, MainButton::ReportPrintDown};

// The main window's composer print buttons disabled and the hourglass shown for the
// time of the print, both put back however it ends.
class PrintInProgress {
 public:
  PrintInProgress() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const MainButton button : kPrintButtons) footprint::EnableMain(button, false);
  }
  ~PrintInProgress() {
    for (const MainButton button : kPrintButtons) footprint::EnableMain(button, true);
    QApplication::restoreOverrideCursor();
  }
  // A copy would enable the buttons and restore the cursor a second time when destroyed.
  PrintInProgress(const PrintInProgress&) = delete;
  PrintInProgress& operator=(const PrintInProgress&) = delete;
};

}  // namespace

// Mode 1 prints a page for each loaded measurement directly; the other modes prepare a single page
// and pass it to PrintOrPreview. A null page from PreparePizzaReport is skipped.
void TfmPizza::PrintReport() {
  TF_Print* print = Print();
  TMesures* model = Mesures();
  if (print == nullptr || model == nullptr) return;
  if (!prints_) BuildPrints();
  // Its destructor undoes the busy state on every return below. It removes one cursor, so each
  // restore before a dialog needs a matching set afterwards.
  PrintInProgress busy;
  PizzaReport& pizza = print->Pizza();
  const int mode = print->ComposerPrintMode();
  if (mode == 2) {
    int loaded = 0;
    // A positive AcqKey marks a loaded slot. Three or four loaded slots need a choice by the user;
    // two give choices 1 and 2, and fewer give 1 and 0.
    for (int n = 1; n <= 4; ++n) loaded += model->Slot(n).AcqKey > 0 ? 1 : 0;
    if (loaded > 2) {
      auto* choice = LongLived<TfmChoixMes>();
      if (choice == nullptr) return;
      QApplication::restoreOverrideCursor();
      const int result = choice->ShowModal();
      // Set again before the result is tested, so that a cancelled choice also leaves one cursor
      // for the destructor.
      QApplication::setOverrideCursor(Qt::WaitCursor);
      if (result != QDialog::Accepted) return;
      pizza.FirstChoice = choice->FirstChoice;
      pizza.SecondChoice = choice->SecondChoice;
    } else {
      pizza.FirstChoice = 1;
      pizza.SecondChoice = loaded == 2 ? 2 : 0;
    }
  }
  if (mode == 1) {
    // One page per measurement, printed without preview.
    if (model->Slot(model->CurrentSlot).Kind == MeasureKind::Dynamic) {
      const auto* graph = LongLived<TfmGraph>();
      for (int pair = 1; pair <= 2; ++pair) {
        // Dynamic measurements go by pairs: pair 1 is looked up in slot 1 and pair 2 in slot 3.
        // When the graph window exists, its own keys decide instead.
        const bool loaded = graph != nullptr ? graph->MeasureKeys[static_cast<size_t>(pair - 1)] > 0
                                             : model->Slot(2 * pair - 1).AcqKey > 0;
        if (!loaded) continue;
        if (platform::report::Report* page = print->PreparePizzaReport(pair)) page->print();
      }
    } else {
      for (int slot = 1; slot <= 4; ++slot) {
        if (model->Slot(slot).AcqKey <= 0) continue;
        if (platform::report::Report* page = print->PreparePizzaReport(slot)) page->print();
      }
    }
    return;
  }
  if (platform::report::Report* page = print->PreparePizzaReport(1)) {
    // The hourglass is lifted while the user may be working in the preview.
    QApplication::restoreOverrideCursor();
    PrintOrPreview(config_, *page, this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
}

}  // namespace vard99
