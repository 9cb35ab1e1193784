// The parameter table's filter buttons on the real main window: they go through its
// filter handler to the posture view, then the values are shown again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLocale>
#include <QTableWidget>
#include <algorithm>

#include "shell/main_window_link.h"
#include "posture/tfm_calculs.h"
#include "shell/tests/started_library/analysis_page_fixture.h"
#include "shell/tests/started_library/call_recorder_window.h"

namespace vard99::testing {
namespace {

class CalculsFilter : public AnalysisPageTest {};

TEST_P(CalculsFilter, LowPassReleasesHighPassAndGoesThroughTheMainWindowToThePostureView) {
  main();
  auto posture = std::make_unique<CallRecorderWindow>();
  CallRecorderWindow* view = posture.get();
  app_->AdoptWindow("TfmAnaKelmo", std::move(posture));
  FakeSlot(1, 'C', 40);
  model().CurrentSlot = 1;
  TfmCalculs calculs(config_, data());
  ctl("B_Ana_Filtre2")->setCheckable(true);
  ctl("B_Ana_Filtre2")->setChecked(true);
  calculs.FormShow();
  auto* low = calculs.control<QAbstractButton>("B_Filtre1");
  auto* high = calculs.control<QAbstractButton>("B_Filtre2");
  EXPECT_FALSE(low->isChecked());
  EXPECT_TRUE(high->isChecked()) << "the main window's high-pass is down";

  model().Slot(1).PostureStats.Value[1] = 33.25f;  // the surface the refiltering gives
  low->click();
  EXPECT_TRUE(low->isChecked());
  EXPECT_FALSE(high->isChecked());
  ASSERT_FALSE(view->calls.empty());
  EXPECT_EQ(view->calls.back(), "AppliqueFiltre(B_Filtre1)");
  EXPECT_EQ(footprint::TagOf(low), 1);
  EXPECT_EQ(calculs.control<QTableWidget>("sgVal")->item(0, 0)->text(),
            QLocale().toString(33.25, 'f', 1));

  // Released: the view is asked again, with the button up.
  low->click();
  EXPECT_FALSE(low->isChecked());
  EXPECT_FALSE(high->isChecked());
  EXPECT_EQ(view->calls.back(), "AppliqueFiltre(B_Filtre1)");
  EXPECT_EQ(std::count(view->calls.begin(), view->calls.end(), "AppliqueFiltre(B_Filtre1)"), 2);
}

INSTANTIATE_PROGRAM_DB_TEST(CalculsFilter);

}  // namespace
}  // namespace vard99::testing
