// The appointment dialog, the patient search, the free-slot search, the agenda's print
// and the home page's list of today, on both engines, opened from the agenda as the user
// opens them.
#include "records/tfm_rdv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <fstream>
#include <memory>

#include "platform/db/table_model.h"
#include "platform/prompt.h"
#include "platform/report/report.h"
#include "records/agenda_objets.h"
#include "records/tfm_accueil.h"
#include "records/tfm_agenda.h"
#include "records/tfm_dispo.h"
#include "records/tfm_param.h"
#include "records/tfm_rech.h"
#include "reports/tests/report_test_support.h"
#include "reports/tf_print.h"
#include "reports/tf_print2.h"
#include "settings/tfm_options.h"
#include "shell/long_lived.h"
#include "shell/tests/program_db_fixture.h"
#include "shell/vard_application.h"

namespace vard99 {
namespace {

namespace db = platform::db;

// Both clocks set in Start() use this date; the agenda's adds 08:00, an hour before the first row
// of the grid.
const QDate kRdvToday(2026, 12, 16);  // a Wednesday
// The user's messages are compared as whole texts, so a change of wording in the program must be
// repeated here.
const char* const kNoRoom = "Le créneau n'est pas disponible sur cette durée";
const char* const kNotFound = "Erreur : enregistrement non trouvé !";

// Runs `work` on the modal dialog of that name once it is shown; a dialog still open
// afterwards (one the test did not expect) is cancelled and noted.
void WhenModal(const char* name, std::function<void(QWidget*)> work, int* strays = nullptr) {
  // The timer has no parent and deletes itself on both ways out, found or given up. It must be
  // started before the call that opens the dialog, because that call blocks and the ticks are
  // delivered by the dialog's own event loop.
  auto* wait = new QTimer;
  // The counter is shared through a pointer because the lambda's captures are const inside its
  // body; the pointer stays fixed while the number it points to grows.
  auto tries = std::make_shared<int>(0);
  QObject::connect(wait, &QTimer::timeout, [wait, tries, name, work = std::move(work), strays] {
    QWidget* modal = QApplication::activeModalWidget();
    // Another modal dialog on top is not an error, only a reason to keep waiting. That is what
    // lets a test wait for "fmRech" while "fmRdv" is still the active one.
    if (modal == nullptr || modal->objectName() != QLatin1String(name)) {
      if (++*tries > 100000) {
        ADD_FAILURE() << name << " was not shown";
        wait->deleteLater();
        wait->stop();
      }
      return;
    }
    // Stopped before `work` runs, since `work` may open further dialogs whose loops would fire
    // this timer again and start it a second time. deleteLater() takes effect only once control is
    // back in the present loop, so the captures stay valid meanwhile.
    wait->stop();
    wait->deleteLater();
    work(modal);
    // The check is queued, so a dialog that `work` has just closed is no longer modal when it
    // runs. The context object and the QPointer cover a dialog destroyed in between. A window that
    // is shown again before the check has run would be cancelled by it, which is why some places
    // below process events first.
    QTimer::singleShot(0, modal, [modal = QPointer<QWidget>(modal), strays] {
      if (modal != nullptr && QApplication::activeModalWidget() == modal) {
        if (strays != nullptr) ++*strays;
        static_cast<QDialog*>(modal.data())->reject();
      }
    });
  });
  wait->start(0);
}

// Searches all descendants by object name and type. A miss is recorded as a failure but null is
// still returned, and the callers use the result without testing it.
template <typename T>
T* Child(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// click() runs the connected handlers before it returns, so the next line of a test already sees
// their effect. Qt ignores it on a disabled button.
void Click(QWidget* w, const char* name) {
  Child<QPushButton>(w, name)->click();
}

// Fixture of the dialog tests. Start() builds the program's windows inside a VardApplication; a
// test then queues its dialog work with WhenModal() and opens the dialog with DoubleClick() or a
// button of the agenda, which returns once the dialog has closed. Only then are the table, the
// grid and the messages examined.
class TfmRdvTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::setResponderForTests(&responder_);
    ObjetTables() = DesignObjets();
    admin_ = std::stoi(
        texts("SELECT \"PK_USE\" FROM \"Users\" WHERE \"NOM\" = ?", {db::Value("ADMIN")}).at(0));
    martin_ = add("Users", {{"NOM", "MARTIN"}});
    dupont_ = add("Patient", {{"NOM", "DUPONT"},
                              {"PRENOM", "Jean"},
                              {"TELOFF", "0102030405"},
                              {"BIRTHDT", QDate(1960, 3, 4)}});
    // Three names begin with "DUR": two DURAND who differ in first name, and one DURANT. Léa has
    // no birth date, which the duplicate test relies on when it types her name without one.
    durand_ = add("Patient", {{"NOM", "DURAND"}, {"PRENOM", "Léa"}});
    add("Patient", {{"NOM", "DURAND"}, {"PRENOM", "Paul"}, {"BIRTHDT", QDate(1980, 1, 2)}});
    add("Patient", {{"NOM", "DURANT"}, {"PRENOM", "Anne"}, {"BIRTHDT", QDate(1990, 1, 2)}});
  }
  void TearDown() override {
    // The checks still queued run on this test's windows, not on the next test's.
    QCoreApplication::processEvents();
    // The windows were built on data(), so they go before the base class takes it down. The
    // pointer is null when a test was skipped before Start().
    app_.reset();
    ProgramDbTest::TearDown();
    platform::setResponderForTests(nullptr);
  }
  // The program's windows of the agenda, with ADMIN logged in; Wednesday closes at
  // `wednesdayEnd` (hours) when given.
  void Start(const std::string& agenda = {}) {
    // The argument is copied as it stands below the section title. It has to be written before the
    // windows that are built on config_.
    std::ofstream(config_.ProgramSettings(), std::ios::binary) << "[Agenda]\n" << agenda;
    app_ = std::make_unique<VardApplication>(config_);
    app_->AdoptWindow("TfmOptions", std::make_unique<TfmOptions>(config_, data()));
    // The home page lists the appointments of the logged-in user, so ADMIN's key is entered in the
    // options before that page is created.
    LongLived<TfmOptions>()->Edit([this](Settings& s) { s.User = QString::number(admin_); });
    app_->AdoptWindow("TfmParam", std::make_unique<TfmParam>(config_, data()));
    auto agendaWindow = std::make_unique<TfmAgenda>(config_, data());
    agendaWindow->SetClockForTests([] { return QDateTime(kRdvToday, QTime(8, 0)); });
    app_->AdoptWindow("TfmAgenda", std::move(agendaWindow));
    app_->AdoptWindow("TfmAccueil", std::make_unique<TfmAccueil>(config_, data()));
    auto rdv = std::make_unique<TfmRdv>(config_, data());
    // The dialog has a clock of its own that gives only a date; it must agree with the agenda's,
    // as a new patient's DATE_PAT is taken from it.
    rdv->SetClockForTests([] { return kRdvToday; });
    app_->AdoptWindow("TfmRdv", std::move(rdv));
    Agenda().resize(1100, 800);
    Agenda().show();
    Agenda().SetActive(true);
  }
  // Usable only after Start(), since it dereferences app_ and the window found under that name.
  TfmAgenda& Agenda() { return *app_->Window<TfmAgenda>("TfmAgenda"); }
  TfmAccueil& Home() { return *app_->Window<TfmAccueil>("TfmAccueil"); }
  int64_t Rdv(int64_t user, QDate day, QTime time, int duree, int64_t patient = 0) {
    return add("rdv", {{"Fk_pat", patient != 0 ? patient : dupont_},
                       {"Fk_use", user},
                       {"Date_rdv", day},
                       {"Heure_rdv", time},
                       {"Duree", duree},
                       {"Objet", 0},
                       {"Lieu", 0},
                       {"Statut", 0}});
  }
  // Two practitioners from today: ADMIN then MARTIN, two title rows, 09:00 on row 2.
  static int Col(int day, int user) { return 2 * day + user + 1; }
  // 11:00 gives (660 - 540) / 30 + 2 = 6. Minutes within a half hour are dropped.
  static int Row(int hour, int minute = 0) { return (hour * 60 + minute - 540) / 30 + 2; }
  // The day passed to Col() counts from Monday, so today is Col(2, 0) = 5 for ADMIN and Col(2, 1)
  // = 6 for MARTIN.
  static constexpr int kWednesday = 2;  // the week shown starts on Monday
  // The move tells the agenda which cell is meant, as the double click carries none. The second
  // call blocks while the dialog is open, so WhenModal() has to come before it.
  void DoubleClick(int col, int row) {
    Agenda().dayGridMouseMove(col, row);
    Agenda().dayGridDblClick();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& r : responder_.asked()) out.push_back(r.text);
    return out;
  }
  // One line per appointment in the order of the keys, with day, time, length and patient joined.
  std::vector<std::string> StoredRdv() {
    return texts(
        "SELECT \"Date_rdv\" || ' ' || \"Heure_rdv\" || ' ' || \"Duree\" || ' ' || \"Fk_pat\" "
        "FROM \"rdv\" ORDER BY \"Pk_rdv\"");
  }
  // "&Rechercher" in the dialog, the first patient whose name begins with `name` taken.
  static void Choose(QWidget* dialog, const char* name) {
    // Queued before the click below, which returns only after the search has closed. The name is
    // held as a plain pointer and must therefore outlive the search; the callers pass literals.
    WhenModal("fmRech", [name](QWidget* search) {
      Child<QLineEdit>(search, "Edit2")->setText(QString::fromUtf8(name));
      Click(search, "btnOk");
    });
    Click(dialog, "btFind");
  }
  // Reads the first column of the home page's list. A cell without an item counts as an empty
  // text, so a day without appointments gives one empty line, not an empty list.
  QStringList Recap() {
    auto* grid = Child<QTableWidget>(&Home(), "sgRecap");
    QStringList lines;
    for (int r = 0; r < grid->rowCount(); ++r)
      lines << (grid->item(r, 0) != nullptr ? grid->item(r, 0)->text() : QString());
    return lines;
  }

