// Pictures of the appointment dialog (new and edited), the patient search, the free-slot
// search, the agenda's printed page, the home page with its local news, and the news,
// contact and data-protection windows, under a virtual display.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <fstream>

#include "maintenance/schema/test_database.h"
#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "records/agenda_objets.h"
#include "records/tests/record_screenshot_home.h"
#include "records/tf_cnil.h"
#include "records/tfm_accueil.h"
#include "records/tfm_agenda.h"
#include "records/tfm_contact.h"
#include "records/tfm_dispo.h"
#include "records/tfm_news.h"
#include "records/tfm_param.h"
#include "records/tfm_rdv.h"
#include "records/tfm_rech.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace vard99 {
namespace {

namespace db = platform::db;
using testing::AddRow;
using testing::SavePicture;

// Plays one long scenario over a seeded database and saves a picture of each window on the way.
// The settings file, the local news page and the rows are written first, because the forms built
// afterwards show them. TF_Data, the settings, the agenda and the appointment dialog are handed on
// by address, so they are declared in that order and destroyed in reverse. Dates count from this
// fixed Monday and the agenda's clock is set to it, which keeps its pictures independent of the
// day of the run. Hooks that outlive the forms are cleared at the end.
const QDate kMonday(2026, 12, 14);

using AgendaDialogsScreenshot = testing::RecordScreenshotTest;

TEST_F(AgendaDialogsScreenshot, AppointmentSearchesPrintAndHomePage) {
  // With no connection reported, the home page shows the Default.html written below and its
  // picture does not depend on a network.
  TfmAccueil::SetOnlineForTests([] { return false; });
  // ObjetTables() hands out shared tables, so they are put back to the designed entries in case an
  // earlier test changed them.
  ObjetTables() = DesignObjets();
  std::ofstream(config_.ProgramSettings(), std::ios::binary) << "[Agenda]\n";
  std::ofstream(config_.ProgramFolder / "Default.html")
      << "<html><body><h2>Bienvenue</h2><p>Les nouveautés de la version s'affichent ici "
         "lorsque l'ordinateur est connecté.</p></body></html>";
  db::Database& base = fresh_->db();
  const int64_t martin = AddRow(base, "Users", {{"NOM", db::Value("MARTIN")}});
  db::ResultSet users;
  // ADMIN is already in the fresh database, so its key is looked up. This assertion covers the
  // query alone; at(0) below throws if no row came back.
  ASSERT_TRUE(
      base.query("SELECT \"PK_USE\" FROM \"Users\" WHERE \"NOM\" = ?", {db::Value("ADMIN")}, &users)
          .ok());
  const int64_t admin = users.rows.at(0)[0].asInt64();
  const auto patient = [&](const char* nom, const char* prenom) {
    return AddRow(base, "Patient",
                  {{"NOM", db::Value(nom)},
                   {"PRENOM", db::Value(prenom)},
                   {"ADRESSE", db::Value("12 rue des Lilas")},
                   {"CP", db::Value("69003")},
                   {"VILLE", db::Value("LYON")},
                   {"TELOFF", db::Value("01 02 03 04 05")},
                   {"TELPRV", db::Value("04 78 00 00 00")},
                   {"BIRTHDT", db::Value(QDate(1970, 1, 2))}});
  };
  const int64_t dupont = patient("DUPONT", "Jean");
  // DURAND and DURANT share the letters DUR and DUPONT does not, which gives the patient search
  // below something to leave out.
  const int64_t durand = patient("DURAND", "Léa");
  patient("DURANT", "Paul");
  // day counts from kMonday, so 0 is Monday and 3 is Thursday; duree is in minutes.
  const auto rdv = [&](int64_t user, int64_t pat, int day, int h, int m, int duree, int objet) {
    return AddRow(base, "rdv",
                  {{"Fk_pat", db::Value(pat)},
                   {"Fk_use", db::Value(user)},
                   {"Date_rdv", db::Value(kMonday.addDays(day))},
                   {"Heure_rdv", db::Value(QTime(h, m))},
                   {"Duree", db::Value(duree)},
                   {"Objet", db::Value(objet)},
                   {"Lieu", db::Value(0)},
                   {"Statut", db::Value(1)}});
  };
  // This key is kept because the same appointment is opened again below as the edited one.
  const int64_t edited = rdv(admin, dupont, 0, 9, 0, 90, 1);
  rdv(martin, durand, 0, 10, 0, 45, 2);
  rdv(admin, durand, 2, 14, 0, 30, 0);
  rdv(martin, dupont, 3, 11, 0, 60, 3);

  TF_Data data(config_);
  TfmParam param(config_, data);
  TfmAgenda agenda(config_, data, &param);
  agenda.SetClockForTests([] { return QDateTime(kMonday, QTime(8, 30)); });
  TfmRdv dialog(config_, data, &param, &agenda);
  // The dialog takes the agenda in its constructor, so the agenda can be told of the dialog only
  // once both exist.
  agenda.UseRdvDialog(&dialog);
  agenda.resize(1240, 860);
  agenda.show();
  agenda.SetActive(true);
  agenda.bDayClick(1);

  // A key of -1 opens the dialog for a new appointment. The row must match the time passed beside
  // it: 15:30 is 15 * 60 + 30 = 930 minutes.
  dialog.Setup(-1, static_cast<int>(admin), QTime(15, 30), kMonday, agenda.MinutesToRow(930), 1);
  dialog.show();
  SavePicture(dialog, "rdv_new.png");
  // Finishes the new appointment before the same dialog object is set up again for the stored one.
  dialog.btOkClick(1);
  dialog.Setup(static_cast<int>(edited), static_cast<int>(admin), QTime(9, 0), kMonday,
               agenda.MinutesToRow(540), 1);
  dialog.show();
  SavePicture(dialog, "rdv_edited.png");

  // The search works on the dialog's own patient table through a pointer, so the dialog must
  // outlive it.
  TfmRech search(config_, &dialog.PatientTable(), nullptr);
  search.show();
  search.Edit2()->setText("DUR");
  SavePicture(search, "rdv_search.png");
  search.close();
  dialog.btOkClick(1);

  // The picture's moment, not the run's: no slot before it is proposed.
  TfmDispo dispo(config_, data, &param, agenda.Layout().Users, kMonday.addDays(-1), nullptr,
                 QDateTime(kMonday, QTime(8, 30)));
  // The search runs before the window is shown, so that the picture holds its results.
  dispo.btTrouverClick();
  dispo.show();
  SavePicture(dispo, "rdv_free_slots.png");
  dispo.close();

  // The week's page as the agenda report asks it of an A4 landscape sheet (the report
  // module and its preview are pictured by their own tests).
  ASSERT_EQ(agenda.RenderForPrint(1047, 680), 1);
  // RenderForPrint leaves its page as a bitmap in the program folder. Reading it back shows that
  // the file exists and can be decoded.
  const QImage page(QString::fromStdString((config_.ProgramFolder / "_system.bmp").string()));
  ASSERT_FALSE(page.isNull());
  // QImage::save does not create folders, so the target folder has to exist first.
  QDir().mkpath(SCREENSHOT_FOLDER);
  EXPECT_TRUE(page.save(QDir(SCREENSHOT_FOLDER).filePath("agenda_print_system_bmp.png")));
  agenda.hide();

  TfmAccueil home(config_, data, &agenda, &param);
  home.resize(1400, 860);
  home.show();
  SavePicture(home, "home_page_default_html.png");
  home.hide();

  TfmNews news(config_);
  news.show();
  SavePicture(news, "news.png");
  news.close();
  TfmContact contact(config_);
  contact.show();
  SavePicture(contact, "contact.png");
  contact.close();
  TtfCnil notice(config_);
  notice.show();
  SavePicture(notice, "cnil.png");
  notice.hide();

  // This hook is static and would otherwise still report no connection to later tests in the same
  // process.
  TfmAccueil::SetOnlineForTests(nullptr);
  platform::setResponderForTests(nullptr);
}

}  // namespace
}  // namespace vard99
