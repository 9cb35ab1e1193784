// A picture of the Examen page in edit mode, under a virtual display, written into the
// build folder's screenshots/ for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "maintenance/schema/test_database.h"
#include "platform/clock.h"
#include "platform/db/table.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "records/tests/record_screenshot_home.h"
#include "records/tfm_examen.h"
#include "shell/configuration.h"
#include "measurements/t_mesures.h"
#include "shell/tf_about.h"
#include "shell/tf_data.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {
namespace {

namespace db = platform::db;
using testing::AddRow;
using testing::SavePicture;

// The base fixture provides config_, the fresh_ database and responder_; this class only passes
// its own argument where the chooser's test keeps the base's default.
class ExamRecordScreenshot : public testing::RecordScreenshotTest {
 protected:
  ExamRecordScreenshot() : RecordScreenshotTest("LOVRA") {}
};

// Fills one complete exam, opens it in the main window, switches the page to editing and saves the
// picture. A few expectations guard the state, so that a picture of the wrong page does not pass
// unnoticed.
TEST_F(ExamRecordScreenshot, TheExamenPageInEditMode) {
  const std::filesystem::path home = config_.ProgramFolder;
  // The image must be in the program folder before the windows are built. Overwriting lets the
  // test run again in a folder that already has it.
  std::filesystem::copy_file(std::filesystem::path(BRANDING_FOLDER) / "vard_podo.png",
                             home / "vard_podo.png",
                             std::filesystem::copy_options::overwrite_existing);

  db::Database& base = fresh_->db();
  const int64_t path = AddRow(base, "Path", {{"NOM", db::Value("Hallux valgus")}});
  const int64_t pres = AddRow(base, "Pres", {{"NOM", db::Value("MARTIN")}, {"PRENOM", db::Value("Paul")}});
  AddRow(base, "Path", {{"NOM", db::Value("Talalgie")}});
  // Each pair is an item number and one of its words. The loops below store every word for sides 1
  // and 2, which makes 12 rows from 6 pairs.
  const std::pair<int, const char*> words[] = {{1, "Creux"}, {1, "Plat"}, {3, "Hallux valgus"},
                                               {8, "Basse"}, {8, "Haute"}, {10, "Semelles"}};
  for (const auto& [item, word] : words)
    for (int side : {1, 2})
      AddRow(base, "BilanParam",
          {{"TYPE", db::Value(int64_t{item})}, {"COTE", db::Value(int64_t{side})}, {"NOM", db::Value(word)}});
  const int64_t patient = AddRow(base, "Patient",
                              {{"NOM", db::Value("DURAND")}, {"PRENOM", db::Value("Léa")},
                               {"BIRTHDT", db::Value(QDate(1979, 5, 2))}, {"POIDS", db::Value("64")}});
  // The exam refers to the patient, the pathology and the prescriber by key, so those three rows
  // had to be inserted first.
  const int64_t exam = AddRow(base, "Examen",
                           {{"FK_PAT", db::Value(patient)}, {"DATE_EXA", db::Value(QDate(2026, 3, 14))},
                            {"INTITULE", db::Value("Bilan podologique annuel")},
                            {"POIDS", db::Value("64")}, {"TAILLE", db::Value("168")},
                            {"POINTURE", db::Value("38,5")}, {"CLASSE", db::Value(int64_t{1})},
                            {"FK_PTH", db::Value(path)}, {"FK_PRE", db::Value(pres)},
                            {"PRESCDT", db::Value(QDate(2026, 2, 27))},
                            {"PRESC", db::Value("Douleurs plantaires à la marche")},
                            {"NOTE", db::Value("Semelles renouvelées en 2025.")}});
  // The findings hang on the exam through FK_EXA. Words such as "Creux", "Basse" and "Semelles"
  // are among those stored in BilanParam above.
  AddRow(base, "Bilan", {{"FK_EXA", db::Value(exam)}, {"EPAULES_G", db::Value("Basse")},
                      {"PIED_G", db::Value("Creux")}, {"PIED_D", db::Value("Plat")},
                      {"INTERRO", db::Value("Gêne à l'avant-pied gauche depuis six mois.")},
                      {"CHAUSS_VILLE", db::Value(true)}, {"USURE_PE_D", db::Value(true)},
                      {"FORMULES_META", db::Value(int64_t{0})}, {"ORTHESES", db::Value("Semelles")}});

  TF_About splash(config_);  // the style of the edition, as at start
  {
    // Declared before the application, the data module is destroyed after it, and so outlives the
    // windows that the application owns.
    TF_Data data(config_);
    VardApplication app(config_);  // goes first: the page is bound to the data module
    app.AdoptWindow("TfmExamen", std::make_unique<TfmExamen>(config_, data));
    auto* page = app.Window<TfmExamen>("TfmExamen");
    {
      const platform::FakeClock settle;  // the plate's settle waits pass at once
      auto owned = std::make_unique<TfmVardMain>(config_, &data);
      // The reference is taken before the ownership moves to the application; afterwards `owned`
      // is null.
      TfmVardMain& window = *owned;
      app.AdoptWindow("TfmVardMain", std::move(owned));
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      // Any maximised state is removed first, so that the fixed size applies and the pictures stay
      // comparable from run to run.
      window.setWindowState(Qt::WindowNoState);
      window.resize(1240, 900);
      // Both tables are placed on their rows before the page is activated and edited, because
      // ModifieExamen() receives no key.
      ASSERT_TRUE(data.tPat.locate("PK_PAT", db::Value(patient)));
      ASSERT_TRUE(data.tExa.locate("PK_EXA", db::Value(exam)));
      window.activatePage(kPageExamen);
      window.Mesures()->CurrentView = kPageExamen;
      page->ModifieExamen();
      // An enabled title field proves that editing really began. The pathology's text proves that
      // the key in FK_PTH was turned into its name, with "Talalgie" present as the wrong choice.
      EXPECT_TRUE(page->control<QWidget>("T_Intitule2")->isEnabled());
      EXPECT_EQ(page->control<QComboBox>("T_Path")->currentText(), "Hallux valgus");
      SavePicture(window, "examen_edit_mode.png");
      // Editing is abandoned on the page and in the main window, so nothing is left pending when
      // they are destroyed.
      page->AnnuleExamen(false);
      window.SetEditMode(false, kPageExamen);
      // The scenario should raise no question or message; whatever the responder recorded becomes
      // a failure showing its text.
      for (const auto& asked : responder_.asked()) ADD_FAILURE() << asked.text;
    }
  }
  // The library is closed only after the block has destroyed the windows that use it.
  VDExit();
  platform::setResponderForTests(nullptr);
}

}  // namespace
}  // namespace vard99
