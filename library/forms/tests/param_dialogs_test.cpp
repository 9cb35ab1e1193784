// The two acquisition parameter dialogs, run offscreen and steered like a user: what
// they show from the settings, how they read their boxes, what OK refuses, and what
// they keep.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plates/connected_plate.h"
#include "settings/dictionary.h"
#include "exports/library_start.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "forms/param_dialog_shared.h"
#include "forms/param_dyn_form.h"
#include "forms/param_pos_form.h"
#include "plates/plate_unit_state.h"
#include "settings/tests/library_home.h"
#include "platform/tests/qt_test_app.h"
#include "vardbox.h"

namespace vardbox {
namespace {

// The settings the dialogs read and write, at their defaults for each test.
class ParamDialogs : public ::testing::Test {
 protected:
  // The settings are globals, so each test starts by writing them all. The expected figures follow
  // from these: 1 s at 60 images a second gives 60 images, and 51.2 s, read as 51, at 100 scans a
  // second with 50 scans an image gives 102.
  ParamDialogs() {
    platform::testing::qtApp();
    DynDuration = 1.0;
    DynNbImgMax = 200;
    DynFreq = 60;
    DynFreqSlow = 30;
    DynFreqNorm = 60;
    DynFreqFast = 80;
    DynFreqRun = 100;
    DynVideo = false;
    PostDuration = 51.2;
    PostNbImgMax = 512;
    PostFreq = 100;
    PostScanFact = 50;
    PostVideo = false;
    FreqMin = 40;
    ConnectedPlate.Model = TPlateModel::Lovra;
  }
  // The dialogs go first, while the test home still exists, since members are destroyed after this
  // body. The globals set back here are those that a test may have changed and the constructor
  // does not all restore.
  ~ParamDialogs() override {
    ReleaseParamDynForm();
    ReleaseParamPosForm();
    ConnectedPlate.Model = TPlateModel::None;
    WalkwayGeneration = 1;
    HasParamDyn = false;
    HasParamPos = false;
  }

  TfmParamDyn& Dyn() {
    CreateParamDynForm();
    return *ParamDynForm();
  }
  // A second call gives the same dialog back, so a test that wants one built from changed settings
  // must release the old one first.
  TfmParamPos& Pos() {
    CreateParamPosForm();
    return *ParamPosForm();
  }

  // The messages shown so far.
  std::vector<std::string> Messages() const {
    // The responder keeps every request of the test, so a loop over cases compares with the count
    // taken before its own run.
    std::vector<std::string> texts;
    for (const auto& request : home.responder.asked()) texts.push_back(request.text);
    return texts;
  }

