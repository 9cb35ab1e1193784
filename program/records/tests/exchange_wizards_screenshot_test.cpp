// Pictures of the export wizard's three pages and the import wizard, under a virtual display.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "records/tests/record_screenshot_home.h"
#include "records/tfm_export.h"
#include "records/tfm_import.h"

namespace vard99 {
namespace {

namespace db = platform::db;
using testing::AddRow;
using testing::SavePicture;

using ExchangeWizardsScreenshot = testing::RecordScreenshotTest;

// Fills a fresh database with three patients and three examinations, then walks the export wizard
// through its pages and opens the import window, saving a picture at each stop. Pages are changed
// through their own buttons, and the page reached is checked before its picture is taken. No
// export or import is run.
TEST_F(ExchangeWizardsScreenshot, ExportPagesAndImportPage) {
  config_.MyDocumentsFolder = config_.ProgramFolder / "Documents";
  db::Database& base = fresh_->db();
  const int64_t patient = AddRow(base, "Patient", {{"NOM", db::Value("DURAND")}, {"PRENOM", db::Value("Léa Marie")},
                                                {"BIRTHDT", db::Value(QDate(1979, 5, 2))}});
  AddRow(base, "Patient", {{"NOM", db::Value("MARTIN")}, {"PRENOM", db::Value("Paul")},
                           {"BIRTHDT", db::Value(QDate(1962, 11, 23))}});
  AddRow(base, "Patient", {{"NOM", db::Value("BERNARD")}, {"PRENOM", db::Value("Chloé")},
                           {"BIRTHDT", db::Value(QDate(2011, 2, 8))}});
  const struct {
    QDate date;
    const char* title;
  } exams[] = {{QDate(2025, 9, 12), "Bilan podologique initial"},
               {QDate(2026, 1, 20), "Contrôle des semelles"},
               {QDate(2026, 3, 14), "Bilan postural"}};
  for (const auto& e : exams)
    AddRow(base, "Examen", {{"FK_PAT", db::Value(patient)}, {"DATE_EXA", db::Value(e.date)},
                            {"INTITULE", db::Value(e.title)}});
  {
    // Declared before the two windows, which hold it by reference: destruction runs in reverse
    // order, so it outlives them.
    TF_Data data(config_);
    // Makes the patient who has the examinations current before the wizard is created, so that the
    // second page has rows to show.
    ASSERT_TRUE(data.tPat.locate("PK_PAT", db::Value(patient)));
    TfmExport wizard(config_, data);
    wizard.show();
    // A window not yet exposed may not have been laid out or painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    SavePicture(wizard, "export_patient.png");
    wizard.findChild<QPushButton*>("B_Next1")->click();
    ASSERT_EQ(wizard.CurrentPage(), ExportPage::Examen);
    auto* grid = wizard.findChild<QTableView*>("dbgExamen");
    // Clicks the first and third of the three examinations and leaves the middle one alone. The
    // positions come from visualRect, which is in viewport coordinates, hence the viewport as
    // target.
    for (int row : {0, 2})
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                        grid->visualRect(grid->model()->index(row, 1)).center());
    SavePicture(wizard, "export_examen.png");
    wizard.findChild<QPushButton*>("B_Next2")->click();
    ASSERT_EQ(wizard.CurrentPage(), ExportPage::Destination);
    // Set by hand so that the picture shows a bar partly filled.
    wizard.findChild<QProgressBar*>("ProgressBar")->setValue(40);
    SavePicture(wizard, "export_destination.png");

    TfmImport import(config_, data);
    import.findChild<QLineEdit*>("SrceFile")
        ->setText(QString::fromStdString((config_.MyDocumentsFolder / "DURAND_Léa_Marie.VDI").string()));
    import.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&import));
    SavePicture(import, "import_source.png");
  }
  platform::setResponderForTests(nullptr);
}

}  // namespace
}  // namespace vard99
