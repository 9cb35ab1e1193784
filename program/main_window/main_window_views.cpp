/*
 * Carries requests of the measurement model and the menus to the views, fetching the view through
 * LongLived at each call and keeping no pointer to it. Where a view is absent, the request is
 * dropped or answered with a neutral value such as false, 0 or -1. Controls inside the views are
 * found by object name, so renaming one breaks the link without a compile error. The main window's
 * own buttons come from Widgets() and must already be built.
 */
#include "main_window/main_window_views.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include "footprint/tfm_ana_drov.h"
#include "footprint/tfm_ana_dyn.h"
#include "footprint/tfm_analyse.h"
#include "footprint/tfm_compare.h"
#include "main_window/tfm_vard_main.h"
#include "platform/paint_box.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_video.h"
#include "records/tfm_load_docs.h"
#include "reports/tfm_pizza.h"
#include "shell/long_lived.h"
#include "shell/named_controls.h"

namespace vard99 {

namespace {

QWidget* ComparisonChild(int slot) {
  auto* frame = LongLived<TfmCompare>();
  return frame != nullptr ? frame->TrouveFenetre(slot) : nullptr;
}

QWidget* ScaleView(ScaleOf view) {
  switch (view) {
    case ScaleOf::Posture:
      return LongLived<TfmAnaKelmo>();
    case ScaleOf::TwoFeet:
      return LongLived<TfmAnaDyn>();
    case ScaleOf::SingleFootprint:
      // Leaves the switch for the common return below, so a value outside the enum also gets the
      // single footprint view.
      break;
  }
  return LongLived<TfmAnalyse>();
}

}  // namespace

void MainWindowViews::OpenComparisonChild(int slot) {
  if (auto* frame = LongLived<TfmCompare>()) frame->OuvreFenetre(slot);
}

void MainWindowViews::FreeComparisonChild(int slot) {
  if (auto* frame = LongLived<TfmCompare>()) frame->FreeChild(slot);
}

void MainWindowViews::RepaintComparisonChild(int slot) {
  QWidget* child = ComparisonChild(slot);
  if (child == nullptr) return;
  if (auto* box = child->findChild<platform::PaintBox*>("pbDessin")) box->drawNow();
  // repaint() paints before it returns, where update() would only queue the painting.
  child->repaint();
}

void MainWindowViews::RefreshComparisonCaption(int slot) {
  // The second LongLived call needs no null test: ComparisonChild() returns a child only when the
  // frame exists.
  if (QWidget* child = ComparisonChild(slot)) LongLived<TfmCompare>()->MajTitreComparaison(child, slot);
}

bool MainWindowViews::TwoFeetButtonDown() const {
  return main_.Widgets().analysis.B_Twice->isChecked();
}

void MainWindowViews::EnableComparisonLoad() {
  main_.Widgets().comparison.B_Comp_Load->setEnabled(true);
}

void MainWindowViews::MeasuresChanged() {
  if (auto* posture = LongLived<TfmAnaKelmo>()) posture->ForgetUnloaded();
}

int MainWindowViews::AnalysisBase() const {
  const auto* list = NamedControlOf<QComboBox>(LongLived<TfmAnaKelmo>(), "cbBaseAna");
  // currentIndex() is -1 when nothing is selected, so -1, 0 and a missing list all give 0, while
  // index 3 gives 3.
  return list != nullptr && list->currentIndex() > 0 ? list->currentIndex() : 0;
}

platform::PaintBox* MainWindowViews::TwoFeetBox(const char* name) {
  return NamedControlOf<platform::PaintBox>(LongLived<TfmAnaDyn>(), name);
}

platform::PaintBox* MainWindowViews::ColourScaleBox(ScaleOf view) {
  return NamedControlOf<platform::PaintBox>(ScaleView(view), "pbColor");
}

void MainWindowViews::ClearComposer() {
  if (auto* composer = LongLived<TfmPizza>()) composer->ClearLayout();
}

void MainWindowViews::RelayoutMainViews() {
  main_.FormResize();
  if (auto* single = LongLived<TfmAnalyse>()) single->FormResize();
  if (auto* video = LongLived<TfmVideo>()) video->FormResize();
  if (auto* walkway = LongLived<TfmAnaDrov>()) walkway->FormResize();
}

namespace main_views {

void ShowColourScales(bool shown) {
  for (ScaleOf view : {ScaleOf::Posture, ScaleOf::TwoFeet, ScaleOf::SingleFootprint})
    if (auto* scale = NamedControlOf<QWidget>(ScaleView(view), "pColor")) scale->setVisible(shown);
}

bool ToggleSingleFootprintOption17() {
  auto* view = LongLived<TfmAnalyse>();
  if (view == nullptr) return false;
  // The flag is on until the view says otherwise.
  const QVariant flag = view->property("Option17");
  // An unset property counts as on, so the first toggle stores false, the second true and the
  // third false again.
  view->setProperty("Option17", flag.isValid() && !flag.toBool());
  return true;
}

// ticked must point to a bool. It is written only when the result is true, with the state read
// back from the box after the change.
bool ToggleStatoDora(bool* ticked) {
  auto* box = NamedControlOf<QAbstractButton>(LongLived<TfmAnaKelmo>(), "cbStatoDora");
  if (box == nullptr) return false;
  box->setChecked(!box->isChecked());
  *ticked = box->isChecked();
  return true;
}

void CopyPostureDrawing(int slot) {
  if (auto* posture = LongLived<TfmAnaKelmo>()) posture->Dessine(slot, true, 2);
}

// The result true means that the view was there and was asked to draw; it says nothing about the
// file itself.
bool DrawPostureToFile(int slot) {
  auto* posture = LongLived<TfmAnaKelmo>();
  if (posture == nullptr) return false;
  posture->Dessine(slot, true, 1);
  return true;
}

// The name is read as UTF-8. A missing window gives -1, the same as a file that was not
// registered.
int AddAttachedDocument(const std::string& name) {
  auto* documents = LongLived<TfmLoadDocs>();
  return documents != nullptr ? documents->AddDocument(QString::fromStdString(name)) : -1;
}

}  // namespace main_views
}  // namespace vard99
