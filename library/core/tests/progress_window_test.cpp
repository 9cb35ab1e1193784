/*
 * Checks the progress window through its free functions and the library's form hooks: without a
 * window, created and released, and during an operation. The tests share the one global window, so
 * each must leave none behind.
 */
#include "core/progress_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "core/library_seams.h"
#include "platform/tests/qt_test_app.h"

namespace vardbox {
namespace {

class ProgressWindow : public ::testing::Test {
 protected:
  // CreateProgressForm makes nothing without a widget application, so one must exist before each
  // test.
  void SetUp() override { platform::testing::qtApp(); }
  // Also runs after a failed assertion, so the next test still starts without a window.
  void TearDown() override { ReleaseProgressForm(); }
};

TEST_F(ProgressWindow, WithoutTheWindowTheOperationsDoNothing) {
  ASSERT_EQ(ProgressForm(), nullptr);
  ShowProgress();
  ResetProgress(10);
  SetProgressPosition(3);
  SetProgressLabel("x");
  HideProgress();
  EXPECT_EQ(ProgressForm(), nullptr);
}

TEST_F(ProgressWindow, TheLibraryFormsHookCreatesOneWindowAndReleasesIt) {
  Seams().CreateLibraryForms();
  TfmProgress* form = ProgressForm();
  ASSERT_NE(form, nullptr);
  // The second call must find the existing window and keep it.
  Seams().CreateLibraryForms();
  EXPECT_EQ(ProgressForm(), form) << "one window";
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Progression"));
  EXPECT_EQ(form->labNbImg->text(), QString::fromUtf8("Numéro d'image :"));
  EXPECT_TRUE(form->NbImg->font().bold());
  // Creating the window does not show it; only ShowProgress does.
  EXPECT_FALSE(form->isVisible());
  Seams().ReleaseLibraryForms();
  // Null straight away, even though the dialog itself is freed later.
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

}  // namespace
}  // namespace vardbox