  testing::LibraryHome home;
};

// Runs `show` while `steer` acts on the dialog once it is up; a steer that leaves
// the dialog open is followed by Annuler.
int RunModal(QDialog& dialog, const std::function<int()>& show,
             const std::function<void()>& steer) {
  // The timers die with this call: a dialog that did not open leaves no steer behind to
  // run, on references long gone, in a later test's event loop.
  QObject scope;
  QDialog* target = &dialog;
  // Queued before show() blocks, so it runs inside the dialog's own event loop. Holding steer by
  // reference is sound because this function does not return before show() does.
  QTimer::singleShot(0, &scope, [target, &steer, &scope] {
    steer();
    // A dialog closed by the steer is no longer visible and keeps its result. One that refused OK
    // is still up and gets reject(), which is why the refusal tests expect kModalCancel.
    if (target->isVisible()) QTimer::singleShot(0, &scope, [target] { target->reject(); });
  });
  return show();
}

// Replaces the text as typing over a selection would, an empty text simply deleting it. insert()
// does not raise editingFinished, which Qt sends on Enter or loss of focus, so it is raised by
// hand for the dialog to read the box.
void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  edit->insert(text);
  edit->editingFinished();
}

TEST_F(ParamDialogs, TheDynamicDialogShowsItsSettings) {
  TfmParamDyn& form = Dyn();
  EXPECT_EQ(form.objectName(), "fmParamDyn");
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Paramètres d'acquisition"));
  EXPECT_EQ(form.labMsg->text(), QString::fromUtf8("Faites descendre le patient de la plateforme"));
  EXPECT_EQ(form.cbType->count(), 4);
  EXPECT_EQ(form.cbType->itemText(0), "30 img/s");
  EXPECT_EQ(form.cbType->itemText(3), "100 img/s");
  // The entries run 30, 60, 80, 100 from the four rate settings, so the rate of 60 is the second
  // one.
  EXPECT_EQ(form.cbType->currentIndex(), 1) << "the entry of [DYNAMIC] Freq";
  EXPECT_EQ(form.EditDuree->text(), "1");
  EXPECT_EQ(form.EditDuree->maxLength(), 3);
  EXPECT_TRUE(form.EditNbImg->isReadOnly());
  EXPECT_EQ(form.ImagesPerFoot, 60);
  EXPECT_EQ(form.EditNbImg->text(), "60");
  EXPECT_EQ(form.MaxImages, 200);
  EXPECT_EQ(form.btnOK->text(), "&Ok");
  EXPECT_EQ(form.btnCancel->text(), "&Annuler");
}

TEST_F(ParamDialogs, TheDynamicDialogSelectsNoRateThatIsNotOffered) {
  // 45 matches none of the four entries, so nothing is selected, yet the field keeps the rate and
  // the count uses it: 2 s at 45 gives 90 images. Rounding 2.5 up to 3 would give 135.
  DynFreq = 45;
  DynDuration = 2.5;  // rounded half to even
  TfmParamDyn& form = Dyn();
  EXPECT_EQ(form.cbType->currentIndex(), -1);
  EXPECT_EQ(form.Frequency, 45);
  EXPECT_EQ(form.DurationSec, 2);
  EXPECT_EQ(form.ImagesPerFoot, 90);
}

TEST_F(ParamDialogs, TheDynamicDurationBoxIsReadAsItsLeadingWholeNumber) {
  struct Case {
    const char* text;
    int32_t duration;
    uint16_t images;  // after "4" gave 240
  };
  // The duration takes the leading digits, but the count is renewed only when the whole text is a
  // number: "2.5" gives 2 s and leaves 240 images. "999" is the longest text the box takes, and
  // 999 x 60 = 59940 still fits 16 bits.
  const Case cases[] = {
      {"1,5", 1, 240},  // not a whole number: the image count stays
      {"2.5", 2, 240}, {"3", 3, 180}, {"", 0, 240}, {"999", 999, 59940},
  };
  TfmParamDyn& form = Dyn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Brings the count back to 4 x 60 = 240 before each case, so that a count left alone can be
    // told from one worked out again.
    Type(form.EditDuree, "4");
    ASSERT_EQ(form.ImagesPerFoot, 240);
    Type(form.EditDuree, c.text);
    EXPECT_EQ(form.DurationSec, c.duration);
    EXPECT_EQ(form.ImagesPerFoot, c.images);
    EXPECT_EQ(form.EditNbImg->text(), QString::number(c.images));
  }
}

TEST_F(ParamDialogs, ChoosingARateKeepsItForTheRunAndCountsAgain) {
  TfmParamDyn& form = Dyn();
  Type(form.EditDuree, "2");
  // Index 3 is the rate of 100, so 2 s now make 200 images instead of 120. The setting is written
  // by the choice itself, with no OK pressed.
  form.cbType->setCurrentIndex(3);
  EXPECT_EQ(form.Frequency, 100);
  EXPECT_EQ(DynFreq, 100);
  EXPECT_EQ(form.ImagesPerFoot, 200);
}

