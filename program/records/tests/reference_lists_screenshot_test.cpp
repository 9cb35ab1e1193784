// Pictures of the reference lists, of the reassignment wizard on its first and last
// pages and of the assessment vocabulary, under a virtual display, written into the
// build folder's screenshots/.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "maintenance/schema/test_database.h"
#include "platform/db/table.h"
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "records/tests/record_screenshot_home.h"
#include "records/tfm_bilan.h"
#include "records/tfm_change_ref.h"
#include "records/tfm_path.h"
#include "records/tfm_pres.h"
#include "records/tfm_prof.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace vard99 {
namespace {

namespace db = platform::db;
using testing::AddRow;
using testing::SavePicture;

using ReferenceListsScreenshot = testing::RecordScreenshotTest;

// Writes correspondents, pathologies, professions and two patients with an examination each, then
// pictures the three list windows, the reassignment wizard and the assessment window one after
// another. All of them work on one TF_Data opened after the rows are written, so the row a table
// stands on carries over from one window to the next. The wizard is driven through its own buttons
// from its first page to its last and then cancelled.
TEST_F(ReferenceListsScreenshot, TheListsTheWizardAndTheVocabulary) {
  db::Database& base = fresh_->db();
  const auto text = [](const char* t) { return db::Value(std::string(t)); };
  const int64_t moreau = AddRow(base, "Pres",
                                {{"NOM", text("MOREAU")},
                                 {"PRENOM", text("Claire")},
                                 {"IDENT", text("10 123 456 7")},
                                 {"ADRESSE", text("12 rue des Lilas")},
                                 {"CP", text("69003")},
                                 {"VILLE", text("LYON")},
                                 {"TEL", text("04 78 00 00 00")}});
  AddRow(base, "Pres", {{"NOM", text("BLANC")}, {"PRENOM", text("Eve")}});
  AddRow(base, "Pres", {{"NOM", text("ARNAUD")}, {"PRENOM", text("Luc")}});
  const int64_t hallux = AddRow(base, "Path", {{"NOM", text("Hallux valgus")}});
  AddRow(base, "Path", {{"NOM", text("Talalgie")}});
  AddRow(base, "Path", {{"NOM", text("Métatarsalgie")}});
  AddRow(base, "Prof", {{"Nom", text("Boulanger")}});
  AddRow(base, "Prof", {{"Nom", text("Infirmière")}});
  const int64_t durand =
      AddRow(base, "Patient", {{"NOM", text("DURAND")}, {"PRENOM", text("Léa")}});
  const int64_t martin =
      AddRow(base, "Patient", {{"NOM", text("MARTIN")}, {"PRENOM", text("Paul")}});
  // Both examinations refer to the same correspondent and pathology, so the wizard below is opened
  // on a correspondent that is in use.
  for (const auto& [patient, day] :
       {std::pair{durand, QDate(2026, 3, 14)}, std::pair{martin, QDate(2026, 4, 2)}})
    AddRow(base, "Examen",
           {{"FK_PAT", db::Value(patient)},
            {"DATE_EXA", db::Value(day)},
            {"INTITULE", text("Bilan podologique")},
            {"FK_PRE", db::Value(moreau)},
            {"FK_PTH", db::Value(hallux)}});
  {
    TF_Data data(config_);
    // Puts the window on the correspondent whose address, postcode, town and telephone are filled
    // in; the other two have only names.
    ASSERT_TRUE(data.tPres.locate("PK_PRE", db::Value(moreau)));
    {
      TfmPres window(config_, data);
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      SavePicture(window, "tfm_pres.png");
    }
    {
      TfmPath window(config_, data);
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      SavePicture(window, "tfm_path.png");
    }
    {
      TfmProf window(config_, data);
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      SavePicture(window, "tfm_prof.png");
    }
    {
      // The windows shown in between had the same tables in hand, so the position is set again
      // rather than assumed.
      ASSERT_TRUE(data.tPres.locate("PK_PRE", db::Value(moreau)));
      TfmChangeRef wizard(config_, data);
      wizard.Prepare(ReferenceKind::Correspondent, moreau, "MOREAU");
      wizard.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
      SavePicture(wizard, "tfm_change_ref_page0.png");
      wizard.control<QPushButton>("btDisplayNext")->click();
      wizard.control<QPushButton>("btOptNext")->click();
      // The replacement is chosen by moving the shared tPres to another row, which has to happen
      // before btNewNext is clicked.
      ASSERT_TRUE(data.tPres.locate("NOM", text("BLANC")));
      wizard.control<QPushButton>("btNewNext")->click();
      // Makes sure the clicks went through to the last page; otherwise the picture would be saved
      // under the wrong page's name.
      ASSERT_EQ(wizard.CurrentPage(), 3);
      SavePicture(wizard, "tfm_change_ref_page3.png");
      wizard.control<QPushButton>("btcancel")->click();
    }
    {
      TfmBilan bilan(config_, data);
      bilan.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&bilan));
      SavePicture(bilan, "tfm_bilan.png");
    }
  }
  // An ASSERT that fails above returns before this line; TearDown clears the responder in that
  // case.
  platform::setResponderForTests(nullptr);
}

}  // namespace
}  // namespace vard99
