// The video page on the started library, both engines: the film linked to a two-feet
// measurement, its synchronisation with the pressure images, the links that are missing
// or outside the movies folder, the simulated camera's recordings and the impact times.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <fstream>

#include "platform/paint_box.h"
#include "posture/tests/started_library/video_page_fixture.h"
#include "posture/video_capture.h"

namespace vard99::testing {
namespace {

using platform::Answer;
using platform::db::Value;

// A machine without a camera.
class NoCamera : public VideoCapture {
 public:
  // No device in either list and every request refused: once this camera is set, the impact-time
  // test expects the record button disabled and the start message ignored.
  QStringList VideoDevices() const override { return {}; }
  QStringList AudioDevices() const override { return {}; }
  void SelectDevice(int) override {}
  bool Preview(VideoWindow*) override { return false; }
  bool Record(const std::filesystem::path&) override { return false; }
  void Stop() override {}
  bool Recording() const override { return false; }
  int64_t RecordedMs() const override { return 0; }
};

class VideoPage : public VideoPageTest {
 protected:

  // A two-feet measurement at 25 images a second with the film linked to both feet.
  void LoadLinkedPair(int64_t leftOffset, const std::string& name = "clip.avi") {
    // A failed ASSERT inside a helper returns from that helper only, so the failure is checked
    // before the film is written, and each test checks again after the call. The film is linked
    // but not opened: the test calls LoadMeasureVideo itself.
    LoadTwoFeet(25);
    if (HasFatalFailure()) return;
    WriteFilm(name);
    Link("VIDEO_LEFT", name, "FLAG1", leftOffset);
  }
  template <typename W = QWidget>
  W* page(const char* name) {
    // A wrong name or type is reported here but the null is still returned, so the name must be
    // that of an existing control for callers that use the pointer at once.
    W* w = video_->control<W>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
};

TEST_P(VideoPage, ASynchronisedImageMovesTheFilmToTheSameInstant) {
  // Offsets count 10000 units to the millisecond, so 20000000 is 2000 ms into the film.
  LoadLinkedPair(20000000);
  ASSERT_FALSE(HasFatalFailure());
  video_->LoadMeasureVideo();
  ASSERT_TRUE(video_->PlaybackActive()) << "the film did not open";
  EXPECT_EQ(video_->SyncOffset(), 20000000);
  EXPECT_TRUE(page<QCheckBox>("chkSynchro")->isChecked());
  EXPECT_FALSE(page("tbVideo")->isVisibleTo(video_)) << "the video follows the images";
  // 1000 ms / 25 images = 40 ms for each pressure image.
  EXPECT_FLOAT_EQ(video_->MsPerImage(), 40.0f);
  EXPECT_EQ(video_->DoraImageCount(), VDGetLastValidImgDyn(1));
  EXPECT_EQ(page<QLineEdit>("eVideoFileName")->text(), "clip.avi");
  // With the film's images 40 ms apart too, 2000 ms / 40 is image 50.
  EXPECT_TRUE(WaitForImage(50)) << "the first pressure image shows the film at 2 s, image " << ShownImage();

  // Image 26 lies 25 images after the first: 25 x 40 = 1000 ms, plus the offset of 2000 ms, gives
  // 3000 ms, which is film image 75. The slot is written directly, so the seek has to be asked
  // for.
  model().Slot(1).CurrentImage = 26;
  video_->SeekToImage();
  EXPECT_TRUE(WaitForImage(75)) << "shown: " << ShownImage();
  EXPECT_EQ(video_->PlayerPositionMs(), 3000);
}

TEST_P(VideoPage, EnteringThePageDrawsTheFirstPressureImage) {
  LoadTwoFeet(25);
  ASSERT_FALSE(HasFatalFailure());
  video_->resize(1200, 800);
  video_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(video_));
  auto* box = page<platform::PaintBox>("pbDessin");
  // Whitened after the window is exposed and just before the page is entered, so that a centre
  // pixel of another colour can only come from a drawing made since then.
  box->image().fill(Qt::white);
  video_->SwitchPage(true);
  const QImage& drawn = box->image();
  EXPECT_NE(drawn.pixel(drawn.width() / 2, drawn.height() / 2), QColor(Qt::white).rgb())
      << "the box waits for a click before showing the measurement";
  EXPECT_EQ(model().Slot(1).CurrentImage, 1);
  video_->SwitchPage(false);
}

TEST_P(VideoPage, StoredOffsetsByFileAndRange) {
  struct Case {
    const char* what;
    const char* name;
    int64_t stored;
    int64_t offset;     // as loaded
    int64_t rowAfter;   // FLAG1 after the load
  };
  // 1500 ms x 10000 = 15000000 units for the old AVI, and the converted value goes to the row. On
  // the MP4, 1500 is already units. An offset out of range loads as 0 while the row keeps what was
  // stored, so a bad value is ignored without being overwritten.
  const Case cases[] = {
      {"an old offset in ms on an AVI is written back in units", "old.avi", 1500, 15000000, 15000000},
      {"the same on an MP4 stays units", "old.mp4", 1500, 1500, 1500},
      {"beyond the film's end", "clip.avi", 50000000, 0, 50000000},
      {"negative", "clip.avi", -5, 0, -5},
  };
  LoadTwoFeet(25);
  ASSERT_FALSE(HasFatalFailure());
  for (const char* film : {"old.avi", "old.mp4", "clip.avi"}) WriteFilm(film);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case relinks the same row, both name and offset, so no case depends on what the one
    // before it left there.
    Link("VIDEO_LEFT", c.name, "FLAG1", c.stored);
    video_->LoadMeasureVideo();
    EXPECT_EQ(video_->SyncOffset(), c.offset);
    // The box is ticked only for an offset other than 0: a refused offset leaves the film
    // unsynchronised.
    EXPECT_EQ(page<QCheckBox>("chkSynchro")->isChecked(), c.offset != 0);
    EXPECT_EQ(Row().value("FLAG1").asInt64(), c.rowAfter);
  }
}

TEST_P(VideoPage, TheRightFootReadsItsOwnLinkAndImages) {
  LoadTwoFeet(25);
  ASSERT_FALSE(HasFatalFailure());
  WriteFilm("right.avi");
  // The last argument picks the second foot's row, and the current slot must be 2 as well before
  // the load, since the page chooses the link, the offset field and the image count by it.
  Link("VIDEO_RIGHT", "right.avi", "FLAG2", 10000000, 2);
  model().CurrentSlot = 2;
  video_->LoadMeasureVideo();
  EXPECT_EQ(page<QLineEdit>("eVideoFileName")->text(), "right.avi");
  EXPECT_EQ(video_->SyncOffset(), 10000000);
  EXPECT_EQ(video_->DoraImageCount(), VDGetLastValidImgDyn(2));
  // Synchronising anew writes the right foot's field.
  video_->VideoCmd(4);
  // setChecked does not emit clicked, so the click handler is called by hand once the button is
  // down.
  page<QAbstractButton>("B_SyncVideo")->setChecked(true);
  video_->B_SyncVideoClick();
  // Compared with whatever offset the page now holds, not with a fixed number: what matters is
  // that it lands in FLAG2 of the right foot's row.
  EXPECT_EQ(Row(2).value("FLAG2").asInt64(), video_->SyncOffset());
  EXPECT_EQ(Row(2).value("FLAG1").asInt64(), 0) << "the left foot's offset stays";
}

TEST_P(VideoPage, StaticSlotsAndPicturesHaveNoTimeToFollow) {
  main();
  // A static has no succession of images, so both the bar and the synchronisation are out of use.
  FakeSlot(1, 'S');
  video_->LoadMeasureVideo();
  EXPECT_FALSE(page("tbDora")->isVisibleTo(video_)) << "no pressure bar";
  EXPECT_FALSE(page("chkSynchro")->isEnabled());
  EXPECT_FALSE(page("B_SyncVideo")->isEnabled());

  LoadTwoFeet(25);
  ASSERT_FALSE(HasFatalFailure());
  // A real picture is saved under the linked name, so the page has something to load and the test
  // does not fall into the missing-file prompt.
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(QString::fromStdString((config_.MoviesFolder / "foot.jpg").string())));
  Link("VIDEO_LEFT", "foot.jpg", "FLAG1", 0);
  video_->LoadMeasureVideo();
  EXPECT_TRUE(page("ImgVideo")->isVisibleTo(video_));
  EXPECT_FALSE(page("VideoWindow")->isVisibleTo(video_));
  EXPECT_FALSE(page("chkSynchro")->isEnabled());
  EXPECT_TRUE(page<QLabel>("videoTime")->text().isEmpty()) << "no time for a picture";
  // Drawing tools must aim at the widget that is visible, here the picture and not the film
  // window.
  EXPECT_EQ(tool_->DrawTarget(), page("ImgVideo"));
}

