// The main window's link answering nothing: the stand-ins of the tests and benchmarks
// derive from it and override only what the code under test asks of the main window.
#pragma once

#include "shell/main_window_link.h"
#include "shell/measure_views_link.h"

namespace vard99::testing {

class QuietMainLink : public MainWindowLink, public MeasureViewsLink {
 public:
  // MainWindowLink
  TMesures* Mesures() const override { return nullptr; }
  QFrame* P_Fond() const override { return nullptr; }
  QTabWidget* PC_PAGE() const override { return nullptr; }
  void activatePage(int) override {}
  void ChangePage(int) override {}
  void PlateTest() override {}
  void SetEditMode(bool, int) override {}
  bool RecordPending() const override { return false; }
  void RestartInactivity(bool) override {}
  void LoadCurrentMeasure(uint8_t) override {}
  void B_NewClick() override {}
  void B_FiltreClick(QObject*) override {}
  void popRealSizeClick(QObject*, const QRect&) override {}
  void AttachPopup(QWidget*, MainPopup) override {}
  void pbDessin1Paint(platform::PaintBox&) override {}
  void SetAnimation(bool) override {}
  void B_DeleteClick(int) override {}
  MeasureViewsLink& Views() override { return *this; }

  // MeasureViewsLink
  void OpenComparisonChild(int) override {}
  void FreeComparisonChild(int) override {}
  void RepaintComparisonChild(int) override {}
  void RefreshComparisonCaption(int) override {}
  bool TwoFeetButtonDown() const override { return false; }
  void EnableComparisonLoad() override {}
  int AnalysisBase() const override { return 0; }
  platform::PaintBox* TwoFeetBox(const char*) override { return nullptr; }
  platform::PaintBox* ColourScaleBox(ScaleOf) override { return nullptr; }
  void ClearComposer() override {}
  void RelayoutMainViews() override {}
};

}  // namespace vard99::testing