TEST_F(ParamDialogs, DynamicOkRefusesWhatCannotBeRecordedAndStaysOpen) {
  struct Case {
    const char* name;
    std::function<void(TfmParamDyn&)> arrange;
    std::string message;
  };
  const Case cases[] = {
      {"no image", [](TfmParamDyn& f) { Type(f.EditDuree, "0"); },
       "Le nombre d'images est limité à 200"},
      {"too many images", [](TfmParamDyn& f) { Type(f.EditDuree, "4"); },
       "Le nombre d'images est limité à 200"},
      {"a product beyond 16 bits is too many, not a small count",
       [](TfmParamDyn& f) {
         // This choice also writes DynFreq, so the dialogs of the later cases open at 100 images a
         // second; their 2 s then make 200 images, exactly the maximum, which is accepted.
         f.cbType->setCurrentIndex(3);
         // Cut to 16 bits, 65600 would become 64 and slip under the limit of 200.
         Type(f.EditDuree, "656");  // 65600 images
       },
       "Le nombre d'images est limité à 200"},
      {"no frequency",
       [](TfmParamDyn& f) {
         Type(f.EditDuree, "2");
         // Set on the field because no entry of the list is zero. The count of 200 stays, so the
         // image limit lets it through and the frequency check is the one that answers.
         f.Frequency = 0;
       },
       "La fréquence doit être supérieure à zéro !"},
      {"no duration",
       [](TfmParamDyn& f) {
         Type(f.EditDuree, "2");
         // The leading digit makes the duration 0 while the text is not a whole number, so the
         // count stays at 200 and the refusal comes from the duration check.
         Type(f.EditDuree, "0,5");  // the count of 2 s stays
       },
       "La durée doit être supérieure à zéro !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TfmParamDyn& form = Dyn();
    bool stayedOpen = false;
    const size_t before = Messages().size();
    const int result = RunModal(
        form, [&] { return form.ShowModal(); },
        [&] {
          c.arrange(form);
          form.btnOK->click();
          // Must be read inside the steer: by the time RunModal returns, the dialog has been
          // closed in any case.
          stayedOpen = form.isVisible();
        });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, kModalCancel);
    ASSERT_EQ(Messages().size(), before + 1);
    EXPECT_EQ(Messages().back(), c.message);
    EXPECT_EQ(home.responder.asked().back().caption, "Erreur");
    EXPECT_EQ(home.responder.asked().back().icon, platform::PromptIcon::Error);
    EXPECT_EQ(DynDuration, 1.0) << "nothing kept";
    // Drops the fields a case has changed, such as the zero frequency, so that the next pass
    // builds its dialog from the settings.
    ReleaseParamDynForm();
  }
}

TEST_F(ParamDialogs, DynamicOkKeepsTheDurationAndAnnulerDoesNot) {
  TfmParamDyn& form = Dyn();
  int result = RunModal(
      form, [&] { return form.ShowModal(); },
      [&] {
        // 3 s at 60 images a second make 180 images, under the limit of 200, so OK goes through
        // without a message.
        Type(form.EditDuree, "3");
        form.btnOK->click();
      });
  EXPECT_EQ(result, kModalOk);
  EXPECT_EQ(form.CloseCode, 0);
  EXPECT_EQ(DynDuration, 3.0);
  EXPECT_EQ(form.ImagesPerFoot, 180);
  EXPECT_TRUE(Messages().empty());

  // The same dialog is run again, so the kept duration of 3 s must survive another value typed and
  // then cancelled.
  result = RunModal(
      form, [&] { return form.ShowModal(); },
      [&] {
        Type(form.EditDuree, "2");
        form.btnCancel->click();
      });
  EXPECT_EQ(result, kModalCancel);
  EXPECT_EQ(form.CloseCode, -1);
  EXPECT_EQ(DynDuration, 3.0);

  result = RunModal(
      form, [&] { return form.ShowModal(); },
      [&] {
        // Sent to the dialog itself, so the outcome does not depend on which box has the focus.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&form, &escape);
      });
  EXPECT_EQ(result, kModalCancel) << "Escape is Annuler";
}

