// The report composer as a clinician sees it: a footprint, the patient note and a photo
// on the page, and the preview of that page (run under xvfb-run).
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <fstream>

#include "platform/report/tests/pdf_tools.h"
#include "reports/tests/started_library/composer_fixture.h"
#include "reports/tfm_preview.h"
#include "shell/unit_labels.h"

namespace vard99::testing {
namespace {

class ComposerScreenshots : public ComposerTest {
 protected:
  void SetUp() override {
    ComposerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    config_.Units = UnitLabelsFor(1, 0);
    std::ofstream(config_.ProgramSettings()) << "[Options]\nPreview=1\nPrintDate=1\n";
    add("Clefs", {{"Nom", "Cabinet de podologie du Parc"},
                  {"Adresse", "12 rue des Tilleuls\r\n69003 Lyon"},
                  {"Tel", "04 78 00 00 00"},
                  {"Mail", "contact@podo-parc.fr"}});
  }
  static void Save(QWidget* w, const char* file) {
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(w->grab().save((QString(SCREENSHOT_FOLDER) + "/") + file));
  }
};

TEST_P(ComposerScreenshots, TheComposerAndItsPreview) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  StartComposer();
  ASSERT_OK(data().tClefs.refresh());
  Load(1, kStatic, 'S', {{"POIDS", "68"}, {"TAILLE", "171"}});
  Load(2, kStatic, 'S', {{"POIDS", "70"}});
  model_->CurrentSlot = 1;
  composer_->resize(1044, 564);
  composer_->UpdatePalette();
  ASSERT_TRUE(composer_->shRapport_DragDrop(0, 7));
  ASSERT_TRUE(composer_->shRapport_DragDrop(1, 19));
  // A photo of the foot from the documents folder, loaded on frame 4.
  QImage photo(640, 480, QImage::Format_RGB32);
  photo.fill(QColor(225, 190, 160));
  const QString photoFile = folder_.filePath("pied.jpg");
  ASSERT_TRUE(photo.save(photoFile));
  home_.responder.answer(platform::Answer::Ok, photoFile.toStdString());
  composer_->PopImageClipClick(4);
  ASSERT_EQ(prints().Occupant(4), 1);
  Save(composer_, "composeur.png");

  QObject scope;  // a picture not yet taken ends with the test
  QTimer::singleShot(0, &scope, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* preview = qobject_cast<TfmPreview*>(w);
      if (!preview || !preview->isVisible()) continue;
      preview->resize(1000, 1100);
      Save(preview, "composeur_apercu.png");
      preview->close();
    }
  });
  composer_->PrintReport();
}

INSTANTIATE_PROGRAM_DB_TEST(ComposerScreenshots);

}  // namespace
}  // namespace vard99::testing