  platform::ScriptedResponder responder_;
  std::unique_ptr<VardApplication> app_;
  int64_t admin_ = 0, martin_ = 0, dupont_ = 0, durand_ = 0;
};

TEST_P(TfmRdvTest, ALengthRunningIntoAClosedSlotIsRefusedAndTheDialogStays) {
  // Wednesday closes at 10:00: its 10:30 slot is closed.
  Start("plageActive=1\nstartplage3=9\nendplage3=10\n");
  int strays = 0;
  bool stayed = false;
  // From 09:30, 90 minutes need the 09:30, 10:00 and 10:30 slots and the last one is closed. 60
  // minutes need only the first two, and the 10:00 slot is still accepted with an end of 10.
  WhenModal(
      "fmRdv",
      [&](QWidget* dialog) {
        Choose(dialog, "DUPONT");
        Child<QSpinBox>(dialog, "udDuree")->setValue(90);
        Click(dialog, "btOk");
        // Noted at once, because the second OK closes the dialog and the state could not be seen
        // after DoubleClick() returns.
        stayed = dialog->isVisible();
        Child<QSpinBox>(dialog, "udDuree")->setValue(60);
        Click(dialog, "btOk");
      },
      &strays);
  DoubleClick(Col(kWednesday, 0), Row(9, 30));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{kNoRoom});
  ASSERT_EQ(count("rdv"), 1);
  const TCellObject* stored = Agenda().Layout().Object(Col(kWednesday, 0), Row(9, 30));
  ASSERT_NE(stored, nullptr);
  // Two slots of 30 minutes: the accepted 60 were stored, not the refused 90.
  EXPECT_EQ(stored->Slots, 2);
}

TEST_P(TfmRdvTest, EditingLongerExaminesOnlyTheNewSlots) {
  // The 45 minutes end at 09:45, partway through the 09:30 slot, and the next appointment begins
  // at 10:00.
  const int64_t key = Rdv(admin_, kRdvToday, QTime(9, 0), 45);
  Rdv(admin_, kRdvToday, QTime(10, 0), 30, durand_);
  Start();
  // 45 minutes hold one whole slot and a partial one: 60 fits over its own tail, 90 not.
  WhenModal("fmRdv", [&](QWidget* dialog) {
    auto* rdv = static_cast<TfmRdv*>(dialog);
    // 45 minutes contain one full slot of 30; the remaining 15 do not count as whole.
    EXPECT_EQ(rdv->WholeLength(), 30);
    EXPECT_EQ(Child<QLineEdit>(dialog, "eNom")->text(), "DUPONT");
    EXPECT_TRUE(Child<QLineEdit>(dialog, "eNom")->isReadOnly());
    // 90 minutes would reach the 10:00 slot, held by the other patient. 60 only add the 09:30
    // slot, which this appointment already partly fills itself.
    Child<QSpinBox>(dialog, "udDuree")->setValue(90);
    Click(dialog, "btOk");
    Child<QSpinBox>(dialog, "udDuree")->setValue(60);
    Click(dialog, "btOk");
  });
  DoubleClick(Col(kWednesday, 0), Row(9));
  EXPECT_EQ(Messages(), std::vector<std::string>{kNoRoom});
  EXPECT_EQ(texts("SELECT \"Duree\" FROM \"rdv\" WHERE \"Pk_rdv\" = ?", {db::Value(key)}),
            std::vector<std::string>{"60"});
}

TEST_P(TfmRdvTest, AnAppointmentDeletedMeanwhileStoresNothing) {
  const int64_t key = Rdv(admin_, kRdvToday, QTime(9, 0), 30);
  Start();
  // Deleted after the agenda was drawn, so the double click still opens the dialog on an
  // appointment that is no longer in the table.
  ASSERT_OK(db().execute("DELETE FROM \"rdv\" WHERE \"Pk_rdv\" = ?", {db::Value(key)}));
  int strays = 0;
  WhenModal(
      "fmRdv",
      [&](QWidget* dialog) {
        // OK must report the loss, keep the dialog open and not insert a new row in place of the
        // old one. Cancel is then the way out, and the count stays at 0.
        Click(dialog, "btOk");
        EXPECT_TRUE(dialog->isVisible());
        Click(dialog, "bCancel");
      },
      &strays);
  DoubleClick(Col(kWednesday, 0), Row(9));
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{kNotFound});
  EXPECT_EQ(count("rdv"), 0);
}

TEST_P(TfmRdvTest, ANewPatientAndItsAppointmentAreStoredTogetherAndListedToday) {
  Start();
  // The list starts empty, so the line expected at the end can only come from the appointment
  // stored here.
  EXPECT_EQ(Recap(), QStringList{QString()});
  const int64_t patients = count("Patient");
  WhenModal("fmRdv", [&](QWidget* dialog) {
    // "Nouveau" unlocks the name fields, which are read-only while an existing patient is shown.
    Click(dialog, "btNew");
    EXPECT_FALSE(Child<QLineEdit>(dialog, "eNom")->isReadOnly());
    Child<QLineEdit>(dialog, "eNom")->setText("LEROY");
    Child<QLineEdit>(dialog, "ePrenom")->setText("Marc");
    Child<QLineEdit>(dialog, "eTelMobile")->setText("0611223344");
    Click(dialog, "btOk");
  });
  DoubleClick(Col(kWednesday, 0), Row(11));
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(count("Patient"), patients + 1);
  const std::string leroy =
      texts("SELECT \"PK_PAT\" FROM \"Patient\" WHERE \"NOM\" = 'LEROY'").at(0);
  // The creation date comes from the dialog's clock. The first ten characters keep the day,
  // whatever the engine writes after it.
  EXPECT_EQ(
      texts("SELECT \"DATE_PAT\" FROM \"Patient\" WHERE \"NOM\" = 'LEROY'").at(0).substr(0, 10),
      "2026-12-16");
  ASSERT_EQ(StoredRdv().size(), 1u);
  // The appointment must carry the key the new patient received in the same OK.
  EXPECT_EQ(texts("SELECT \"Fk_pat\" FROM \"rdv\"").at(0), leroy);
  EXPECT_EQ(texts("SELECT \"Duree\" FROM \"rdv\"").at(0), "30");
  EXPECT_NE(Agenda().Layout().Object(Col(kWednesday, 0), Row(11)), nullptr);
  // The test asks for no refresh: storing the appointment has to update the home page by itself.
  EXPECT_EQ(Recap(), QStringList{"11:00: LEROY Marc - 30mn"});
}

TEST_P(TfmRdvTest, APatientTheIndexRefusesKeepsTheDialogAndStoresNothing) {
  Start();
  const int64_t patients = count("Patient");
  int strays = 0;
  bool stayed = false;
  WhenModal(
      "fmRdv",
      [&](QWidget* dialog) {
        Click(dialog, "btNew");
        // Collides with the stored DURAND Léa although the name is typed in lower case; neither
        // has a birth date.
        Child<QLineEdit>(dialog, "eNom")->setText("durand");
        Child<QLineEdit>(dialog, "ePrenom")->setText("Léa");
        Click(dialog, "btOk");
        stayed = dialog->isVisible();
        Click(dialog, "bCancel");
      },
      &strays);
  DoubleClick(Col(kWednesday, 0), Row(11));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Référence existante !"});
  // Neither row may remain: a refused patient must not leave an appointment behind either.
  EXPECT_EQ(count("Patient"), patients);
  EXPECT_EQ(count("rdv"), 0);
}

TEST_P(TfmRdvTest, WithoutAnyPatientOkAsksForOneAndStoresOnlyOnceOneIsTyped) {
  // Emptied before Start(), so the windows are built on a table that has no patient at all.
  ASSERT_OK(db().execute("DELETE FROM \"Patient\""));
  Start();
  int strays = 0;
  bool stayed = false;
  WhenModal(
      "fmRdv",
      [&](QWidget* dialog) {
        // The first OK finds no patient to book and must only ask for one. The same dialog then
        // accepts a newly typed patient, which shows that the refusal left it usable.
        Click(dialog, "btOk");
        stayed = dialog->isVisible();
        Click(dialog, "btNew");
        Child<QLineEdit>(dialog, "eNom")->setText("LEROY");
        Child<QLineEdit>(dialog, "ePrenom")->setText("Marc");
        Click(dialog, "btOk");
      },
      &strays);
  DoubleClick(Col(kWednesday, 0), Row(11));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Aucun patient pour ce rendez-vous : "
                                                 "recherchez-le ou créez-le avec « Nouveau »."});
  ASSERT_EQ(count("rdv"), 1);
  EXPECT_EQ(texts("SELECT \"Fk_pat\" FROM \"rdv\""),
            texts("SELECT \"PK_PAT\" FROM \"Patient\" WHERE \"NOM\" = 'LEROY'"));
}

TEST_P(TfmRdvTest, ANewAppointmentBooksNobodyUntilAPatientIsChosen) {
  Start();
  int strays = 0;
  // Collects the name field and the outcome of OK in turn; the whole sequence is compared once
  // after the dialog has closed.
  std::vector<QString> shown;
  TfmRech* firstSearch = nullptr;
  WhenModal(
      "fmRdv",
      [&](QWidget* dialog) {
        auto* rdv = static_cast<TfmRdv*>(dialog);
        shown.push_back(Child<QLineEdit>(dialog, "eNom")->text());
        Click(dialog, "btOk");
        shown.push_back(dialog->isVisible() ? "stays" : "closed");
        // A search cancelled chooses nobody either.
        WhenModal("fmRech", [](QWidget* search) {
          Child<QLineEdit>(search, "Edit2")->setText("DURAND");
          Click(search, "btnCancel");
        });
        Click(dialog, "btFind");
        // The check queued after the cancelled search runs now, not on the next showing.
        QCoreApplication::processEvents();
        // Remembered to prove that the next search reuses this window, so that repeated searches
        // do not pile up children in the dialog.
        firstSearch = rdv->SearchWindow();
        shown.push_back(Child<QLineEdit>(dialog, "eNom")->text());
        Click(dialog, "btOk");
        shown.push_back(dialog->isVisible() ? "stays" : "closed");
        // The same search window serves again.
        Choose(dialog, "DURAND");
        EXPECT_EQ(rdv->SearchWindow(), firstSearch);
        EXPECT_EQ(dialog->findChildren<TfmRech*>().size(), 1);
        shown.push_back(Child<QLineEdit>(dialog, "eNom")->text());
        Click(dialog, "btOk");
      },
      &strays);
  DoubleClick(Col(kWednesday, 0), Row(11));
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(shown, (std::vector<QString>{"", "stays", "", "stays", "DURAND"}));
  const char* const noPatient =
      "Aucun patient pour ce rendez-vous : recherchez-le ou créez-le avec « Nouveau ».";
  // Two refusals, two messages: one before any search and one after the cancelled search, although
  // "DURAND" had been typed there.
  EXPECT_EQ(Messages(), (std::vector<std::string>{noPatient, noPatient}));
  EXPECT_EQ(texts("SELECT \"Fk_pat\" FROM \"rdv\""),
            std::vector<std::string>{std::to_string(durand_)});

  // The next new appointment starts empty again.
  WhenModal("fmRdv", [&](QWidget* dialog) {
    // The TfmRdv window is the same one as before, since the application owns it, so the patient
    // chosen last must have been cleared from it.
    EXPECT_EQ(Child<QLineEdit>(dialog, "eNom")->text(), "");
    Click(dialog, "bCancel");
  });
  DoubleClick(Col(kWednesday, 0), Row(14));
}

TEST_P(TfmRdvTest, TheSearchFindsTheFirstNameBeginningWithTheText) {
  Start();
  WhenModal("fmRdv", [&](QWidget* dialog) {
    auto* rdv = static_cast<TfmRdv*>(dialog);
    WhenModal("fmRech", [&](QWidget* search) {
      // Typing alone moves the patient table, without a click in the list. Of the three names that
      // match, DURAND Léa comes first.
      Child<QLineEdit>(search, "Edit2")->setText("DUR");
      EXPECT_EQ(rdv->PatientTable().value("NOM").asString(), "DURAND");
      EXPECT_EQ(rdv->PatientTable().value("PRENOM").asString(), "Léa");
      auto* list = Child<QTableView>(search, "lstPatient");
      const int row = list->currentIndex().row();
      // The selected row of the list and the table's record number must stay in step, because the
      // choice is read from the table.
      EXPECT_EQ(row, rdv->PatientTable().recNo());
      auto* model = list->model();
      EXPECT_EQ(model->index(row, 0).data().toString(), "DURAND");
      QStringList titles;
      for (int c = 0; c < 3; ++c) titles << model->headerData(c, Qt::Horizontal).toString();
      EXPECT_EQ(titles, (QStringList{"Nom", "Prénom", "Date de nais."}));
      // Lower case finds DURANT as well, and the search starts again from the new text, not from
      // the row reached before.
      Child<QLineEdit>(search, "Edit2")->setText("durant");
      EXPECT_EQ(rdv->PatientTable().value("NOM").asString(), "DURANT");
      Click(search, "btnOk");
    });
    Click(dialog, "btFind");
    EXPECT_EQ(Child<QLineEdit>(dialog, "eNom")->text(), "DURANT");
    Click(dialog, "btOk");
  });
  // Opened in MARTIN's column, so the stored practitioner must be his and not the logged-in ADMIN.
  DoubleClick(Col(kWednesday, 1), Row(14));
  const std::string durant =
      texts("SELECT \"PK_PAT\" FROM \"Patient\" WHERE \"NOM\" = 'DURANT'").at(0);
  EXPECT_EQ(texts("SELECT \"Fk_pat\" FROM \"rdv\"").at(0), durant);
  EXPECT_EQ(texts("SELECT \"Fk_use\" FROM \"rdv\"").at(0), std::to_string(martin_));
}

TEST_P(TfmRdvTest, AFreeSlotTakenOpensANewAppointmentThere) {
  // The first appointment lasts until 11:00 and the second, inside it, ends at 10:00. The search
  // has to keep the latest end: taking the end of the last one read would offer 10:00 instead of
  // 11:00.
  Rdv(admin_, kRdvToday, QTime(9, 0), 120);
  Rdv(admin_, kRdvToday, QTime(9, 30), 30);
  Start();
  QStringList lines;
  WhenModal("fmDispo", [&](QWidget* dialog) {
    auto* dispo = static_cast<TfmDispo*>(dialog);
    // The week shown starts on Monday 14: the search starts today, not on a day past,
    // and before any search no row offers a slot.
    EXPECT_EQ(dispo->eDate()->text(), "16/12/2026");
    EXPECT_TRUE(dispo->sg()->item(0, 1)->icon().isNull());
    Click(dialog, "btTrouver");
    for (int r = 0; r < dispo->sg()->rowCount(); ++r) lines << dispo->sg()->item(r, 0)->text();
    WhenModal("fmRdv", [](QWidget* rdv) {
      Choose(rdv, "DUPONT");
      Click(rdv, "btOk");
    });
    // Row 1 is 11:30. The call opens the appointment dialog and blocks until it closes, so the
    // work on that dialog is queued first.
    dispo->sgClick(1, 1);
  });
  Agenda().bDispoClick();
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], "16/12/2026 - 11:00");
  EXPECT_EQ(lines[1], "16/12/2026 - 11:30");
  ASSERT_EQ(count("rdv"), 3);
  // The newest key comes first, because the 09:30 appointment seeded above also lasts 30 minutes.
  EXPECT_EQ(texts("SELECT \"Heure_rdv\" FROM \"rdv\" WHERE \"Duree\" = 30 ORDER BY \"Pk_rdv\" DESC")
                .at(0)
                .substr(0, 5),
            "11:30");

  // A row without a slot takes nothing: the list stays open.
  int strays = 0;
  bool stayed = false;
  WhenModal(
      "fmDispo",
      [&](QWidget* dialog) {
        // No search has been made since this opening, so row 4 holds no slot and the click must
        // neither close the list nor open a dialog.
        static_cast<TfmDispo*>(dialog)->sgClick(4, 1);
        stayed = dialog->isVisible();
        static_cast<QDialog*>(dialog)->reject();
      },
      &strays);
  Agenda().bDispoClick();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(count("rdv"), 3);
}

TEST_P(TfmRdvTest, AFreeSlotMadeLongerThanItsRoomIsRefusedAsFromTheGrid) {
  // 09:30 is free for 30 minutes: 10:00 is booked.
  Rdv(admin_, kRdvToday, QTime(10, 0), 30);
  Start();
  int strays = 0;
  bool stayed = false;
  WhenModal(
      "fmDispo",
      [&](QWidget* dialog) {
        auto* dispo = static_cast<TfmDispo*>(dialog);
        dispo->eDate()->setText("16/12/2026");
        Click(dialog, "btTrouver");
        // Row 0 is 09:00 and row 1 is 09:30, the last slot before the booked 10:00.
        EXPECT_EQ(dispo->sg()->item(1, 0)->text(), "16/12/2026 - 09:30");
        WhenModal(
            "fmRdv",
            [&](QWidget* rdv) {
              Choose(rdv, "DURAND");
              Child<QComboBox>(rdv, "cbDuree")->setCurrentIndex(1);
              // The handler is called directly with the index: 1 sets 60 minutes, which would run
              // into 10:00, and 0 goes back to 30, which fits.
              static_cast<TfmRdv*>(rdv)->cbDureeChange(1);
              EXPECT_EQ(Child<QSpinBox>(rdv, "udDuree")->value(), 60);
              Click(rdv, "btOk");
              stayed = rdv->isVisible();
              static_cast<TfmRdv*>(rdv)->cbDureeChange(0);
              Click(rdv, "btOk");
            },
            &strays);
        // Both dialogs count into the same `strays`, so one left open at either level is noticed.
        dispo->sgClick(1, 1);
      },
      &strays);
  Agenda().bDispoClick();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{kNoRoom});
  const auto stored =
      texts("SELECT \"Heure_rdv\" FROM \"rdv\" WHERE \"Fk_pat\" = ?", {db::Value(durand_)});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].substr(0, 5), "09:30");
  EXPECT_EQ(texts("SELECT \"Duree\" FROM \"rdv\" WHERE \"Fk_pat\" = ?", {db::Value(durand_)}),
            std::vector<std::string>{"30"});
}

TEST_P(TfmRdvTest, AnotherPractitionerChosenInTheDialogIsCheckedAtHisOwnAppointments) {
  const int64_t key = Rdv(admin_, kRdvToday, QTime(11, 0), 30);
  // The same time is taken in the other practitioner's column, so the change of name alone, with
  // day and time untouched, creates the conflict.
  Rdv(martin_, kRdvToday, QTime(11, 0), 30, durand_);
  Start();
  int strays = 0;
  WhenModal(
      "fmRdv",
      [&](QWidget* dialog) {
        auto* user = Child<QComboBox>(dialog, "DBLuser");
        // Chosen by name, so the test does not depend on the order of the combo box.
        user->setCurrentIndex(user->findText("MARTIN"));
        Click(dialog, "btOk");
        EXPECT_TRUE(dialog->isVisible());
        // Its own time, unchanged, stores without a question.
        user->setCurrentIndex(user->findText("ADMIN"));
        Click(dialog, "btOk");
      },
      &strays);
  DoubleClick(Col(kWednesday, 0), Row(11));
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{kNoRoom});
  EXPECT_EQ(texts("SELECT \"Fk_use\" FROM \"rdv\" WHERE \"Pk_rdv\" = ?", {db::Value(key)}),
            std::vector<std::string>{std::to_string(admin_)});
}

