// A picture of the lines the graph page draws over the curves of a step: the surfaces
// with the gait phase marks and the reference band.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <cmath>
#include <string>

#include "posture/tests/started_library/chart_window_picture.h"
#include "posture/tests/started_library/graph_page_fixture.h"
#include "vardbox.h"

namespace vard99::testing {
namespace {

void SavePhasesPicture(QWidget* window, const std::string& name) { SaveChartWindowPicture(*window, name); }

class StepOverlayScreenshots : public GraphPageTest {};

TEST_P(StepOverlayScreenshots, SurfacesWithPhaseMarksAndReferenceBand) {
  LoadOneMeasure(20);
  graph_->setData(&data());
  main().resize(1280, 900);
  const int n = model().Slot(1).ImageCount;
  ASSERT_GT(n, 10);
  // A band around a typical surface curve: rising, holding, falling.
  for (int i = 1; i <= n; ++i) {
    const double middle = 60.0 * std::sin(3.14159 * i / (n + 1));
    add("RefValue", {{"Type", int64_t{0}}, {"MinVal", middle * 0.7}, {"MaxVal", middle * 1.2 + 5}});
  }
  ASSERT_TRUE(data().TRef.refresh().ok());
  graph_->control<QCheckBox>("cbRef")->setChecked(true);
  ShowDynamic(1);
  graph_->SetPhaseFromMouse(1, n / 3);
  graph_->SetPhaseFromMouse(1, 2 * n / 3);
  graph_->SetPhaseFromMouse(2, n / 4);
  ASSERT_GT(graph_->grX()->Curve(9)->Count(), 1);
  SavePhasesPicture(&main(), "graphes_phases_references");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, StepOverlayScreenshots,
                         ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing
