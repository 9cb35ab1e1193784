// Pictures of the multi-step windows under a virtual display: the window with three left
// and two right steps and their mean curves, a step zoomed, the pair dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QTest>

#include "footprint/tests/multi_step_steps.h"
#include "footprint/tfm_save_multi_ks.h"
#include "footprint/tfm_xacq_dyn.h"
#include "footprint/tfm_zoom_dyn.h"
#include "shell/tests/started_library/started_library_fixture.h"
#include "shell/tf_data.h"
#include "shell/unit_labels.h"

namespace vard99::testing {
namespace {

class MultiStepPictures : public StartedLibraryTest {
 protected:
  static void Save(const QImage& picture, const char* name) {
    QDir().mkpath(SCREENSHOT_FOLDER);
    ASSERT_TRUE(picture.save(QString(SCREENSHOT_FOLDER) + "/" + name));
  }
  // The chosen left step zoomed, and the pair dialog with a left and a right step ticked;
  // then the window is left.
  void Pictures(TfmXAcqDyn& window) {
    auto* zoom = new TfmZoomDyn(config_, &window);  // frees itself when closed
    zoom->Prepare(window.Steps().Key(window.SelectedLeft()), TfmZoomDyn::kKindStep);
    zoom->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(zoom));
    Save(zoom->grab().toImage(), "multi_step_zoom.png");
    zoom->close();
    TfmSaveMultiKS pairs(config_, window, &data(), &window);
    pairs.findChild<QCheckBox*>("CheckBox1")->setChecked(true);
    pairs.findChild<QCheckBox*>("CheckBox9")->setChecked(true);
    pairs.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&pairs));
    Save(pairs.grab().toImage(), "multi_step_pairs.png");
    pairs.close();
    window.btnCloseClick();
  }
};

TEST_P(MultiStepPictures, StepsOfBothFeetTheirCurvesAStepZoomedAndThePairDialog) {
  StartLibrary(false, "SimulatedScene=crossing\nSimulatedFoot=alternate\n");
  VDSetParamAcq(kDynamic, 1, 10);
  config_.PlateFamily = PlateFamilyCode::Standard;  // eight steps a foot
  config_.Units = UnitLabelsFor(VDGetUnitPressure(), VDGetMesureSystem());
  const int64_t patient = add("Patient", {{"NOM", "ROUSSEAU"}, {"PRENOM", "Camille"}});
  add("Examen", {{"FK_PAT", patient}, {"DATE_EXA", QDate::currentDate()}, {"POIDS", "62"}});
  ASSERT_OK(data().tExa.refresh());
  const StepClock clock;
  TfmXAcqDyn window(config_, &data(), true);
  window.setWindowState(Qt::WindowNoState);
  window.resize(1040, 840);
  WindowSteps steps(window);
  steps.When(
      [&] { return window.LeftCount() >= 3 && window.RightCount() >= 2; },
      [&] {
        // Once the waiting capture has returned: the steps past three left and two right
        // deleted as the user would, the mean pressures shown.
        window.BetweenCaptures([&] {
          for (const auto& [foot, keep] : {std::pair{kLeftFoot, 3}, std::pair{kRightFoot, 2}}) {
            while (window.Steps().Count(foot) > keep) {
              window.PopTypePiedPopup(window.Steps().SlotOf(foot, window.Steps().Count(foot)));
              window.itemSuppClick();
            }
          }
          window.rbSurfaceClick(multistep::kPmoy);
          QCoreApplication::processEvents();
          Save(window.grab().toImage(), "multi_step_window.png");
          Pictures(window);
        });
      });
  steps.Run();
}

INSTANTIATE_PROGRAM_DB_TEST(MultiStepPictures);

}  // namespace
}  // namespace vard99::testing