TEST_F(ParamDialogs, TheVideoBoxIsTickedFromTheSettingOnlyWhenItCanBeUsed) {
  DynVideo = true;
  TfmParamDyn& form = Dyn();
  struct Case {
    bool visible, enabled, ticked;
  };
  for (const Case c :
       {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    // The dialog was created before these changes, so the tick can only come out right if
    // ShowModal decides it at each opening.
    form.chkVideo->setVisible(c.visible);
    form.chkVideo->setEnabled(c.enabled);
    // Starts as the opposite of what is expected, so a steer that never ran fails the check.
    bool ticked = !c.ticked;
    RunModal(
        form, [&] { return form.ShowModal(); },
        [&] {
          ticked = form.chkVideo->isChecked();
          form.btnCancel->click();
        });
    EXPECT_EQ(ticked, c.ticked) << c.visible << c.enabled;
  }
  // The last case left the box hidden. DynVideo must still be true here, since unticking an
  // unusable box does not write it: the box opens ticked, one click unticks it, and that is kept
  // even though Annuler follows.
  form.chkVideo->setVisible(true);
  form.chkVideo->setEnabled(true);
  RunModal(
      form, [&] { return form.ShowModal(); },
      [&] {
        form.chkVideo->click();
        form.btnCancel->click();
      });
  EXPECT_FALSE(DynVideo) << "a click is kept in the setting";
}

TEST_F(ParamDialogs, TheMessageBlinksWhileTheDialogShows) {
  TfmParamDyn& form = Dyn();
  EXPECT_FALSE(form.Timer->isActive());
  bool active = false;
  bool hidden = false;
  int hiddenInterval = 0;
  int shownInterval = 0;
  RunModal(
      form, [&] { return form.ShowModal(); },
      [&] {
        active = form.Timer->isActive();
        // Waiting here lets the blink timer run, since the steer is itself called from the
        // dialog's event loop.
        hidden = platform::testing::waitUntil([&] { return form.labMsg->isHidden(); });
        // The interval is read in each state because the two differ: the message stays away for
        // 250 ms and is shown for 800 ms.
        hiddenInterval = form.Timer->interval();
        platform::testing::waitUntil([&] { return !form.labMsg->isHidden(); });
        shownInterval = form.Timer->interval();
        form.btnCancel->click();
      });
  EXPECT_TRUE(active);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(hiddenInterval, 250);
  EXPECT_EQ(shownInterval, 800);
  // The label was visible again when the dialog closed, and closing must not leave it hidden for
  // the next opening.
  EXPECT_FALSE(form.labMsg->isHidden());
  EXPECT_FALSE(form.Timer->isActive()) << "stopped when the dialog closes";
}

TEST_F(ParamDialogs, TheNumberBoxesTakeDigitsPointsAndCommasAndEnterMovesOn) {
  TfmParamDyn& form = Dyn();
  form.show();
  form.EditDuree->setFocus();
  form.EditDuree->clear();
  for (const char* key : {"1", "a", ",", "-", " ", "5", "x"}) {
    // The key code is 0 and only the text is filled in, so the box has to judge the character.
    // "a", "-", the space and "x" are dropped, which leaves "1,5".
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
    QApplication::sendEvent(form.EditDuree, &press);
  }
  EXPECT_EQ(form.EditDuree->text(), "1,5");
  // This event carries no text, so it shows that the character filter lets editing keys through.
  QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(form.EditDuree, &backspace);
  EXPECT_EQ(form.EditDuree->text(), "1,");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(form.EditDuree, &enter);
  EXPECT_FALSE(form.EditDuree->hasFocus());
  EXPECT_TRUE(form.isVisible()) << "Enter does not press OK";
  form.hide();
}

TEST_F(ParamDialogs, TheDynamicDialogIsTranslatedAgainByVDTranslate) {
  // The entry filed under 6 is the one that VDTranslate(7) brings up. Nothing is added for 12,
  // which gives the French text back.
  AddTranslation(6, "Durée", "Dauer");
  // Creates the dialog before the language changes, so its labels have to be replaced in place.
  Dyn();
  VDTranslate(7);
  EXPECT_EQ(Dyn().labDuree->text(), "Dauer");
  VDTranslate(12);
  EXPECT_EQ(Dyn().labDuree->text(), QString::fromUtf8("Durée"));
}

TEST_F(ParamDialogs, EachDialogIsCreatedOnceAndTheReleaseFreesBoth) {
  CreateParamPosForm();
  // Creating one dialog must not bring the other into being.
  EXPECT_EQ(ParamDynForm(), nullptr);
  TfmParamPos* pos = ParamPosForm();
  ASSERT_NE(pos, nullptr);
  CreateParamPosForm();
  EXPECT_EQ(ParamPosForm(), pos) << "one dialog";
  CreateParamDynForm();
  EXPECT_NE(ParamDynForm(), nullptr);
  ReleaseLibraryForms();
  EXPECT_EQ(ParamDynForm(), nullptr);
  EXPECT_EQ(ParamPosForm(), nullptr);
}

TEST_F(ParamDialogs, TheSequenceDialogShowsItsSettings) {
  // Set before Pos() because this dialog takes its tick when it is created; no modal run is needed
  // to see it.
  PostVideo = true;
  TfmParamPos& form = Pos();
  EXPECT_EQ(form.objectName(), "fmParamPos");
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Paramètres d'acquisition"));
  EXPECT_EQ(form.labScan->text(), "Facteur de moyennage");
  EXPECT_EQ(form.EditDuree->text(), "51") << "51.2 rounded";
  EXPECT_EQ(form.EditScan->text(), "50");
  EXPECT_EQ(form.EditFreq->text(), "100");
  EXPECT_TRUE(form.EditFreq->isReadOnly());
  // 51 s at 100 scans a second, averaged 50 to an image: 5100 / 50 = 102.
  EXPECT_EQ(form.ImageCount, 102);
  EXPECT_EQ(form.EditNbImage->text(), "102");
  EXPECT_EQ(form.MaxImages, 512);
  EXPECT_TRUE(form.lMaxImg->isHidden());
  EXPECT_TRUE(form.chkVideo->isChecked());
}

TEST_F(ParamDialogs, OnTheWalkwayTheSequenceDialogTakesARateAndMoreImages) {
  // The model and the generation must be set before Pos(), and the dialog released after each
  // pass, because the layout and the maximum are settled when it is created.
  ConnectedPlate.Model = TPlateModel::Drovan;
  for (const auto& [generation, maximum] : {std::pair{2, 4072}, std::pair{1, 2036}}) {
    WalkwayGeneration = static_cast<uint8_t>(generation);
    TfmParamPos& form = Pos();
    // The setting of 50 is not used here: with a factor of 1 each scan is an image. The resulting
    // 5100 is above both maxima and is still shown as it is, not cut down.
    EXPECT_EQ(form.EditScan->text(), "1");
    EXPECT_TRUE(form.EditScan->isHidden());
    EXPECT_TRUE(form.labScan->isHidden());
    EXPECT_FALSE(form.EditFreq->isReadOnly());
    EXPECT_EQ(form.MaxImages, maximum);
    EXPECT_EQ(form.lMaxImg->text(), "Nb max Images :" + QString::number(maximum));
    EXPECT_FALSE(form.lMaxImg->isHidden());
    EXPECT_EQ(form.ImageCount, 5100) << "51 s of 100 scans a second";
    ReleaseParamPosForm();
  }
}

TEST_F(ParamDialogs, TheSequenceBoxesAreReadAgainOnEveryChange) {
  struct Case {
    const char* duration;
    const char* scan;
    const char* frequency;
    uint16_t scanFactor, imageCount, frequencyRead, postFreq;
  };
  // The count is the leading whole seconds x rate / scan factor, rounded, and 0 when the factor is
  // 0. For example 10 x 50 / 4 = 125, and an empty scan box falls back on 50, giving 10 x 100 / 50
  // = 20. With "x" the factor is 0, so the rate of 50 is read but not kept.
  const Case cases[] = {
      {"10", "10", "100", 10, 100, 100, 100},
      {"10", "0", "100", 0, 0, 100, 100},   // no scan factor: no image
      {"10", "", "100", 50, 20, 100, 100},  // an empty box reads the setting
      {"10", "4", "50", 4, 125, 50, 50},    // both read: the rate is kept
      {"10", "x", "50", 0, 0, 50, 100},     // not a number: 0
      {"1,5", "3", "20", 3, 7, 20, 20},     // 1 s x 20 / 3, rounded
      {"10", "10", "", 10, 100, 100, 100},  // empty rate: the setting
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.duration) + "/" + c.scan + "/" + c.frequency);
    // Some cases write their rate to this setting, and both settings stand in for empty boxes, so
    // each pass puts them back before its dialog is created.
    PostFreq = 100;
    PostScanFact = 50;
    TfmParamPos& form = Pos();
    // The scan box first: a rate typed beside a read scan factor is kept at once.
    form.EditScan->setText(c.scan);
    // The rate box is read-only on this plate, but that stops only the user: setText still changes
    // it and raises the change signal.
    form.EditFreq->setText(c.frequency);
    form.EditDuree->setText(c.duration);
    EXPECT_EQ(form.ScanFactor, c.scanFactor);
    EXPECT_EQ(form.ImageCount, c.imageCount);
    EXPECT_EQ(form.EditNbImage->text(), QString::number(c.imageCount));
    EXPECT_EQ(form.Frequency, c.frequencyRead);
    EXPECT_EQ(PostFreq, c.postFreq);
    ReleaseParamPosForm();
  }
}