TEST_P(VideoPage, AMissingFileOrALinkOutsideTheFolderMayBeDropped) {
  LoadTwoFeet(25);
  ASSERT_FALSE(HasFatalFailure());
  // Cancel: the page stays cleared and the row keeps its link.
  Link("VIDEO_LEFT", "gone.avi", "FLAG1", 300);
  // The answer is set before the load because the question is asked inside it.
  responder_.answer(Answer::Cancel);
  video_->LoadMeasureVideo();
  const std::vector<std::string> asked = messages();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Le fichier n'existe pas. Voulez vous supprimer la référence: " +
                          (config_.MoviesFolder / "gone.avi").string());
  EXPECT_FALSE(page("dpVideo")->isVisibleTo(video_));
  EXPECT_EQ(Row().value("VIDEO_LEFT").asString(), "gone.avi");
  // OK: the reference goes.
  responder_.answer(Answer::Ok);
  video_->LoadMeasureVideo();
  // The offset is cleared together with the name: left alone, it would apply to the next film
  // linked to this row.
  EXPECT_TRUE(Row().value("VIDEO_LEFT").asString().empty());
  EXPECT_EQ(Row().value("FLAG1").asInt64(), 0);
  // Drops the prompt of the OK case, so that the count below holds only the one raised by the
  // outside link.
  messages();

  // An imported row's link that reaches outside the movies folder counts as missing,
  // even when the file it names exists.
  WriteFilm("clip.avi");
  const std::string outside = "../Movies/clip.avi";
  Link("VIDEO_LEFT", outside, "FLAG1", 0);
  responder_.answer(Answer::Cancel);
  video_->LoadMeasureVideo();
  EXPECT_FALSE(video_->PlaybackActive());
  ASSERT_EQ(messages().size(), 1u);
}

