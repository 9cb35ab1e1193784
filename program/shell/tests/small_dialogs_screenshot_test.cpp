// The input box, the confirmation, the wait window and the video compressor choice as a
// person sees them (xvfb-run).
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "shell/configuration.h"
#include "shell/small_dialog_texts.h"
#include "shell/tf_confirm.h"
#include "shell/tfm_compressor.h"
#include "shell/tfm_display.h"
#include "shell/tfm_input_box.h"

namespace vard99 {
namespace {

// Opens the small dialogs, checks some of their state and saves a picture of each in
// SCREENSHOT_FOLDER. Save waits until the window is exposed and 100 ms more, so that the grab
// finds it painted; a failed assertion in it ends Save but not the calling test. Modal dialogs are
// first answered by a scripted responder and then shown again without blocking for the picture.
void Save(QWidget& w, const char* name) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTest::qWait(100);
  QDir().mkpath(SCREENSHOT_FOLDER);
  ASSERT_TRUE(w.grab().save(QString(SCREENSHOT_FOLDER) + "/" + name));
}

TEST(SmallDialogsScreenshot, InputBoxConfirmationAndWaitWindow) {
  platform::testing::qtApp();
  Configuration config;
  platform::ScriptedResponder responder;
  platform::setResponderForTests(&responder);

  TfmInputBox box(config);
  // The answer has to be queued before ShowModal asks for it.
  responder.answer(platform::Answer::Ok, "", "Podo2026");
  QString result;
  // The password use of the user editor: the second field masked.
  box.ShowModal("Utilisateurs", "Mot de passe", result, true, "", "ADMIN", InputBoxUse::Password);
  box.show();
  Save(box, "tfm_input_box.png");
  box.hide();

  TF_Confirm confirm(config);
  responder.answer(platform::Answer::Ok);
  confirm.ShowModal(MissingWeightWarning());
  confirm.show();
  Save(confirm, "tf_confirm.png");
  confirm.hide();
  // The responder is a local object, so it is taken out of use before the test ends and its
  // address goes stale.
  platform::setResponderForTests(nullptr);

  auto* wait = new TfmDisplay(config);
  wait->Show("Export des mesures en cours...", true);
  wait->ProgressBar()->setMaximum(10);
  wait->ProgressBar()->setValue(4);
  Save(*wait, "tfm_display.png");
  wait->close();
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  // Returning false passes the event on, so the watched widget still paints itself.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(SmallDialogsScreenshot, TheWaitWindowIsPaintedBeforeItsCallerGoesOnWorking) {
  platform::testing::qtApp();
  Configuration config;
  auto* wait = new TfmDisplay(config);
  PaintCounter counter;
  // Installed before Show, so that a paint made inside Show is counted. The test runs no event
  // loop afterwards, hence a count above 0 can only come from Show itself.
  wait->labMsg()->installEventFilter(&counter);
  wait->Show("Compression et enregistrement des vidéos en cours ... Patientez", true);
  // No event is handled from here on, as during an export.
  EXPECT_TRUE(wait->testAttribute(Qt::WA_Mapped)) << "on the screen";
  EXPECT_GT(counter.paints, 0) << "its message painted";
  wait->close();
}

TEST(SmallDialogsScreenshot, VideoCompressorChoiceAndItsWaitWindow) {
  platform::testing::qtApp();
  Configuration config;
  TfmCompressor dialog(config);
  dialog.show();
  EXPECT_TRUE(dialog.findChild<QRadioButton*>("rbMjpeg")->isChecked()) << "Motion JPEG first";
  EXPECT_EQ(dialog.findChild<QSpinBox*>("seQuality")->value(), 70);
  Save(dialog, "tfm_compressor.png");
  // setChecked emits toggled but not clicked, so the dialog has to follow the button's state and
  // not the mouse.
  dialog.findChild<QRadioButton*>("rbNone")->setChecked(true);
  EXPECT_FALSE(dialog.findChild<QSpinBox*>("seQuality")->isEnabled())
      << "no quality without compression";
  dialog.hide();

  auto* wait = new TfmDisplay(config);
  // The gauge is set before Show here and after it in the first test; the picture tells whether
  // Show keeps a value set earlier.
  wait->ProgressBar()->setMaximum(101);
  wait->ProgressBar()->setValue(40);
  wait->Show("Compression et enregistrement des vidéos en cours ... Patientez", true);
  Save(*wait, "video_export_wait.png");
  wait->close();
}

}  // namespace
}  // namespace vard99
