// "Mesures", the measuring overlay: calibration, lengths, angles, comments and marks
// clicked on a frame, and the items the video page clears.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "posture/tests/started_library/video_page_fixture.h"
#include "posture/tfm_tool_mesure.h"
#include "shell/configuration.h"

namespace vard99::testing {
namespace {

using platform::Answer;

// Runs the overlay without the library, on a plain widget as drawing target. Questions go to a
// scripted responder, so a test queues its answers before the click or point that asks.
class MeasuringOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    platform::setResponderForTests(&responder_);
    // A folder of the test's own: the tests may run side by side.
    folder_ = std::make_unique<QTemporaryDir>();
    // Set before the overlay is built, since the overlay looks for its mark icons in this folder
    // when it is constructed.
    config_.ProgramFolder = folder_->path().toStdString();
    config_.Units.Length = QStringLiteral("cm");
    tool_ = std::make_unique<TfmToolMesure>(config_);
    target_ = std::make_unique<QWidget>();
    target_->resize(400, 300);
    tool_->SetDrawTarget(target_.get());
  }
  // The overlay goes before the widget it draws on. The responder is a member of the fixture, so
  // it is unregistered before the fixture dies, and the folder is deleted last.
  void TearDown() override {
    tool_.reset();
    target_.reset();
    platform::setResponderForTests(nullptr);
    folder_.reset();
  }
  void Click(const char* button) { tool_->control<QPushButton>(button)->click(); }
  QString LastResult() const { return tool_->control<QComboBox>("cbResults")->currentText(); }

  std::unique_ptr<QTemporaryDir> folder_;
  Configuration config_;
  platform::ScriptedResponder responder_;
  std::unique_ptr<TfmToolMesure> tool_;
  std::unique_ptr<QWidget> target_;
};

TEST_F(MeasuringOverlay, ALengthNeedsACalibration) {
  // Ticked, the box would make the next length a calibration. Unticked with no calibration done,
  // the length has to be refused.
  tool_->control<QCheckBox>("cbEtalon")->setChecked(false);
  Click("btnLength");
  ASSERT_EQ(responder_.asked().size(), 1u);
  EXPECT_EQ(responder_.asked()[0].text, "Veuillez faire un étalonnage avant de mesurer une longueur.");
  EXPECT_EQ(tool_->PointsLeft(), 0) << "no tool started";
}

TEST_F(MeasuringOverlay, CalibratedLengthsReadInRealUnits) {
  ASSERT_TRUE(tool_->control<QCheckBox>("cbEtalon")->isChecked()) << "ticked while not calibrated";
  // The real length of the line about to be drawn. It spans 210 - 10 = 200 pixels, so 10 cm gives
  // 10 / 200 = 0.05 cm per pixel.
  responder_.answer(Answer::Ok, "10");
  Click("btnLength");
  tool_->AddPoint(10, 10);
  tool_->AddPoint(10, 10);  // the same pixel again counts once
  EXPECT_EQ(tool_->PointsLeft(), 1);
  tool_->AddPoint(210, 10);
  EXPECT_EQ(responder_.asked().back().text, "Donner la longueur réelle en cm :");
  EXPECT_FLOAT_EQ(tool_->Calibration(), 0.05f);
  EXPECT_FALSE(tool_->control<QCheckBox>("cbEtalon")->isChecked());

  // The box is now unticked, so the same button measures. The line is sqrt(60² + 80²) = 100 pixels
  // long, and 100 * 0.05 = 5 cm.
  Click("btnLength");
  tool_->AddPoint(0, 0);
  tool_->AddPoint(60, 80);
  EXPECT_EQ(LastResult(), "Longueur/5 cm");
  // The calibration line stays as an item too, which makes two.
  ASSERT_EQ(tool_->Items().size(), 2u);
  EXPECT_EQ(tool_->Items().back().text, "5 cm");

  SCOPED_TRACE("0 typed: not calibrated any more, the next length refused");
  tool_->control<QCheckBox>("cbEtalon")->setChecked(true);
  responder_.answer(Answer::Ok, "0");
  Click("btnLength");
  tool_->AddPoint(0, 0);
  tool_->AddPoint(100, 0);
  EXPECT_EQ(tool_->Calibration(), 0.0f);
  EXPECT_FALSE(tool_->control<QCheckBox>("cbEtalon")->isChecked());
  // Counted before the click, so that exactly one new message proves the refusal.
  const size_t asked = responder_.asked().size();
  Click("btnLength");
  EXPECT_EQ(responder_.asked().size(), asked + 1) << "refused with the message";
}