// The main window's video-page buttons pass the page the button pressed, whose Tag tells
// a picture from a film: "Insérer une image" asks for a picture in the documents folder,
// "Associer une vidéo" for a film in the movies folder.
TEST_P(VideoPage, TheMainWindowsLoadButtonsAskForAPictureOrAFilm) {
  LoadTwoFeet(25);
  ASSERT_FALSE(HasFatalFailure());
  struct Case {
    const char* button;
    const char* caption;
    const char* filter;
    std::filesystem::path folder;
  };
  const Case cases[] = {
      {"B_LoadImg", "Insérer une image", "Tout (*.jpg *.jpeg *.bmp)", config_.DocumentsFolder},
      {"B_LoadVideo", "Associer une vidéo", "Vidéo AVI (*.avi)", config_.MoviesFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto* button = main().findChild<QAbstractButton*>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
    // The count is taken before the click, so growth by exactly one shows that the button asked a
    // single question.
    const std::size_t before = responder_.asked().size();
    responder_.answer(Answer::Cancel);
    button->click();
    ASSERT_EQ(responder_.asked().size(), before + 1) << "one question";
    const platform::PromptRequest& asked = responder_.asked().back();
    EXPECT_EQ(asked.kind, platform::PromptKind::OpenFile);
    // rfind with position 0 matches only at the start, so this asks that the filter begins with
    // the expected entry and lets others follow.
    EXPECT_EQ(asked.filter.rfind(c.filter, 0), 0u) << asked.filter;
    EXPECT_EQ(asked.folder, c.folder.string());
    EXPECT_TRUE(Row().value("VIDEO_LEFT").asString().empty()) << "nothing linked on Cancel";
  }
}

TEST_P(VideoPage, TheSimulatedCameraRecordsAndTheFilmIsLinked) {
  LoadTwoFeet(25);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(video_->VideoDevices().isEmpty());
  auto* record = page<QAbstractButton>("B_Video_Rec");
  auto* stop = page<QAbstractButton>("B_Video_StopRec");
  EXPECT_TRUE(record->isEnabled());

  // Both traces live to the end of the test, so a failure in the second part prints this one as
  // well.
  SCOPED_TRACE("the prompt cancelled");
  responder_.answer(Answer::Cancel);
  record->click();
  EXPECT_TRUE(record->isEnabled());
  EXPECT_FALSE(stop->isEnabled());

  SCOPED_TRACE("recorded");
  responder_.answer(Answer::Ok);
  record->click();
  EXPECT_FALSE(record->isEnabled());
  // An ASSERT, since the rest of the test depends on a recording that the stop button can end.
  ASSERT_TRUE(stop->isEnabled());
  EXPECT_TRUE(page("SH_Rec")->isVisibleTo(video_));
  QTest::qWait(300);  // the camera films a few images
  stop->click();
  // The name is built from the measurement's key and an l for the left foot: key 12 gives
  // media12l.avi.
  const std::string name = "media" + std::to_string(model().Slot(1).AcqKey) + "l.avi";
  EXPECT_EQ(Row().value("VIDEO_LEFT").asString(), name);
  EXPECT_TRUE(std::filesystem::exists(config_.MoviesFolder / name));
  EXPECT_FALSE(std::filesystem::exists(home_ / "_left.avi")) << "the capture file goes once stored";
  EXPECT_TRUE(video_->PlaybackActive()) << "the new film plays";
  EXPECT_TRUE(record->isEnabled());
  EXPECT_FALSE(stop->isEnabled());
  EXPECT_FALSE(page("SH_Rec")->isVisibleTo(video_));
}

TEST_P(VideoPage, AnUnwritableMoviesFolderKeepsTheRecording) {
  LoadTwoFeet(25);
  ASSERT_FALSE(HasFatalFailure());
  // A file where the folder should be: nothing can be written under it.
  std::ofstream(home_ / "blocked") << "x";
  config_.MoviesFolder = home_ / "blocked";
  responder_.answer(Answer::Ok);
  page<QAbstractButton>("B_Video_Rec")->click();
  QTest::qWait(100);
  // Empties the messages shown so far, so that the first one read after the stop belongs to the
  // failed copy.
  messages();
  page<QAbstractButton>("B_Video_StopRec")->click();
  const std::vector<std::string> shown = messages();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.front().find("n'a pas pu être copiée"), std::string::npos) << shown.front();
  EXPECT_TRUE(std::filesystem::exists(home_ / "_left.avi")) << "the recording is kept";
  EXPECT_TRUE(Row().value("VIDEO_LEFT").asString().empty()) << "nothing linked";
}

