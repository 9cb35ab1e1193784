// The parameter table's filter buttons on the real main window: they go through its
// filter handler to the posture view, then the values are shown again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLocale>
#include <QTableWidget>

#include "shell/main_window_link.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_calculs.h"
#include "shell/tests/started_library/analysis_page_fixture.h"

namespace vard99::testing {
namespace {

class CalculsFilter : public AnalysisPageTest {};

TEST_P(CalculsFilter, LowPassReleasesHighPassAndGoesThroughTheMainWindowToThePostureView) {
  main();
  app_->AdoptWindow("TfmAnaKelmo", std::make_unique<TfmAnaKelmo>(config_, &data()));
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
  // The posture view applied it: the main window's filter buttons follow.
  EXPECT_TRUE(ctl("B_Ana_Filtre1")->isChecked());
  EXPECT_FALSE(ctl("B_Ana_Filtre2")->isChecked());
  EXPECT_TRUE(ctl("B_Graph_Filtre1")->isChecked());
  EXPECT_EQ(footprint::TagOf(low), 1);
  EXPECT_EQ(calculs.control<QTableWidget>("sgVal")->item(0, 0)->text(),
            QLocale().toString(33.25, 'f', 1));

  // Released: the view is asked again, with the button up.
  low->click();
  EXPECT_FALSE(low->isChecked());
  EXPECT_FALSE(high->isChecked());
  EXPECT_FALSE(ctl("B_Ana_Filtre1")->isChecked()) << "the view released the main window's twin";
  EXPECT_FALSE(ctl("B_Graph_Filtre1")->isChecked());
}

INSTANTIATE_PROGRAM_DB_TEST(CalculsFilter);

}  // namespace
}  // namespace vard99::testing