TEST_F(ParamDialogs, SequenceOkRefusesWhatCannotBeRecordedAndStaysOpen) {
  struct Case {
    const char* name;
    TPlateModel model;
    const char *duration, *scan, *frequency;
    std::string message;
  };
  // Each case is meant to trip one check alone. A factor of 101 still gives 10 images, 60 s give
  // 600 against 512, and 30 on the walkway gives 300 images, well within its maximum. In the last
  // one 200 x 20 / 50 = 80 images are fine, but 20 / 50 = 0.4 rounds to 0 images a second.
  const Case cases[] = {
      {"scan factor 0", TPlateModel::Lovra, "10", "0", "100", "Paramètre hors limite"},
      {"scan factor above 100", TPlateModel::Lovra, "10", "101", "100", "Paramètre hors limite"},
      {"no image", TPlateModel::Lovra, "0", "10", "100", "Le nombre d'images est limité à 512"},
      {"too many images", TPlateModel::Lovra, "60", "10", "100", "Le nombre d'images est limité à 512"},
      {"walkway rate below the minimum", TPlateModel::Drovan, "10", "1", "30",
       "La fréquence minimale est limitée à 40 !"},
      {"an image rate that rounds to 0", TPlateModel::Lovra, "200", "50", "20",
       "La fréquence doit être supérieure à zéro !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectedPlate.Model = c.model;
    // Typing a rate writes this setting even when OK is refused, so it is put back before the next
    // dialog reads it.
    PostFreq = 100;
    TfmParamPos& form = Pos();
    bool stayedOpen = false;
    const size_t before = Messages().size();
    const int result = RunModal(
        form, [&] { return form.exec(); },
        [&] {
          form.EditScan->setText(c.scan);
          form.EditFreq->setText(c.frequency);
          form.EditDuree->setText(c.duration);
          form.btnOK->click();
          stayedOpen = form.isVisible();
        });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, kModalCancel);
    ASSERT_EQ(Messages().size(), before + 1);
    EXPECT_EQ(Messages().back(), c.message);
    EXPECT_EQ(PostDuration, 51.2) << "nothing kept";
    ReleaseParamPosForm();
  }
}

