// The live balance window as a clinician sees it after ten seconds of the simulated
// standing patient, paused, and the preview of its report (run under xvfb-run).
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "posture/tests/started_library/balance_fixture.h"
#include "reports/print_or_preview.h"
#include "reports/tests/report_test_support.h"
#include "reports/tf_print.h"
#include "reports/tfm_preview.h"

namespace vard99::testing {
namespace {

// Runs the live balance window on the simulated patient for ten seconds of readings, pauses it and
// saves its picture, then builds the balance report from the same database and saves a picture of
// the preview. Only the Sqlite run draws anything.
class BalancePicture : public BalanceTest {};

// Ten seconds in milliseconds over the window's 20 ms reading period: 10000 / 20 = 500 completed
// reads.
constexpr int kTenSecondsOfReadings = 10000 / 20;

TEST_P(BalancePicture, TenSecondsOfAStandingPatientPausedAndItsReport) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  TfmBalance& w = Open(false);
  w.resize(900, 520);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.btStartClick();
  ASSERT_TRUE(RunUntil([this] { return Count("read returned") >= kTenSecondsOfReadings; }, 20));
  QTest::mouseClick(ctl<QPushButton>("btPause"), Qt::LeftButton);
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  QDir().mkpath(SCREENSHOT_FOLDER);
  EXPECT_TRUE(w.grab().save(QString(SCREENSHOT_FOLDER) + "/tfm_balance.png"));

  QTemporaryDir folder;
  const auto previous = std::filesystem::current_path();
  // The working directory belongs to the whole process, so SCREENSHOT_FOLDER has to be absolute: a
  // relative one would put the preview's picture in the temporary folder, which is deleted at the
  // end.
  std::filesystem::current_path(folder.path().toStdString());
  WritePrintOptions(config_, true, true);
  ASSERT_OK(data().tClefs.refresh());
  TF_Print print(config_, true);
  platform::report::Report* report = print.PrepareBalanceReport(&data());
  ASSERT_NE(report, nullptr);
  TfmPreview preview(config_, *report);
  preview.resize(1000, 1100);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_TRUE(preview.grab().save(QString(SCREENSHOT_FOLDER) + "/report_balance_preview.png"));
  preview.hide();
  // Leaves the temporary folder before its destructor removes it.
  std::filesystem::current_path(previous);
}

INSTANTIATE_PROGRAM_DB_TEST(BalancePicture);

}  // namespace
}  // namespace vard99::testing
