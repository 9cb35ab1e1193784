/*
 * Puts a scripted responder in the place of the user and checks the prompt functions from both
 * sides: what the caller gets back, and what request the responder recorded. A test queues its
 * answers and installs the responder before the first question, since questions take the answers
 * in queue order. The last test installs none and shows what the same calls give when nobody can
 * answer.
 */
#include "platform/prompt.h"

#include <gtest/gtest.h>

#include "platform/tests/qt_test_app.h"

namespace platform {
namespace {

class PromptTest : public ::testing::Test {
 protected:
  // The responders are locals of the test bodies, passed by address, so the pointer has to go
  // before the next test asks anything. TearDown also runs after a failed ASSERT.
  void TearDown() override { setResponderForTests(nullptr); }
};

TEST_F(PromptTest, ScriptedResponderAnswersInOrderAndRecordsEveryText) {
  ScriptedResponder responder;
  // Three answers serve four calls because showMessage takes none. If it did, it would use up the
  // Cancel, and askOkCancel would get the Ok meant for the input box.
  responder.answer(Answer::Yes).answer(Answer::Cancel).answer(Answer::Ok, "172");
  setResponderForTests(&responder);

  EXPECT_TRUE(askYesNo("Supprimer ?", "Patient"));
  showMessage("Fichier absent", "Erreur", PromptIcon::Error);
  EXPECT_FALSE(askOkCancel("Continuer ?", "Acquisition"));
  std::string height = "unchanged";
  EXPECT_TRUE(inputBox("", "La TAILLE du patient", "0", height));
  EXPECT_EQ(height, "172");

  ASSERT_EQ(responder.asked().size(), 4u);
  const PromptRequest& question = responder.asked()[0];
  EXPECT_EQ(question.kind, PromptKind::YesNo);
  EXPECT_EQ(question.caption, "Patient");
  EXPECT_EQ(question.text, "Supprimer ?");
  const PromptRequest& message = responder.asked()[1];
  EXPECT_EQ(message.kind, PromptKind::Message);
  EXPECT_EQ(message.icon, PromptIcon::Error);
  EXPECT_EQ(message.text, "Fichier absent");
  EXPECT_EQ(responder.asked()[2].kind, PromptKind::OkCancel);
  EXPECT_EQ(responder.asked()[3].kind, PromptKind::Input);
  EXPECT_EQ(responder.asked()[3].defaultValue, "0");
  EXPECT_TRUE(responder.allAnswersUsed());
  EXPECT_EQ(responder.unanswered(), 0);
}

TEST_F(PromptTest, QuestionWithoutAQueuedAnswerGetsTheSafeDefaultAndIsCounted) {
  ScriptedResponder responder;
  setResponderForTests(&responder);

  EXPECT_FALSE(askYesNo("Effacer ?"));
  EXPECT_FALSE(askOkCancel("Continuer ?"));
  std::string value = "typed before";
  EXPECT_FALSE(inputBox("Longueur", "Donner la longueur", "0", value));
  // A refused input box still writes its output, so the caller's earlier text is lost; askFileName
  // leaves its path alone on a cancel.
  EXPECT_EQ(value, "0");
  EXPECT_EQ(responder.unanswered(), 3);
}

TEST_F(PromptTest, AFileChoiceIsAnsweredByThePathOrItsCancel) {
  ScriptedResponder responder;
  responder.answer(Answer::Ok, "/tmp/logo.jpg").answer(Answer::Cancel);
  setResponderForTests(&responder);

  FileQuestion open{false, "Ouvrir une image", "/home", "", "Bitmaps (*.bmp)", "", true};
  std::string path = "before";
  EXPECT_TRUE(askFileName(open, path));
  EXPECT_EQ(path, "/tmp/logo.jpg");
  FileQuestion save{true, "Enregistrer sous", "/data", "liste.csv", "", "csv", true};
  EXPECT_FALSE(askFileName(save, path));
  EXPECT_EQ(path, "/tmp/logo.jpg");       // a cancel leaves it
  EXPECT_FALSE(askFileName(open, path));  // nothing queued: cancelled
  // Only the third call counts: the queued Cancel was a real answer.
  EXPECT_EQ(responder.unanswered(), 1);

  const PromptRequest& asked = responder.asked()[1];
  EXPECT_EQ(responder.asked()[0].kind, PromptKind::OpenFile);
  EXPECT_EQ(responder.asked()[0].filter, "Bitmaps (*.bmp)");
  EXPECT_EQ(asked.kind, PromptKind::SaveFile);
  EXPECT_EQ(asked.caption, "Enregistrer sous");
  EXPECT_EQ(asked.folder, "/data");
  EXPECT_EQ(asked.defaultValue, "liste.csv");
  EXPECT_EQ(asked.defaultSuffix, "csv");
}

TEST_F(PromptTest, CancelledInputBoxGivesTheDefaultWhateverWasTyped) {
  ScriptedResponder responder;
  responder.answer(Answer::Cancel, "typed");
  setResponderForTests(&responder);

  std::string value;
  EXPECT_FALSE(inputBox("Utilisateurs", "Nom", "ADMIN", value));
  EXPECT_EQ(value, "ADMIN");
}

TEST_F(PromptTest, WithoutAUserQuestionsAnswerTheSafeDefaultInsteadOfBlocking) {
  // No responder is installed here, so the calls meet a real, offscreen QApplication.
  testing::qtApp();  // offscreen: nobody can click
  EXPECT_FALSE(askYesNo("Quitter ?", "Vard"));
  EXPECT_FALSE(askOkCancel("Continuer ?"));
  showMessage("Nothing to click");
  std::string value;
  EXPECT_FALSE(inputBox("Taille", "Taille ?", "170", value));
  EXPECT_EQ(value, "170");
}

}  // namespace
}  // namespace platform
