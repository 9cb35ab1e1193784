// The preview of a three-page patient list, as a person sees it (run under xvfb-run).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <fstream>

#include "maintenance/schema/test_database.h"
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "reports/tf_print.h"
#include "reports/tfm_preview.h"
#include "shell/configuration.h"
#include "shell/tests/fresh_database.h"
#include "shell/tf_data.h"

namespace vard99 {
namespace {

// Fills a fresh database with a practice and 110 patients, has the list shown in the preview
// window and saves pictures of its first two pages. The print call blocks while the preview is
// open, so the work on the window sits in a timer callback queued beforehand: it finds the window,
// notes the page count, grabs the pictures and closes it. Closing lets the print call return, and
// the noted count is checked last. The logo passed to the print is drawn here, one large ellipse
// under five small ones.
QImage practiceLogo() {
  QImage logo(240, 180, QImage::Format_RGB32);
  logo.fill(Qt::white);
  QPainter p(&logo);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 120, 170));
  p.drawEllipse(QRectF(80, 40, 70, 130));
  for (int i = 0; i < 5; ++i) p.drawEllipse(QRectF(78 + i * 15, 12 - (i == 0 ? 4 : i), 13, 18));
  return logo;
}

TEST(PatientListScreenshot, ThreePagePreview) {
  platform::testing::qtApp();
  platform::ScriptedResponder responder;
  platform::setResponderForTests(&responder);
  std::unique_ptr<schema::TestDatabase> fresh;
  Configuration config;
  config.ShortDateFormat = "dd/mm/yyyy";
  testing::MakeFreshDatabase(fresh, config);
  // A fatal failure inside the helper leaves only the helper, so the test has to stop itself
  // before it uses the database.
  if (HasFatalFailure()) return;
  // The temporary stream closes at the end of this statement, so the options are on disk before
  // anything prints.
  std::ofstream(config.ProgramSettings()) << "[Options]\nPreview=1\nPrintDate=1\n";
  auto& db = fresh->db();
  ASSERT_TRUE(
      db.execute("INSERT INTO \"Clefs\" (\"Nom\", \"Adresse\", \"Tel\", \"Mail\", \"Web\") "
                 "VALUES (?, ?, ?, ?, ?)",
                 {"Cabinet de podologie du Parc", "12 rue des Tilleuls\r\n69003 Lyon",
                  "04 78 00 00 00", "contact@podo-parc.fr", "www.podo-parc.fr"}));
  const char* surnames[] = {"MARTIN", "BERNARD", "THOMAS", "PETIT",   "ROBERT", "RICHARD",
                            "DURAND", "DUBOIS",  "MOREAU", "LAURENT", "SIMON",  "MICHEL"};
  // Even places hold women's names.
  const char* firstNames[] = {"Anne", "Louis", "Chloé", "Hugo", "Léa",
                              "Paul", "Emma",  "Jules", "Inès"};
  const char* towns[] = {"Lyon", "Villeurbanne", "Caluire-et-Cuire", "Bron", "Vénissieux"};
  // Names repeat every 36 rows, the common multiple of 12 and 9, but with other birth dates: row 0
  // is born 01/01/1940, row 36 on 25/01/1982. Days stop at 28 so that every month accepts them.
  for (int i = 0; i < 110; ++i) {
    ASSERT_TRUE(db.execute(
        "INSERT INTO \"Patient\" (\"NOM\", \"PRENOM\", \"BIRTHDT\", \"SEXE\", \"CP\", \"VILLE\", "
        "\"TELPRV\") VALUES (?, ?, ?, ?, ?, ?, ?)",
        {surnames[i % 12], firstNames[i % 9],
         QDate(1940 + (i * 7) % 70, 1 + i % 12, 1 + (i * 3) % 28), i % 9 % 2 ? "M" : "F",
         "6900" + std::to_string(1 + i % 9), towns[i % 5],
         "06 " + std::to_string(10 + i % 89) + " 45 67 " + std::to_string(10 + i % 90)}));
  }
  TF_Data data(config);
  ASSERT_FALSE(config.TerminateRequested);
  TF_Print print(config, true);
  // Stays 0 if the callback finds no preview, which then fails the count at the end.
  int pages = 0;
  QObject scope;  // a picture not yet taken ends with the test
  QTimer::singleShot(0, &scope, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* preview = qobject_cast<TfmPreview*>(w);
      if (!preview || !preview->isVisible()) continue;
      preview->resize(1100, 900);
      // Layout and page generation can post further events, so the queue is run repeatedly before
      // the window is read or grabbed.
      for (int i = 0; i < 20; ++i) QApplication::processEvents();
      pages = preview->ppViewer1()->pageCount();
      QDir().mkpath(SCREENSHOT_FOLDER);
      EXPECT_TRUE(
          preview->grab().save(QString(SCREENSHOT_FOLDER) + "/patient_list_preview.png"));
      preview->spbPreviewNextClick();
      for (int i = 0; i < 10; ++i) QApplication::processEvents();
      EXPECT_TRUE(preview->grab().save(QString(SCREENSHOT_FOLDER) +
                                       "/patient_list_preview_page2.png"));
      preview->close();
    }
  });
  print.PrintPatientList(data, practiceLogo());
  EXPECT_EQ(pages, 3);
  platform::setResponderForTests(nullptr);
}

}  // namespace
}  // namespace vard99
