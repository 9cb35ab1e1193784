// Pictures of the analysis reports' previews as a clinician sees them: the graph report
// of two coupled measurements with both charts, the medio-lateral report of two dynamic
// measurements, and the comparison of two passes of the walkway (its own process: the
// library keeps the walkway as the process's plate).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include "footprint/tfm_ana_lateral.h"
#include "main_window/tests/started_library/walkway_fixture.h"
#include "platform/report/report.h"
#include "posture/tests/started_library/graph_page_fixture.h"
#include "posture/tests/started_library/modal_window_probe.h"
#include "posture/tests/started_library/posture_graph_fixture.h"
#include "reports/measure_reports.h"
#include "reports/tests/report_test_support.h"
#include "reports/tf_print.h"
#include "reports/tf_print2.h"
#include "reports/tfm_preview.h"

namespace vard99::testing {
namespace {

// Renders three analysis reports in a preview window and saves each as a picture. A test loads its
// measurements, hands the data to a TF_Print, has it prepare the report and passes the result to
// SavePreview, which shows the window, lets it settle and grabs it. The checks cover only that a
// report was prepared and its picture written; nothing compares the pixels.
void Settle() {
  for (int i = 0; i < 6; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(30);
  }
}

// The assertion on the window's exposure leaves only this function, so the calling test goes on
// after it fails. The file name is used as it stands, and a second run replaces the earlier
// picture.
void SavePreview(const Configuration& config, platform::report::Report& report, const char* file) {
  TfmPreview preview(config, report);
  preview.resize(1000, 1100);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  Settle();
  QDir().mkpath(SCREENSHOT_FOLDER);
  EXPECT_TRUE(preview.grab().save((QString(SCREENSHOT_FOLDER) + "/") + file));
  preview.hide();
}

using CoupledGraphReportPicture = PostureGraphTest;

TEST_P(CoupledGraphReportPicture, BothChartsOfTwoCoupledMeasurements) {
  StartGraph();
  LoadCoupled(1);
  LoadCoupled(2);
  Choose(0);
  graph_->Pop2GraphesClick();
  graph_->show();
  // As the page's print draws them: in the print colours.
  graph_->Printing = true;
  // Printing is set before the colours and the redraw, so that both already work in print mode
  // when the report is prepared.
  graph_->SetSeriesColours();
  graph_->rgGraphClick();
  Settle();
  TF_Print print(config_, true);
  print.Reports().setMeasures(model_.get());
  print.Reports().setData(&data());
  platform::report::Report* report = print.Reports().PrepareGraphReport(*graph_);
  ASSERT_NE(report, nullptr);
  SavePreview(config_, *report, "report_graph_coupled_preview.png");
}

// One engine is enough here: the picture's name does not carry the engine, so a second one would
// write over the same file.
INSTANTIATE_TEST_SUITE_P(Sqlite, CoupledGraphReportPicture,
                         ::testing::Values(platform::db::Engine::Sqlite),
                         [](const auto&) { return std::string("SQLite"); });

using MedialReportPicture = GraphPageTest;

TEST_P(MedialReportPicture, TwoDynamicMeasurements) {
  LoadTwoMeasures();
  main().PC_PAGE()->setCurrentIndex(kPageGraphes);
  TF_Print print(config_, true);
  print.Reports().setData(&data());
  // The probe has to exist before the click that opens the window. The report is prepared inside
  // it, while the window it takes its content from is still there.
  ModalProbe<TfmAnaLateral> probe([&](TfmAnaLateral& w) {
    platform::report::Report* report = print.Reports().PrepareMedialReport(w);
    ASSERT_NE(report, nullptr);
    SavePreview(config_, *report, "report_medial_preview.png");
  });
  ctl<QAbstractButton>("B_AnaLat")->click();
  // Without this check the test would pass with no picture made if the window never opened.
  EXPECT_TRUE(probe.seen());
}

INSTANTIATE_TEST_SUITE_P(Sqlite, MedialReportPicture,
                         ::testing::Values(platform::db::Engine::Sqlite),
                         [](const auto&) { return std::string("SQLite"); });

using WalkwayComparisonPicture = WalkwayTest;

TEST_P(WalkwayComparisonPicture, TwoPassesUpright) {
  LoadWalk();
  // A skip or fatal failure inside LoadWalk returns from that helper only, so the test has to stop
  // itself before it uses the slots.
  if (IsSkipped() || HasFatalFailure()) return;
  model().CopySlot(2, 1);
  TF_Print print(config_, true);
  print.Print2().setMeasures(&model());
  print.Print2().setData(&data());
  platform::report::Report* report = print.Print2().PrepareDRCompare();
  ASSERT_NE(report, nullptr);
  SavePreview(config_, *report, "report_walkway_comparison_preview.png");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, WalkwayComparisonPicture,
                         ::testing::Values(platform::db::Engine::Sqlite),
                         [](const auto&) { return std::string("SQLite"); });

}  // namespace
}  // namespace vard99::testing
