/*
 * Drives the progress window through the free functions that create, show, fill and release it,
 * and checks the recording globals its buttons and timer write. The base fixture readies the Qt
 * application before a test and releases the window after it, so a test begins without one. The
 * derived fixture also puts the recording state back and builds a window for a chosen mode. Timer
 * cases call the tick handler directly, so the checks do not wait for real time.
 */
#include "forms/progress_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "settings/acquisition_progress.h"
#include "exports/library_start.h"
#include "settings/library_state.h"
#include "plates/posture/posture_plate.h"
#include "platform/tests/qt_test_app.h"

namespace vardbox {
namespace {

class ProgressWindow : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::qtApp(); }
  void TearDown() override { ReleaseProgressForm(); }
};

// Passes when the calls return without a window and none of them creates one as a side effect.
TEST_F(ProgressWindow, WithoutTheWindowTheOperationsDoNothing) {
  ASSERT_EQ(ProgressForm(), nullptr);
  ShowProgress();
  ResetProgress(10);
  SetProgressPosition(3);
  SetProgressLabel("x");
  HideProgress();
  EXPECT_EQ(ProgressForm(), nullptr);
}

TEST_F(ProgressWindow, TheLibraryCreatesOneWindowAndReleasesIt) {
  CreateProgressForm();
  TfmProgress* form = ProgressForm();
  ASSERT_NE(form, nullptr);
  // A second creation must keep the first window, or the pointer held by the test would no longer
  // be the current one.
  CreateProgressForm();
  EXPECT_EQ(ProgressForm(), form) << "one window";
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Progression"));
  EXPECT_EQ(form->labNbImg->text(), QString::fromUtf8("Numéro d'image :"));
  EXPECT_TRUE(form->NbImg->font().bold());
  EXPECT_FALSE(form->isVisible());
  // The library's own release must drop this window too; TearDown then releases again with none
  // left.
  ReleaseLibraryForms();
  EXPECT_EQ(ProgressForm(), nullptr);
}

TEST_F(ProgressWindow, ShowsWithoutBlockingAndTellsTheProgress) {
  CreateProgressForm();
  TfmProgress* form = ProgressForm();
  ASSERT_NE(form, nullptr);
  ShowProgress();  // returns at once: the window is not modal
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->isModal());
  ResetProgress(40);
  EXPECT_EQ(form->Progress->maximum(), 40);
  EXPECT_EQ(form->Progress->value(), 0);
  SetProgressPosition(12);
  SetProgressLabel("Pied gauche");
  EXPECT_EQ(form->Progress->value(), 12);
  EXPECT_EQ(form->NbImg->text(), QString("Pied gauche"));
  HideProgress();
  EXPECT_FALSE(form->isVisible());
}

// The recording state the window changes, put back afterwards.
class ProgressRecording : public ProgressWindow {
 protected:
  // Saves the two globals before a test changes them; Form() writes the mode and the timer cases
  // write the plate kind.
  void SetUp() override {
    ProgressWindow::SetUp();
    postureMode_ = PostureMode;
    kind_ = PosturePlate.TypePlate;
  }
  // The base releases the window before the globals change back. Idle and Cancelled are not saved:
  // they return to fixed resting values.
  void TearDown() override {
    ProgressWindow::TearDown();
    PostureMode = postureMode_;
    PosturePlate.TypePlate = kind_;
    Idle = true;
    AcqProgress.Cancelled = false;
  }
  // Releases the present window first, because CreateProgressForm keeps an existing one and the
  // mode is set ahead of creation. Use the pointer of the latest call only.
  TfmProgress* Form(bool postureMode) {
    ReleaseProgressForm();
    PostureMode = postureMode;
    CreateProgressForm();
    return ProgressForm();
  }
  bool postureMode_ = false;
  int32_t kind_ = kPostureKindUsb;
};