TEST_F(ParamDialogs, SequenceOkKeepsTheBoxesAndGivesTheImageRate) {
  TfmParamPos& form = Pos();
  const int result = RunModal(
      form, [&] { return form.exec(); },
      [&] {
        form.EditScan->setText("20");
        form.EditDuree->setText("30");
        form.btnOK->click();
      });
  EXPECT_EQ(result, kModalOk);
  // OK turns the field from scans into images a second, 100 / 20 = 5, while PostFreq keeps the
  // scan rate. The count is 30 x 100 / 20 = 150.
  EXPECT_EQ(form.Frequency, 5) << "100 scans a second, 20 an image";
  EXPECT_EQ(form.ImageCount, 150);
  EXPECT_EQ(form.DurationSec, 30);
  EXPECT_EQ(PostDuration, 30.0);
  EXPECT_EQ(PostFreq, 100);
  EXPECT_EQ(PostScanFact, 20);

  const int cancelled = RunModal(
      form, [&] { return form.exec(); },
      [&] {
        // Typing alone does not write the scan factor to its setting, so after Annuler the 20 of
        // the first run must remain.
        form.EditScan->setText("25");
        form.btnCancel->click();
      });
  EXPECT_EQ(cancelled, kModalCancel);
  EXPECT_EQ(PostScanFact, 20);
}

