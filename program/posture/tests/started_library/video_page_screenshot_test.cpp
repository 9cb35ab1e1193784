// The video page as a clinician sees it: the step's pressure image beside the film,
// synchronised, with the grid, a length and an angle measured on the frame; the measuring
// window; the preview of the video report (run under xvfb-run).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "platform/report/report.h"
#include "posture/tests/started_library/video_page_fixture.h"
#include "reports/measure_reports.h"
#include "reports/tests/report_test_support.h"
#include "reports/tf_print.h"
#include "reports/tfm_preview.h"

namespace vard99::testing {
namespace {

class VideoPagePictures : public VideoPageTest {
 protected:
  void Settle() {
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents();
      QTest::qWait(10);
    }
  }
};

TEST_P(VideoPagePictures, SynchronisedWithGridLengthAndAngle) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  LoadTwoFeet(25);
  ASSERT_FALSE(HasFatalFailure());
  WriteFilm("clip.avi");
  Link("VIDEO_LEFT", "clip.avi", "FLAG1", 10000000);
  // The page as docked in the main window.
  main().resize(1240, 900);
  main().PC_PAGE()->setCurrentIndex(kPageVideo);
  ASSERT_EQ(model().CurrentView, kPageVideo);
  ASSERT_TRUE(video_->isVisible());
  Settle();
  video_->LoadMeasureVideo();
  ASSERT_TRUE(video_->PlaybackActive());
  video_->control<QCheckBox>("cbGrid")->click();
  for (int i = 0; i < 5; ++i) video_->DoraCmd(4);
  for (int i = 0; i < 100 && ShownImage() < 0; ++i) QTest::qWait(20);  // a frame of the film

  tool_->show();
  tool_->move(main().geometry().right() - 270, main().y() + 120);
  responder_.answer(platform::Answer::Ok, "30");
  tool_->control<QPushButton>("btnLength")->click();
  VideoWindow* frame = video_->Frame();
  QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(40, frame->height() - 40));
  QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, frame->height() - 40));
  tool_->control<QPushButton>("BtnAngle")->click();
  for (QPoint at : {QPoint(frame->width() - 60, 60), QPoint(frame->width() / 2, frame->height() / 2),
                    QPoint(frame->width() - 40, frame->height() / 2 + 60)})
    QTest::mouseClick(frame, Qt::LeftButton, {}, at);
  ASSERT_EQ(tool_->Items().size(), 2u);
  Settle();
  QDir().mkpath(SCREENSHOT_FOLDER);
  EXPECT_TRUE(main().grab().save(QString(SCREENSHOT_FOLDER) + "/video_page.png"));
  EXPECT_TRUE(tool_->grab().save(QString(SCREENSHOT_FOLDER) + "/video_mesures.png"));

  // The report copies the frame off the screen: the measuring window moves off it.
  tool_->hide();
  Settle();
  QTemporaryDir folder;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path().toStdString());
  WritePrintOptions(config_, true, true);
  ASSERT_OK(data().tClefs.refresh());
  TF_Print print(config_, true);
  print.Reports().setData(&data());
  platform::report::Report* report = print.Reports().PrepareVideoReport();
  ASSERT_NE(report, nullptr);
  TfmPreview preview(config_, *report);
  preview.resize(1000, 1100);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  Settle();
  EXPECT_TRUE(preview.grab().save(QString(SCREENSHOT_FOLDER) + "/report_video_preview.png"));
  preview.hide();
  std::filesystem::current_path(previous);
}

INSTANTIATE_PROGRAM_DB_TEST(VideoPagePictures);

}  // namespace
}  // namespace vard99::testing