TEST_F(ProgressRecording, TerminerEndsAndKeepsAnnulerEndsAndDrops) {
  TfmProgress* form = Form(true);
  struct Case {
    const char* name;
    std::function<void()> press;
    bool cancelled;
  };
  const Case cases[] = {
      {"Terminer", [form] { form->btnStop->click(); }, false},
      {"Annuler", [form] { form->btnCancel->click(); }, true},
      {"Escape", [form] { form->reject(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowProgress();
    Idle = false;
    // Starts at the opposite of the expected value, so the check passes only if the press really
    // writes the flag.
    AcqProgress.Cancelled = !c.cancelled;
    c.press();
    EXPECT_TRUE(Idle);
    EXPECT_EQ(AcqProgress.Cancelled, c.cancelled);
    EXPECT_TRUE(form->isVisible()) << "the recording hides the window";
  }
}

TEST_F(ProgressRecording, TerminerShowsInPostureModeOnly) {
  EXPECT_FALSE(Form(true)->btnStop->isHidden());
  TfmProgress* form = Form(false);
  EXPECT_TRUE(form->btnStop->isHidden());
  EXPECT_FALSE(form->btnCancel->isHidden());
  // A known width makes the check concrete: at 300 pixels the button's centre must lie within 2
  // pixels of 150.
  form->resize(300, form->height());
  ShowProgress();
  const int middle = form->btnCancel->geometry().center().x();
  EXPECT_NEAR(middle, form->width() / 2, 2) << "Annuler alone is centred";
}

TEST_F(ProgressRecording, TheTimerEndsTheRecordingOnceTheCountsAreReached) {
  struct Case {
    const char* name;
    bool postureMode;
    int32_t kind, frequency, images, samples;
    bool ends;
    const char* label;  // nullptr: left as it was
    int bar;
  };
  // With a target of 100, kind 1 at 5 Hz needs 200 samples, while kind 1 at 10 Hz and kind 2 at 5
  // Hz end at 100. In posture mode the label counts samples; in coupled mode it counts images and
  // changes on tens, so 40 shows and 41 does not. A coupled recording ends only when images and
  // samples are both complete.
  const Case cases[] = {
      {"posture: samples below the target", true, 2, 10, 0, 99, false, "99 / 100", 99},
      {"posture: the target reached", true, 2, 10, 0, 100, true, "100 / 100", 100},
      {"posture, kind 1 at 5 Hz: the target is not enough", true, 1, 5, 0, 100, false, "100 / 100",
       100},
      {"posture, kind 1 at 5 Hz: twice the target", true, 1, 5, 0, 200, true, "200 / 100", 100},
      {"posture, kind 1 at 10 Hz: the target", true, 1, 10, 0, 100, true, "100 / 100", 100},
      {"posture, kind 2 at 5 Hz: the target", true, 2, 5, 0, 100, true, "100 / 100", 100},
      {"coupled: a tenth image shows", false, 2, 10, 40, 40, false, "40 / 100", 40},
      {"coupled: other images leave the label", false, 2, 10, 41, 41, false, nullptr, 0},
      {"coupled: images done, samples missing", false, 2, 10, 100, 99, false, "100 / 100", 100},
      {"coupled: both counts reached", false, 2, 10, 100, 100, true, "100 / 100", 100},
      {"coupled, kind 1 at 5 Hz: twice the samples", false, 1, 5, 100, 150, false, "100 / 100",
       100},
      {"coupled, kind 1 at 5 Hz: both counts reached", false, 1, 5, 100, 200, true, "100 / 100",
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window is rebuilt for each row, as the mode differs between rows.
    TfmProgress* form = Form(c.postureMode);
    PosturePlate.TypePlate = c.kind;
    // Puts the bar at 0 of 100, so a row expecting 0 proves the tick left the bar alone.
    ResetProgress(100);
    SetProgressLabel("unchanged");
    StartProgressTimer(100, c.frequency, 500);
    ASSERT_TRUE(form->TimerCouplag->isActive());
    EXPECT_EQ(form->TimerCouplag->interval(), 500);
    // Marks a recording as running; only the tick can set Idle back before the check.
    Idle = false;
    AcqProgress.ImagesDone = c.images;
    AcqProgress.SamplesDone = c.samples;
    form->TimerCouplagTimer();
    EXPECT_EQ(Idle, c.ends);
    EXPECT_EQ(form->TimerCouplag->isActive(), !c.ends);
    EXPECT_EQ(form->NbImg->text().toStdString(), c.label ? c.label : "unchanged");
    EXPECT_EQ(form->Progress->value(), c.bar);
    // Also runs after rows whose tick already stopped the timer, so stopping twice must be
    // harmless.
    StopProgressTimer();
    EXPECT_FALSE(form->TimerCouplag->isActive());
  }
}

TEST_F(ProgressRecording, ACoupledRecordingShowsItAtTheTopOfTheScreen) {
  Form(false);
  ShowProgress();
  MoveProgressToTop();
  // The frame's top is measured, so the title bar counts as part of the window.
  EXPECT_EQ(ProgressForm()->frameGeometry().top(), 0);
}

}  // namespace
}  // namespace vardbox