TEST_F(ParamDialogs, APresetFillsTheFieldsButNotTheBoxes) {
  TfmParamDyn& dyn = Dyn();
  TfmParamPos& pos = Pos();
  // Both boxes are ticked first so that the unticking done by a preset can be seen.
  dyn.chkVideo->setChecked(true);
  pos.chkVideo->setChecked(true);
  // The arguments are the type, the duration and the rate, so the count is 4 x 50 = 200.
  VDSetParamAcq(1, 4, 50);
  EXPECT_EQ(dyn.Frequency, 50);
  EXPECT_EQ(dyn.DurationSec, 4);
  EXPECT_EQ(dyn.ImagesPerFoot, 200);
  EXPECT_FALSE(dyn.chkVideo->isChecked());
  EXPECT_EQ(dyn.EditDuree->text(), "1") << "the box is not updated";
  VDSetParamAcq(5, 2, 40);
  EXPECT_EQ(dyn.ImagesPerFoot, 80) << "type 5 presets the dynamic dialog too";

  // Type 2 goes to the sequence dialog, where the rate is already in images a second: 6 x 5 = 30.
  // The box keeps the 102 worked out at creation.
  VDSetParamAcq(2, 6, 5);
  EXPECT_EQ(pos.Frequency, 5);
  EXPECT_EQ(pos.DurationSec, 6);
  EXPECT_EQ(pos.ImageCount, 30);
  EXPECT_EQ(pos.ScanFactor, 10);
  EXPECT_FALSE(pos.chkVideo->isChecked());
  EXPECT_EQ(pos.EditNbImage->text(), "102");

  // Types 0 and 3 belong to neither dialog, so both keep the counts of the presets before.
  VDSetParamAcq(0, 9, 9);
  VDSetParamAcq(3, 9, 9);
  EXPECT_EQ(dyn.ImagesPerFoot, 80);
  EXPECT_EQ(pos.ImageCount, 30);
}

TEST(ParamDialogText, NumbersOfTheBoxes) {
  struct Case {
    const char* text;
    int32_t leading;
    std::optional<int32_t> whole;
  };
  // The two readings part as soon as a character is not a digit: the leading one keeps what came
  // before it, or 0, while the whole one gives nothing. That is how an empty box can be told from
  // a typed 0.
  const Case cases[] = {
      {"12", 12, 12},        {"1,5", 1, std::nullopt}, {"1.5", 1, std::nullopt},
      {"", 0, std::nullopt}, {",5", 0, std::nullopt},  {"x", 0, std::nullopt},
      {"007", 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingWholeNumber(c.text), c.leading);
    EXPECT_EQ(WholeNumber(c.text), c.whole);
  }
  // The count is held at the end of the 16-bit range instead of wrapping round to 64, and a
  // negative one becomes 0.
  EXPECT_EQ(SaturatedCount(65600), 65535);
  EXPECT_EQ(SaturatedCount(-4), 0);
}

}  // namespace
}  // namespace vardbox