TEST_P(TfmRdvTest, PrintingAWeekOfThreeIsRefusedAndTheDayIsPreviewedWithItsPicture) {
  // A third practitioner puts the week over the limit of two. The refusal must come before any
  // drawing, hence the check that no bitmap exists.
  add("Users", {{"NOM", "PETIT"}});
  Start();
  app_->AdoptPrint(std::make_shared<TF_Print>(config_, true));
  EXPECT_TRUE(Child<QPushButton>(&Agenda(), "bPrint")->isVisibleTo(&Agenda()));
  Agenda().bPrintClick();
  EXPECT_EQ(Messages(),
            std::vector<std::string>{
                "Pour une meilleure lisibilité, l'impression est limitée à 2 utilisateurs"});
  const std::filesystem::path bitmap = config_.ProgramFolder / "_system.bmp";
  EXPECT_FALSE(std::filesystem::exists(bitmap));
  // The day view on today ("Aujourd'hui"): the week shown begins on Monday.
  Agenda().bDayClick(0);
  // Two days on from Monday 14, which is Wednesday 16, the date expected in the title.
  Agenda().ChangeDate(2);
  int previews = 0;
  // The agenda previews even with the preview option off.
  WhenModal("fmPreview", [&](QWidget* preview) {
    ++previews;
    preview->close();
  });
  Agenda().bPrintClick();
  // Counted because a preview that never appears would otherwise show up only through WhenModal()
  // giving up.
  EXPECT_EQ(previews, 1);
  EXPECT_FALSE(Agenda().PrintLandscape());
  EXPECT_EQ(Agenda().PrintTitle(), "Agenda du mercredi 16 déc. 2026");
  const QImage page(QString::fromStdString(bitmap.string()));
  ASSERT_FALSE(page.isNull());
  // Letter in portrait less quarter-inch margins, the title and the footer band.
  EXPECT_EQ(page.width(), 768);
  // At 96 pixels per inch the width is (8.5 - 0.5) * 96 = 768. The height is (11 - 0.5) * 96 =
  // 1008, less 80 for the title and the footer, which gives 928.
  EXPECT_EQ(page.height(), 928);
  platform::report::Report* report = app_->Print()->Print2().Layout("ppAgenda");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->orientation, QPageLayout::Portrait);
  EXPECT_EQ(report->find<platform::report::Label>("ppAgenTitle")->text,
            "Agenda du mercredi 16 déc. 2026");
  const auto* picture = report->find<platform::report::Picture>("ppImage1");
  EXPECT_EQ(picture->bounds, QRectF(0, 0, 768, 928));
  EXPECT_EQ(picture->image.size(), page.size());
  // A width of 0 is refused with -1.
  EXPECT_EQ(Agenda().RenderForPrint(0, 100), -1);

  // The month in landscape: the picture takes the long side.
  Agenda().bDayClick(2);
  // The portrait picture is removed, so the size read at the end can only come from the second
  // print.
  std::filesystem::remove(bitmap);
  WhenModal("fmPreview", [&](QWidget* preview) {
    ++previews;
    preview->close();
  });
  Agenda().bPrintClick();
  EXPECT_EQ(previews, 2);
  EXPECT_TRUE(Agenda().PrintLandscape());
  // The pointer obtained at the first print is still good: the same report object is turned to
  // landscape, not replaced.
  EXPECT_EQ(report->orientation, QPageLayout::Landscape);
  // The sides change places: 1008 is now the width, and 768 less the same 80 leaves a height of
  // 688.
  EXPECT_EQ(QImage(QString::fromStdString(bitmap.string())).size(), QSize(1008, 688));
}

TEST_P(TfmRdvTest, TheAgendaReportStretchesThePictureGivenWidthFirstAndPrintsItsTitle) {
  Start();
  TF_Print print(config_, true);
  // The 50 by 20 picture is deliberately unlike the 1000 by 700 asked for, in size and in
  // proportion, so swapped or copied dimensions would show.
  QImage drawn(50, 20, QImage::Format_RGB888);
  drawn.fill(Qt::blue);
  ASSERT_TRUE(
      drawn.save(QString::fromStdString((config_.ProgramFolder / "_system.bmp").string()), "BMP"));
  platform::report::Report* r =
      print.Print2().PrepareAgenda("Agenda du 16 déc. 2026", "", 1000, 700);
  ASSERT_NE(r, nullptr);
  const auto* picture = r->find<platform::report::Picture>("ppImage1");
  // The frame takes the numbers given, width first, while the picture keeps its own 50 by 20
  // pixels and is stretched only when drawn.
  EXPECT_EQ(picture->bounds, QRectF(0, 0, 1000, 700));
  EXPECT_TRUE(picture->stretch);
  EXPECT_EQ(picture->image.size(), QSize(50, 20));
  EXPECT_EQ(r->find<platform::report::Label>("ppUser")->text, "");
  const QString pdf = QString::fromStdString((config_.ProgramFolder / "agenda.pdf").string());
  // The title is looked for in the text of a real PDF, which proves that it is printed and not
  // merely set on the label.
  ASSERT_TRUE(r->printToPdf(pdf));
  EXPECT_TRUE(platform::report::testing::pdfText(pdf).contains("Agenda du 16 déc. 2026"));
  // Without the page picture the report prints an empty picture, not the last one.
  std::filesystem::remove(config_.ProgramFolder / "_system.bmp");
  r = print.Print2().PrepareAgenda("Agenda", "", 1000, 700);
  EXPECT_TRUE(r->find<platform::report::Picture>("ppImage1")->image.isNull());
}

// Without this line the TEST_P bodies above would be compiled but not run.
INSTANTIATE_PROGRAM_DB_TEST(TfmRdvTest);

}  // namespace
}  // namespace vard99
