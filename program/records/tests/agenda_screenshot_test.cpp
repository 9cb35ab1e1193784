// Pictures of the appointment book and its settings under a virtual display: a seeded
// week of two practitioners with partial and closed slots, the month, the three pages of
// the settings and the working-hour ranges.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTabWidget>
#include <fstream>

#include "maintenance/schema/test_database.h"
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "records/agenda_objets.h"
#include "records/tests/record_screenshot_home.h"
#include "records/tfm_agenda.h"
#include "records/tfm_param.h"
#include "records/tfm_plage_horaire.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace vard99 {
namespace {

namespace db = platform::db;
using testing::AddRow;
using testing::SavePicture;

// Seeds a week for two practitioners and saves pictures of the agenda in its three views, of the
// settings pages and of the working-hour ranges. The settings file and the rows are written before
// the forms are built, so that they find them. The settings form gets the data and the agenda gets
// both, so they are declared in that order and destroyed in reverse. Appointments count from this
// Monday, and the agenda's clock is fixed within the same week.
const QDate kPictureMonday(2026, 12, 14);

using AgendaScreenshot = testing::RecordScreenshotTest;

TEST_F(AgendaScreenshot, WeekMonthSettingsAndRanges) {
  ObjetTables() = DesignObjets();
  // Range values are hours with a decimal comma, so 8,5 means 08:30. Tuesday ends at 12, which
  // gives the week picture a closed afternoon, and jour6=1 opens Saturday.
  std::ofstream(config_.ProgramSettings(), std::ios::binary)
      << "[Agenda]\ndebutj=08:00\nfinj=18:00\njour6=1\nplageActive=1\nstartplage1=8\nendplage1=18\n"
         "startplage2=9\nendplage2=12\nstartplage3=8\nendplage3=18\nstartplage4=8\nendplage4=18\n"
         "startplage5=8,5\nendplage5=17\nstartplage6=9\nendplage6=12\n";
  db::Database& base = fresh_->db();
  const int64_t martin = AddRow(base, "Users", {{"NOM", db::Value("MARTIN")}});
  db::ResultSet users;
  ASSERT_TRUE(
      base.query("SELECT \"PK_USE\" FROM \"Users\" WHERE \"NOM\" = ?", {db::Value("ADMIN")}, &users)
          .ok());
  // A query can succeed without finding a row, so this is checked before the first one is indexed.
  ASSERT_FALSE(users.rows.empty());
  const int64_t admin = users.rows[0][0].asInt64();
  const auto patient = [&](const char* nom, const char* prenom) {
    return AddRow(base, "Patient",
                  {{"NOM", db::Value(nom)},
                   {"PRENOM", db::Value(prenom)},
                   {"TELOFF", db::Value("01 02 03 04 05")},
                   {"BIRTHDT", db::Value(QDate(1970, 1, 2))}});
  };
  const int64_t dupont = patient("DUPONT", "Jean");
  const int64_t durand = patient("DURAND", "Léa");
  const int64_t leroy = patient("LEROY", "Paul");
  const auto rdv = [&](int64_t user, int64_t pat, int day, int h, int m, int duree, int objet) {
    AddRow(base, "rdv",
           {{"Fk_pat", db::Value(pat)},
            {"Fk_use", db::Value(user)},
            {"Date_rdv", db::Value(kPictureMonday.addDays(day))},
            {"Heure_rdv", db::Value(QTime(h, m))},
            {"Duree", db::Value(duree)},
            {"Objet", db::Value(objet)},
            {"Lieu", db::Value(0)},
            {"Statut", db::Value(0)}});
  };
  rdv(admin, dupont, 0, 9, 0, 45, 0);   // partial slot at 09:30 ...
  rdv(admin, durand, 0, 9, 30, 30, 1);  // ... where the next one starts
  rdv(martin, leroy, 0, 10, 0, 90, 2);
  rdv(admin, leroy, 1, 9, 0, 60, 3);
  rdv(martin, dupont, 2, 14, 0, 30, 4);
  // 15 minutes is shorter than a slot, which gives the picture a partial cell with no appointment
  // after it.
  rdv(admin, durand, 3, 11, 0, 15, 1);
  rdv(martin, durand, 4, 16, 0, 60, 0);

  TF_Data data(config_);
  TfmParam param(config_, data);
  TfmAgenda agenda(config_, data, &param);
  // Wednesday at 11:10, so the pictures do not change with the day of the run.
  agenda.SetClockForTests([] { return QDateTime(kPictureMonday.addDays(2), QTime(11, 10)); });
  agenda.resize(1240, 860);
  agenda.show();
  agenda.SetActive(true);
  agenda.bDayClick(1);  // the week from its Monday
  // ADMIN comes with the fresh database and MARTIN was added above. With one of them missing, the
  // pictures would show the wrong layout.
  ASSERT_EQ(agenda.Layout().Users.size(), 2u);
  SavePicture(agenda, "agenda_week_two_practitioners.png");
  // The argument picks the view: 0 is the day, 1 the week and 2 the month.
  agenda.bDayClick(2);
  SavePicture(agenda, "agenda_month.png");
  agenda.bDayClick(0);
  SavePicture(agenda, "agenda_day.png");
  agenda.hide();

  param.show();
  auto* pages = param.findChild<QTabWidget*>("PageControl1");
  ASSERT_NE(pages, nullptr);
  const char* const names[] = {"agenda_settings_hours.png", "agenda_settings_practitioners.png",
                               "agenda_settings_custom.png"};
  // The page index also picks the file name, so names must follow the order of the tabs.
  for (int page = 0; page < 3; ++page) {
    pages->setCurrentIndex(page);
    SavePicture(param, names[page]);
  }
  param.hide();

  TfmPlageHoraire ranges(config_);
  ranges.show();
  SavePicture(ranges, "agenda_ranges.png");
  ranges.close();
  platform::setResponderForTests(nullptr);
}

}  // namespace
}  // namespace vard99
