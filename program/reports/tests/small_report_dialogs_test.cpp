// The note dialog and the report section choice, offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "reports/tfm_input_phrase.h"
#include "reports/tfm_select_print.h"
#include "shell/control_tag.h"
#include "shell/tests/program_home.h"

namespace vard99 {
namespace {

// Points the configuration at the folder of home_, so a settings file written through home_ is the
// one a dialog built on config_ reads. The responder in home_ stands in for the user: a queued
// answer supplies the button and the new texts, and without one the dialog closes with its texts
// as they were.
class SmallReportDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { config_.ProgramFolder = home_.folder(); }
  // Looks a widget up by type and object name, so renaming one in the form fails here with the
  // missing name in the message.
  template <class W>
  static W* child(QWidget& form, const char* name) {
    W* w = form.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  testing::ProgramHome home_;
  Configuration config_;
};

TEST_F(SmallReportDialogsTest, EditNoteWithOnePane) {
  TfmInputPhrase phrase(config_);
  // Queued before EditNote, because the call asks for its answer while it runs.
  home_.responder.answer(platform::Answer::Ok, "Semelles à revoir");
  phrase.EditNote("Saisissez votre texte", 1, "Appui externe");
  EXPECT_EQ(phrase.height(), 360);
  EXPECT_EQ(phrase.windowTitle(), "Saisissez votre texte");
  ASSERT_EQ(home_.responder.asked().size(), 1u);
  // The text offered to the user is the third argument; the memo afterwards holds the answer
  // instead.
  EXPECT_EQ(home_.responder.asked()[0].defaultValue, "Appui externe");
  EXPECT_EQ(phrase.memo1Text(), "Semelles à revoir");
  // isVisibleTo asks whether the widget would show if the form did. isVisible would be false for
  // all of them once the dialog is closed.
  EXPECT_FALSE(child<QPlainTextEdit>(phrase, "Memo2")->isVisibleTo(&phrase));
  EXPECT_FALSE(child<QLabel>(phrase, "Label1")->isVisibleTo(&phrase));
  // Cancel is back for the next use.
  EXPECT_TRUE(child<QPushButton>(phrase, "b_cancel")->isVisibleTo(&phrase));
  // The height left after 55 and 60 is shared by the number of panes: 305 - 60 = 245 for one.
  EXPECT_EQ(child<QPlainTextEdit>(phrase, "Memo1")->height(), (360 - 55 - 60) / 1);
}

TEST_F(SmallReportDialogsTest, EditNoteWithTwoPanes) {
  TfmInputPhrase phrase(config_);
  phrase.EditNote("Saisissez votre texte", 2, "Appui externe");  // closed: texts as they stand
  EXPECT_EQ(phrase.height(), 590);
  // With two panes the given text goes into the second memo, and the first starts empty.
  EXPECT_EQ(phrase.memo1Text(), "");
  EXPECT_EQ(phrase.memo2Text(), "Appui externe");
  EXPECT_EQ(child<QLabel>(phrase, "Label1")->text(), "Note");
  EXPECT_EQ(child<QLabel>(phrase, "Label2")->text(), "Compte rendu");
  // Integer division: 475 / 2 gives 237, which puts Label2 at 267 and Memo2 at 287.
  const int memo1Height = (590 - 55 - 60) / 2;
  EXPECT_EQ(child<QPlainTextEdit>(phrase, "Memo1")->height(), memo1Height);
  EXPECT_EQ(child<QLabel>(phrase, "Label2")->y(), memo1Height + 30);
  EXPECT_EQ(child<QPlainTextEdit>(phrase, "Memo2")->y(), memo1Height + 50);
  // A later use starts from empty panes.
  home_.responder.answer(platform::Answer::Ok, "Texte libre", "Note corrigée");
  phrase.EditNote("Saisissez votre texte", 2, "");
  // The same dialog object is used twice, so this shows that "Appui externe" from the first call
  // is not offered again.
  EXPECT_EQ(home_.responder.asked().back().defaultValue, "");
  EXPECT_EQ(phrase.memo1Text(), "Texte libre");
  EXPECT_EQ(phrase.memo2Text(), "Note corrigée");
}

TEST_F(SmallReportDialogsTest, ShowTextOffersTheTextInOneLargePane) {
  TfmInputPhrase phrase(config_);
  phrase.ShowText("Referto", "Compte rendu généré");
  EXPECT_EQ(phrase.height(), 590);
  EXPECT_EQ(phrase.windowTitle(), "Referto");
  EXPECT_EQ(phrase.memo1Text(), "Compte rendu généré");
  // One pane in the tall form: 590 - 55 - 30 = 505, with 30 taken off where the note layouts take
  // 60.
  EXPECT_EQ(child<QPlainTextEdit>(phrase, "Memo1")->height(), 590 - 55 - 30);
  EXPECT_FALSE(child<QPushButton>(phrase, "b_cancel")->isVisibleTo(&phrase));
}

TEST_F(SmallReportDialogsTest, SectionChoiceShowsTheRememberedSections) {
  // Keys are section numbers and 1 means ticked. Section 5 is stored as 0 and must look like a
  // section that is absent. The file has to exist before the dialog is built, as nothing later
  // asks for a reload.
  home_.write(config_.SettingsFileName, "[Print]\n3=1\n12=1\n5=0\n");
  TfmSelectPrint choice(config_);
  EXPECT_EQ(choice.windowTitle(), "Impressions");
  for (int n = 1; n <= kPrintSectionCount; ++n) {
    auto* box = child<QCheckBox>(choice, QString("cb%1").arg(n).toLatin1().constData());
    EXPECT_EQ(box->isChecked(), n == 3 || n == 12) << n;
    // The tag carries the section number, so it must agree with the number in the object name.
    EXPECT_EQ(TagOf(box), n);
  }
  EXPECT_EQ(child<QCheckBox>(choice, "cb12")->text(), "Calculs FFT");
}

TEST_F(SmallReportDialogsTest, SectionChoiceWithoutSettingsFileIsEmpty) {
  TfmSelectPrint choice(config_);
  for (int n = 1; n <= kPrintSectionCount; ++n)
    EXPECT_FALSE(
        child<QCheckBox>(choice, QString("cb%1").arg(n).toLatin1().constData())->isChecked());
}

}  // namespace
}  // namespace vard99
