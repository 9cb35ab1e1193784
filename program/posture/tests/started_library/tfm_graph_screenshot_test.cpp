// Pictures of the graph page docked in the main window: the combined surface, peak and
// mean pressure curves of a two-feet measurement, and the forces of a walk.
#include <gtest/gtest.h>

#include <string>

#include "posture/tests/started_library/chart_window_picture.h"
#include "posture/tests/started_library/graph_page_fixture.h"

namespace vard99::testing {
namespace {

class GraphPageScreenshots : public GraphPageTest {
 protected:
  void Save(const std::string& name) { SaveChartWindowPicture(main(), name); }
};

TEST_P(GraphPageScreenshots, TwoFeetCombinedCurves) {
  LoadOneMeasure(20);
  main().resize(1280, 900);
  ShowDynamic(6);
  ASSERT_GT(Upper(1).Count(), 1);
  Save("graphes_dynamique_s_pmax_pmoy");
}

TEST_P(GraphPageScreenshots, WalkwayForces) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  main().resize(1280, 900);
  main().PC_PAGE()->setCurrentIndex(kPageGraphes);
  ASSERT_GT(Upper(1).Count(), 1);
  Save("graphes_marche_forces");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, GraphPageScreenshots,
                         ::testing::Values(platform::db::Engine::Sqlite),
                         ::platform::db::testing::engineTestName);

}  // namespace
}  // namespace vard99::testing
