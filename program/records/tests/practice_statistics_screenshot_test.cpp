// Pictures of the pathology chart with its percentages, of the patients by
// correspondent, of the mailing window and of the previous examinations, under a
// virtual display, written into the build folder's screenshots/.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPainter>
#include <QTest>

#include "maintenance/schema/test_database.h"
#include "platform/db/table.h"
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "records/tests/record_screenshot_home.h"
#include "records/tfm_list.h"
#include "records/tfm_notes.h"
#include "records/tfm_publi.h"
#include "records/tfm_stat.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace vard99 {
namespace {

namespace db = platform::db;
using testing::AddRow;
using testing::SavePicture;

using PracticeStatisticsScreenshot = testing::RecordScreenshotTest;

// Fills a fresh database with correspondents, pathologies and six patients with one to three
// examinations each, then pictures four windows that read them: the chart, the list by
// correspondent, the mailing window and the notes. The rows are written before TF_Data is opened.
// Each window lives in its own block, so it is gone before the next one is made, and all of them
// share the one TF_Data.
TEST_F(PracticeStatisticsScreenshot, TheChartTheListTheMailingAndTheNotes) {
  db::Database& base = fresh_->db();
  const auto text = [](const char* t) { return db::Value(std::string(t)); };
  const int64_t moreau = AddRow(base, "Pres", {{"NOM", text("MOREAU")}, {"PRENOM", text("Claire")}});
  const int64_t blanc = AddRow(base, "Pres", {{"NOM", text("BLANC")}, {"PRENOM", text("Eve")}});
  const int64_t paths[] = {AddRow(base, "Path", {{"NOM", text("Hallux valgus")}}),
                           AddRow(base, "Path", {{"NOM", text("Talalgie")}}),
                           AddRow(base, "Path", {{"NOM", text("Métatarsalgie")}})};
  const char* names[] = {"DURAND", "MARTIN", "PETIT", "ROUSSEAU", "LEROY", "MOREL"};
  // Key of the first patient, zero until a row has been written.
  int64_t first = 0;
  for (int i = 0; i < 6; ++i) {
    const int64_t patient =
        AddRow(base, "Patient", {{"NOM", text(names[i])},
                                 {"PRENOM", text(i % 2 ? "Paul" : "Léa")},
                                 {"SEXE", text(i % 2 ? "M" : "F")},
                                 {"BIRTHDT", db::Value(QDate(1960 + 5 * i, 1 + i, 10))}});
    if (first == 0) first = patient;
    // The patients get 1, 2, 3, 1, 2 and 3 examinations, twelve in all.
    for (int e = 0; e <= i % 3; ++e) {
      const std::string title = e == 0 ? "Bilan podologique" : "Contrôle des semelles";
      const std::string note = e == 0 ? "Douleur plantaire au réveil.\nAppui externe marqué."
                                      : "Semelles bien tolérées.";
      std::vector<std::pair<const char*, db::Value>> row;
      row.emplace_back("FK_PAT", db::Value(patient));
      // Stays within March: the last date is for i = 5 and e = 2, 2 + 6 + 5 = 13.
      row.emplace_back("DATE_EXA", db::Value(QDate(2026, 3, 2 + 3 * e + i)));
      row.emplace_back("INTITULE", db::Value(title));
      row.emplace_back("NOTE", db::Value(note));
      row.emplace_back("FK_PRE", db::Value(i < 4 ? moreau : blanc));
      // Gives the pathologies unequal shares so the chart's bars differ: of the twelve
      // examinations six fall on the first, four on the second and two on the third, which only
      // patients from i = 3 on can reach.
      row.emplace_back("FK_PTH", db::Value(paths[(i + e) % (i < 3 ? 2 : 3)]));
      AddRow(base, "Examen", row);
    }
  }
  {
    TF_Data data(config_);
    {
      TfmStat stat(config_, data);
      ASSERT_TRUE(stat.Prepare(TfmStat::kPathologies));
      stat.resize(1100, 700);
      stat.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&stat));
      QTest::qWait(50);
      SavePicture(stat, "tfm_stat_pathologies.png");
      // The same bars in 3D, coloured one by one: the 3D view draws into a window of its
      // own, which a grab of the form does not see, so its own picture goes in its place.
      stat.control<QCheckBox>("cbColor")->setChecked(true);
      stat.control<QCheckBox>("cb3D")->setChecked(true);
      QTest::qWait(200);
      QImage shot = stat.grab().toImage();
      const QImage bars = stat.Bars3D()->Picture(stat.Bars3D()->size());
      // A null picture leaves the form's own grab as it is. Otherwise the bars are painted where
      // the view sits in the form, and the temporary painter ends with the statement, before the
      // image is saved.
      if (!bars.isNull())
        QPainter(&shot).drawImage(stat.Bars3D()->mapTo(&stat, QPoint(0, 0)), bars);
      // SavePicture grabs the window itself and could not save the combined image, so the folder
      // and the check on saving are repeated here.
      QDir().mkpath(SCREENSHOT_FOLDER);
      EXPECT_TRUE(shot.save(QDir(SCREENSHOT_FOLDER).filePath("tfm_stat_pathologies_3d.png")));
    }
    {
      TfmList list(config_, data);
      ASSERT_TRUE(list.Prepare(TfmList::kByCorrespondent));
      list.resize(900, 500);
      list.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
      SavePicture(list, "tfm_list_correspondants.png");
    }
    {
      TfmPubli mailing(config_, data);
      mailing.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&mailing));
      SavePicture(mailing, "tfm_publi.png");
    }
    {
      // Relies on consecutive keys: first + 2 is the third patient, who has three examinations for
      // the notes to show. The row has to be located before Read().
      ASSERT_TRUE(data.tPat.locate("PK_PAT", db::Value(first + 2)));
      TfmNotes notes(config_, data);
      ASSERT_TRUE(notes.Read());
      notes.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&notes));
      SavePicture(notes, "tfm_notes.png");
    }
  }
  platform::setResponderForTests(nullptr);
}

}  // namespace
}  // namespace vard99
