/*
 * Checks the library's message box in both of its situations. While the form exists, ShowModal
 * runs the real dialog and a ModalAnswers filter presses its buttons; while it does not,
 * ShowMsgBox puts its question to the prompt responder of the test home. The form is one shared
 * object reached through MsgBoxForm(), so a test that needs it creates it and TearDown releases
 * it, which lets the last test start without one.
 */
#include "forms/message_box_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "exports/library_start.h"
#include "settings/tests/library_home.h"
#include "forms/tests/modal_answers.h"
#include "platform/tests/qt_test_app.h"

namespace vardbox {
namespace {

class MessageBox : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::qtApp(); }
  void TearDown() override { ReleaseMsgBoxForm(); }

  testing::LibraryHome home_;
};

TEST_F(MessageBox, TheLibraryCreatesOneBoxAndReleasesIt) {
  CreateMsgBoxForm();
  TfmMsgBox* box = MsgBoxForm();
  ASSERT_NE(box, nullptr);
  CreateMsgBoxForm();
  EXPECT_EQ(MsgBoxForm(), box) << "one box";
  EXPECT_EQ(box->B_OK->text(), QString("&Ok"));
  EXPECT_EQ(box->B_Cancel->text(), QString("&Annuler"));
  EXPECT_TRUE(box->B_OK->isDefault());
  EXPECT_TRUE(box->Label1->wordWrap());
  EXPECT_EQ(box->Image1->size(), QSize(32, 32));
  EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(box->isVisible());
  ReleaseLibraryForms();
  EXPECT_EQ(MsgBoxForm(), nullptr);
}

TEST_F(MessageBox, ShowsItsTextAndReturnsTheButtonPressed) {
  CreateMsgBoxForm();
  struct Case {
    const char* name;
    bool withCancel;
    const char* button;
    int32_t result;
  };
  const Case cases[] = {
      {"a prompt answered by OK", false, "B_OK", kMsgBoxOk},
      {"a question answered by OK", true, "B_OK", kMsgBoxOk},
      {"a question answered by Annuler", true, "B_Cancel", kMsgBoxCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case so that seen() starts empty, and scripted before ShowModal because
    // that call blocks until the click queued by the filter closes the box.
    testing::ModalAnswers answers;
    answers.click(c.button);
    EXPECT_EQ(MsgBoxForm()->ShowModal("Attention...", "Attente pied gauche", c.withCancel),
              c.result);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].caption, "Attention...");
    EXPECT_EQ(answers.seen()[0].text, "Attente pied gauche");
    // The box is closed by now, so isVisible() would be false for either kind; isHidden() still
    // tells whether the button itself was taken away.
    EXPECT_EQ(MsgBoxForm()->B_Cancel->isHidden(), !c.withCancel);
    EXPECT_FALSE(MsgBoxForm()->isVisible());
  }
}

TEST_F(MessageBox, EscapeAnswersAnnulerOnlyWhenTheBoxHasThatButton) {
  CreateMsgBoxForm();
  TfmMsgBox* box = MsgBoxForm();
  box->B_Cancel->setVisible(false);
  box->reject();
  EXPECT_EQ(box->result(), 0) << "a prompt is closed by OK only";
  // The box is not on screen, so this changes only the button's own hidden flag; its isVisible()
  // stays false.
  box->B_Cancel->setVisible(true);
  box->reject();
  EXPECT_EQ(box->result(), kMsgBoxCancel);
}

TEST_F(MessageBox, WithoutTheBoxThePromptServiceAsks) {
  ASSERT_EQ(MsgBoxForm(), nullptr);
  // Two answers serve three calls: the plain message takes none from the queue, so Cancel goes to
  // the first question and Ok to the second.
  home_.responder.answer(platform::Answer::Cancel).answer(platform::Answer::Ok);
  EXPECT_EQ(ShowMsgBox("Attention...", "Attente pied droit", false), kMsgBoxOk);
  EXPECT_EQ(ShowMsgBox("Attention...", "L'acquisition est-elle correcte ?", true), kMsgBoxCancel);
  EXPECT_EQ(ShowMsgBox("Attention...", "L'acquisition est-elle correcte ?", true), kMsgBoxOk);
  const auto& asked = home_.responder.asked();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].kind, platform::PromptKind::Message);
  EXPECT_EQ(asked[0].caption, "Attention...");
  EXPECT_EQ(asked[0].text, "Attente pied droit");
  EXPECT_EQ(asked[1].kind, platform::PromptKind::OkCancel);
}

}  // namespace
}  // namespace vardbox
