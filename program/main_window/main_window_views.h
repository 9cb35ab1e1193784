// The views of the main window's pages as the loaded-measurement model reaches them, and
// the view commands of the main window's menus and exports. The views that exist are
// reached by their types; those not built yet by their class names.
#pragma once

#include <string>

#include "shell/measure_views_link.h"

namespace vard99 {

class TfmVardMain;

class MainWindowViews final : public MeasureViewsLink {
 public:
  explicit MainWindowViews(TfmVardMain& main) : main_(main) {}

  void OpenComparisonChild(int slot) override;
  void FreeComparisonChild(int slot) override;
  void RepaintComparisonChild(int slot) override;
  void RefreshComparisonCaption(int slot) override;
  bool TwoFeetButtonDown() const override;
  void EnableComparisonLoad() override;
  void MeasuresChanged() override;
  int AnalysisBase() const override;
  platform::PaintBox* TwoFeetBox(const char* name) override;
  platform::PaintBox* ColourScaleBox(ScaleOf view) override;
  void ClearComposer() override;
  void RelayoutMainViews() override;

 private:
  TfmVardMain& main_;
};

namespace main_views {

// The colour-scale panels pColor of the posture, two-feet and single footprint views.
void ShowColourScales(bool shown);
// Toggles the single footprint view's option-17 flag (its property "Option17", passed to
// the library by its drawing); false without the view.
bool ToggleSingleFootprintOption17();
// Toggles the posture view's "Stato dora" box; its new state, false without the view.
bool ToggleStatoDora(bool* ticked);
// The posture view draws the slot for every slot onto the clipboard (Dessine(slot, true, 2)).
void CopyPostureDrawing(int slot);
// The same into the hand-over bitmap file (Dessine(slot, true, 1)); false without the view.
bool DrawPostureToFile(int slot);
// The attached-documents window registers a file of the attached folder with the current
// examination: its result (1 registered, -1 not).
int AddAttachedDocument(const std::string& name);

}  // namespace main_views
}  // namespace vard99