TEST_P(VideoPage, TheImpactTimeCountsFromTheStartOfTheCapture) {
  main();
  video_->StartCapture(1);
  // The impact comes 1200 ms after the start: 1200 x 10000 = 12000000 units. The time is passed
  // cut to 32 bits, and the offset must still come out right.
  clock_.advance(1200);
  video_->SetImpactTime(1, qint64(int32_t(clock_.now())));
  EXPECT_EQ(video_->LeftImpactOffset(), 12000000);
  EXPECT_EQ(video_->RightImpactOffset(), 0);
  video_->StopCapture();
  EXPECT_TRUE(std::filesystem::exists(home_ / "_left.avi"));

  SCOPED_TRACE("no camera");
  video_->SetCapture(std::make_unique<NoCamera>());
  // Any earlier right-foot file is removed first, otherwise its presence would be taken for a new
  // capture.
  std::filesystem::remove(home_ / "_right.avi");
  EXPECT_FALSE(page("B_Video_Rec")->isEnabled());
  video_->StartCapture(2);
  EXPECT_FALSE(std::filesystem::exists(home_ / "_right.avi")) << "the start message is ignored";
}

// TEST_P only declares the tests; this gives them their parameter, so that each runs on both
// engines.
INSTANTIATE_PROGRAM_DB_TEST(VideoPage);

}  // namespace
}  // namespace vard99::testing
