// The input box, the confirmation and the wait window, offscreen, answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "shell/configuration.h"
#include "shell/dbg_trace.h"
#include "shell/small_dialog_texts.h"
#include "shell/tf_confirm.h"
#include "shell/tfm_display.h"
#include "shell/tfm_input_box.h"

namespace vard99 {
namespace {

using platform::Answer;

// QTest types only ASCII keys.
void TypeAccented(QWidget* field) {
  // The letter travels as the event's text, which is what a line edit inserts; sendEvent has it
  // handled before returning.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"));
  QApplication::sendEvent(field, &press);
}

class SmallDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object has to exist before any widget is built.
    platform::testing::qtApp();
    platform::setResponderForTests(&responder_);
  }
  // The responder is a member of the fixture and is registered globally by address, so it is
  // withdrawn before the fixture is destroyed.
  void TearDown() override { platform::setResponderForTests(nullptr); }

  Configuration config_;
  platform::ScriptedResponder responder_;
};

TEST_F(SmallDialogsTest, InputBoxWithTheAdministratorKeepsTheNameAndFocusesTheSecondField) {
  TfmInputBox box(config_);
  // The answer tries to change the name as well. "SOMEONE" must be ignored because the
  // administrator's name is locked, while "secret1" reaches the second field.
  responder_.answer(Answer::Ok, "SOMEONE", "secret1");
  QString result;
  EXPECT_EQ(box.ShowModal("Utilisateur", "Mot de passe", result, true, "", "ADMIN"), 1);
  EXPECT_EQ(result, "ADMIN");
  EXPECT_FALSE(box.edName()->isEnabled());
  EXPECT_EQ(box.ed2emeChamp()->text(), "secret1");
  ASSERT_EQ(responder_.asked().size(), 1u);
  EXPECT_EQ(responder_.asked()[0].caption, "Utilisateur");
  // The scripted answer stands in for the modal window, so the box is shown here to see which
  // field takes the focus.
  box.show();
  EXPECT_EQ(box.focusWidget(), box.ed2emeChamp());
  box.hide();

  // Another name is editable and takes the focus.
  responder_.answer(Answer::Ok, "DUPONT");
  // The same box is used again on purpose: the name locked by the first call must be editable now,
  // and an empty second label hides the second field.
  EXPECT_EQ(box.ShowModal("Utilisateur", "", result, false, "", "MARTIN"), 1);
  EXPECT_EQ(result, "DUPONT");
  EXPECT_TRUE(box.edName()->isEnabled());
  EXPECT_TRUE(box.ed2emeChamp()->isHidden());
  box.show();
  EXPECT_EQ(box.focusWidget(), box.edName());
  box.hide();
}

TEST_F(SmallDialogsTest, CancelledInputBoxReturnsAnEmptyText) {
  TfmInputBox box(config_);
  responder_.answer(Answer::Cancel, "typed anyway");
  QString result = "before";
  // 2 stands for cancel, as 1 does for OK. The result is emptied, keeping neither its former value
  // nor the text typed before cancelling.
  EXPECT_EQ(box.ShowModal("Nouveau", "", result, false, "", "MARTIN"), 2);
  EXPECT_EQ(result, "");
}

// A name ("Jérôme") keeps its accented letters; other signs are dropped.
TEST_F(SmallDialogsTest, SecondFieldDropsEveryKeyButLettersDigitsBlankDashAndDot) {
  TfmInputBox box(config_);
  box.show();
  box.ed2emeChamp()->setFocus();
  QTest::keyClicks(box.ed2emeChamp(), "a");
  TypeAccented(box.ed2emeChamp());
  // Of these keys the comma and the semicolon are dropped, which leaves "-.b 1Z" after the "aé"
  // already there.
  QTest::keyClicks(box.ed2emeChamp(), "-.,b 1;Z");
  EXPECT_EQ(box.ed2emeChamp()->text(), "aé-.b 1Z");
  // Backspace is a key outside the permitted characters too, and must still get through to delete
  // the Z.
  QTest::keyClick(box.ed2emeChamp(), Qt::Key_Backspace);
  EXPECT_EQ(box.ed2emeChamp()->text(), "aé-.b 1");
  box.hide();
}

