// The parameter table as a clinician sees it, on two coupled recordings of the simulated
// plates, the first with a norm (run under xvfb-run).
#include <QApplication>
#include <QDir>
#include <QTest>

#include "posture/tests/started_library/calculs_fixture.h"
#include "shell/unit_labels.h"

namespace vard99::testing {
namespace {

class CalculsPicture : public CalculsTest {};

TEST_P(CalculsPicture, TwoCoupledRecordings) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  config_.Units = UnitLabelsFor(1, 0);
  StartCalculs();
  for (int slot : {1, 2})
    LoadCoupled(slot, {{"NOM", slot == 1 ? "MARTIN" : "DURAND"}, {"POINTURE", "39"}, {"TAILLE", "168"}});
  ASSERT_FALSE(HasFailure());
  model_->Slot(1).NormKey = static_cast<int>(add("Norme", {{"NOM", "N85-A-YF"},
                                                            {"SURF_Min", 50.0},
                                                            {"SURF_Max", 250.0},
                                                            {"SURF_Moy", 150.0},
                                                            {"LONG_Min", 100.0},
                                                            {"LONG_Max", 400.0},
                                                            {"LONG_Moy", 250.0},
                                                            {"LFS_Min", 0.8},
                                                            {"LFS_Max", 1.6},
                                                            {"LFS_Moy", 1.2}}));
  model_->CurrentSlot = 1;
  calculs_->FormShow();
  calculs_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(calculs_));
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  QDir().mkpath(SCREENSHOT_FOLDER);
  EXPECT_TRUE(calculs_->grab().save(SCREENSHOT_FOLDER "/tfm_calculs.png"));
  calculs_->hide();
}

INSTANTIATE_PROGRAM_DB_TEST(CalculsPicture);

}  // namespace
}  // namespace vard99::testing
