// The Analyse page at the end of the main road: a new patient's static footprint.
#include <QDir>

#include "shell/tests/started_library/main_road_fixture.h"
#include "shell/unit_labels.h"

namespace vard99::testing {
namespace {

class MainRoadPicture : public MainRoadTest {};

TEST_P(MainRoadPicture, TheStaticFootprintOnTheAnalysePage) {
  config_.Units = UnitLabelsFor(1, 0);
  CreatePatient();
  RecordStatic();
  ASSERT_EQ(main().PC_PAGE()->currentIndex(), kPageAnalyse);
  main().ShowCurrentMeasure();
  main().Mesures()->RefreshView(kViewAnalysis);
  QDir().mkpath(SCREENSHOT_FOLDER);
  ASSERT_TRUE(main().grab().toImage().save(QString(SCREENSHOT_FOLDER) + "/main_road_analysis.png"));
}

INSTANTIATE_PROGRAM_DB_TEST(MainRoadPicture);

}  // namespace
}  // namespace vard99::testing