TEST_F(SmallDialogsTest, ConfirmationShowsYellowOnlyForTheQuestionsThatNeedIt) {
  TF_Confirm confirm(config_);
  struct Case {
    const char* name;
    QString message;
    bool chooserShown;
    bool yellow;
  };
  // The deletion question appears twice with the same text: it is highlighted only while the
  // chooser is visible. The weight warning is highlighted either way, and the last case shows that
  // a visible chooser alone is not enough.
  const Case cases[] = {
      {"deletion from the main window", PatientDeletionQuestion(), false, false},
      {"deletion from the chooser", PatientDeletionQuestion(), true, true},
      {"missing weight", MissingWeightWarning(), false, true},
      {"missing weight, chooser shown", MissingWeightWarning(), true, true},
      {"any other question, chooser shown", "Voulez-vous quitter ?", true, false},
  };
  for (const Case& c : cases) {
    // A plain widget is enough, as it is recognised by its object name. It is created anew for
    // each case, so one that was shown is gone before the next.
    QWidget chooser;  // a stand-in for the measurement chooser
    chooser.setObjectName("TfmLoad");
    if (c.chooserShown) chooser.show();
    responder_.answer(Answer::Ok);
    EXPECT_EQ(confirm.ShowModal(c.message), 1) << c.name;
    EXPECT_EQ(confirm.MessageHighlighted(), c.yellow) << c.name;
    EXPECT_EQ(responder_.asked().back().text, c.message.toStdString()) << c.name;
  }
  responder_.answer(Answer::Cancel);
  EXPECT_EQ(confirm.ShowModal("Voulez-vous quitter ?"), 2);
}

TEST_F(SmallDialogsTest, ClosedConfirmationCountsAsCancel) {
  platform::setResponderForTests(nullptr);  // the real window this time
  TF_Confirm confirm(config_);
  // Set before ShowModal(), which blocks until the window closes; the timer then fires from the
  // window's own event loop. Without it the test would wait for ever.
  QTimer::singleShot(50, &confirm, [&confirm] { confirm.close(); });
  EXPECT_EQ(confirm.ShowModal("Voulez-vous quitter ?"), 2);
  QTimer::singleShot(50, &confirm, [&confirm] {
    QTest::keyClick(&confirm, Qt::Key_Escape);
  });
  EXPECT_EQ(confirm.ShowModal("Voulez-vous quitter ?"), 2);
}

TEST_F(SmallDialogsTest, WaitWindowWithoutProgressHasATallerLabel) {
  // Created with new because the window deletes itself when closed; on the stack it would be
  // destroyed twice.
  auto* plain = new TfmDisplay(config_);
  plain->Show("Veuillez patienter...", false);
  EXPECT_EQ(plain->labMsg()->height(), 42);
  EXPECT_TRUE(plain->ProgressBar()->isHidden());
  EXPECT_EQ(plain->labMsg()->text(), "Veuillez patienter...");

  // QPointer turns null when its object is destroyed, which is how the end of the test sees that
  // the window was freed.
  QPointer<TfmDisplay> withBar = new TfmDisplay(config_);
  withBar->Show("Export en cours", true);
  EXPECT_FALSE(withBar->ProgressBar()->isHidden());
  EXPECT_NE(withBar->labMsg()->height(), 42);
  // Closing frees the window.
  plain->close();
  withBar->close();
  // Deferred deletions wait for an event loop, which this test does not run, so they are carried
  // out by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(withBar.isNull());
}

// Kept outside the test because Qt takes a plain function as message handler, which cannot capture
// a local list.
QStringList traced;
void KeepTrace(QtMsgType, const QMessageLogContext& context, const QString& text) {
  // The handler receives the messages of the whole process, so other categories are left out.
  if (QString(context.category) == "vard.trace") traced << text;
}

TEST(DbgTraceTest, GoesToItsLoggingCategory) {
  // Debug messages of a category may be switched off by default, and then none would reach the
  // handler.
  QLoggingCategory::setFilterRules("vard.trace.debug=true");
  traced.clear();
  const QtMessageHandler before = qInstallMessageHandler(KeepTrace);
  DbgTrace("Export automatique : début");
  // The former handler is put back before the check, so that later messages go where they did.
  qInstallMessageHandler(before);
  EXPECT_EQ(traced, QStringList{"Export automatique : début"});
}

}  // namespace
}  // namespace vard99