TEST_F(MeasuringOverlay, AnglesAndCommentsBecomeItems) {
  struct Case {
    const char* what;
    QPoint first, vertex, last;
    const char* line;
  };
  // The angle is taken at the middle point. From (50, 50) the first case goes right and up, which
  // is 90°, and the second goes left and right, which is 180°.
  const Case cases[] = {
      {"two segments at right angles", {100, 50}, {50, 50}, {50, 0}, "Angle/90.0°"},
      {"a straight continuation", {0, 50}, {50, 50}, {100, 50}, "Angle/180.0°"},
  };
  for (const Case& c : cases) {
    Click("BtnAngle");
    tool_->AddPoint(c.first.x(), c.first.y());
    tool_->AddPoint(c.vertex.x(), c.vertex.y());
    tool_->AddPoint(c.last.x(), c.last.y());
    EXPECT_EQ(LastResult(), QString::fromUtf8(c.line)) << c.what;
  }
  auto* comments = tool_->control<QComboBox>("cbComment");
  for (int twice = 0; twice < 2; ++twice) {
    comments->setEditText(QStringLiteral("talon"));
    Click("btnComment");
    tool_->AddPoint(20, 20);
    tool_->AddPoint(80, 40);
  }
  EXPECT_EQ(comments->count(), 1) << "a comment typed twice is listed once";
  EXPECT_EQ(LastResult(), "Commentaire/talon");
  // Two angles and two comments: the same text twice is one entry in the list but still two items.
  EXPECT_EQ(tool_->Items().size(), 4u);

  SCOPED_TRACE("the items are drawn over the frame in magenta");
  QImage frame(400, 300, QImage::Format_RGB32);
  frame.fill(Qt::black);
  QPainter painter(&frame);
  tool_->DrawItems(painter);
  // DrawItems takes any painter, so an image can stand in for the video frame and its pixels can
  // be read back.
  painter.end();
  EXPECT_EQ(frame.pixelColor(75, 50), QColor(Qt::magenta)) << "on the straight angle's line";

  Click("btnClear");
  // This button takes away a single item, from four to three, while the other one empties the
  // items and the result list together.
  EXPECT_EQ(tool_->Items().size(), 3u);
  Click("btnClearAll");
  EXPECT_TRUE(tool_->Items().empty());
  EXPECT_EQ(tool_->control<QComboBox>("cbResults")->count(), 0);
}

TEST_F(MeasuringOverlay, MarksComeFromTheIconsOfTheProgramFolder) {
  // Two icons and a file that is not one: the list stops at it.
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(Qt::red);
  ASSERT_TRUE(icon.save(QString::fromStdString((config_.ProgramFolder / "arrow.ico").string()), "ICO"));
  // The extension in capitals must be found as well. Captions are the file names in capitals
  // without the extension.
  ASSERT_TRUE(icon.save(QString::fromStdString((config_.ProgramFolder / "Pin.ICO").string()), "ICO"));
  // Its name sorts after the two icons, so both are already listed when reading stops here.
  std::ofstream(config_.ProgramFolder / "zz.ico") << "not an icon";
  // The overlay from SetUp was built while the folder was still empty, so a new one is needed to
  // see the icons.
  tool_ = std::make_unique<TfmToolMesure>(config_);
  tool_->SetDrawTarget(target_.get());
  EXPECT_EQ(tool_->MarkCaptions(), (QStringList{"ARROW", "PIN"}));
  auto* list = tool_->control<QListWidget>("lvMark");
  // The index counts from 0, so 1 is PIN. A mark needs a single point, and the first AddPoint ends
  // the tool.
  tool_->lvMarkClick(1);
  tool_->RubberBand(30, 40);
  tool_->AddPoint(30, 40);
  ASSERT_EQ(tool_->Items().size(), 1u);
  EXPECT_EQ(tool_->Items()[0].alignOrIcon, 1);
  EXPECT_EQ(LastResult(), "PIN/(30/40)");
  EXPECT_TRUE(list->isEnabled()) << "the tool has ended";
  // One button opens and closes the list of marks, which widens the window from 255 to 385 and
  // back.
  Click("btnMark");
  EXPECT_EQ(tool_->width(), 385);
  Click("btnMark");
  EXPECT_EQ(tool_->width(), 255);
}

class OverlayOnTheVideoPage : public VideoPageTest {};

TEST_P(OverlayOnTheVideoPage, LoadingAnotherMeasurementClearsEveryItem) {
  LoadTwoFeet(25);
  // A fatal failure in the helper does not end the test, so it is checked before the film is
  // written.
  ASSERT_FALSE(HasFatalFailure());
  // The film and its link must both exist before LoadMeasureVideo looks for them.
  WriteFilm("clip.avi");
  Link("VIDEO_LEFT", "clip.avi", "FLAG1", 0);
  video_->LoadMeasureVideo();
  ASSERT_EQ(tool_->DrawTarget(), video_->Frame());
  // The angle gives the overlay an item on the page's own frame, so there is something to clear.
  tool_->control<QPushButton>("BtnAngle")->click();
  for (QPoint p : {QPoint(10, 10), QPoint(50, 50), QPoint(90, 10)}) tool_->AddPoint(p.x(), p.y());
  ASSERT_EQ(tool_->Items().size(), 1u);
  // The same measurement is loaded again, which is enough: the clearing belongs to the loading and
  // does not depend on the film being a different one.
  video_->LoadMeasureVideo();
  EXPECT_TRUE(tool_->Items().empty());
}

INSTANTIATE_PROGRAM_DB_TEST(OverlayOnTheVideoPage);

}  // namespace
}  // namespace vard99::testing
