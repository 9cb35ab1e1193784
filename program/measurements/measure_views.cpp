/*
 * Lets measurement code reach the main window's views without depending on the window class. Each
 * call looks up the link afresh and passes the request on. With no main window, commands do
 * nothing and queries give false, 0 or null.
 */
#include "measurements/measure_views.h"

#include <QWidget>

#include "platform/paint_box.h"
#include "shell/main_window_link.h"

namespace vard99::measure_views {

namespace {

// The pointer is fetched on each call and not kept, so it can't outlast the main window between
// calls.
MeasureViewsLink* Views() {
  MainWindowLink* main = MainLink();
  return main != nullptr ? &main->Views() : nullptr;
}

}  // namespace

void OpenComparisonChild(int slot) {
  if (MeasureViewsLink* views = Views()) views->OpenComparisonChild(slot);
}

void FreeComparisonChild(int slot) {
  if (MeasureViewsLink* views = Views()) views->FreeComparisonChild(slot);
}

void RepaintComparisonChild(int slot) {
  if (MeasureViewsLink* views = Views()) views->RepaintComparisonChild(slot);
}

void RefreshComparisonCaption(int slot) {
  if (MeasureViewsLink* views = Views()) views->RefreshComparisonCaption(slot);
}

bool TwoFeetButtonDown() {
  const MeasureViewsLink* views = Views();
  return views != nullptr && views->TwoFeetButtonDown();
}

void EnableComparisonLoad() {
  if (MeasureViewsLink* views = Views()) views->EnableComparisonLoad();
}

void MeasuresChanged() {
  if (MeasureViewsLink* views = Views()) views->MeasuresChanged();
}

int AnalysisBase() {
  const MeasureViewsLink* views = Views();
  // 0 is also the answer without a main window, so a caller can't tell the two apart.
  return views != nullptr ? views->AnalysisBase() : 0;
}

platform::PaintBox* TwoFeetBox(const char* name) {
  MeasureViewsLink* views = Views();
  return views != nullptr ? views->TwoFeetBox(name) : nullptr;
}

platform::PaintBox* ColourScaleBox(ScaleOf view) {
  MeasureViewsLink* views = Views();
  return views != nullptr ? views->ColourScaleBox(view) : nullptr;
}

void ClearComposer() {
  if (MeasureViewsLink* views = Views()) views->ClearComposer();
}

void RelayoutMainViews() {
  if (MeasureViewsLink* views = Views()) views->RelayoutMainViews();
}

void PaintNow(platform::PaintBox* box) {
  // Accepts null, so the result of TwoFeetBox or ColourScaleBox can be passed straight in.
  if (box != nullptr) box->drawNow();
}

void PaintNow(std::initializer_list<platform::PaintBox*> boxes) {
  // Hands the whole list over in one call; null entries are not filtered out here.
  platform::PaintBox::drawNow(boxes);
}

}  // namespace vard99::measure_views
