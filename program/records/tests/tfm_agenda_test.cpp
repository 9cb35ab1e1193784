// The appointment book on both engines: the week read from table rdv, moving, deleting
// and opening an appointment, today's list, and the practitioners after an account change.
#include "records/tfm_agenda.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "accounts/tfm_user.h"
#include "platform/prompt.h"
#include "records/agenda_objets.h"
#include "records/tfm_param.h"
#include "settings/tfm_options.h"
#include "shell/long_lived.h"
#include "shell/tests/program_db_fixture.h"
#include "shell/vard_application.h"

namespace vard99 {
namespace {

namespace db = platform::db;
using platform::Answer;

// The clock handed to the agenda in Open() returns this date, so the week under test runs from
// Monday 14 to Sunday 20 December 2026 whatever day the machine is on.
const QDate kToday(2026, 12, 16);  // a Wednesday

// Fixture of the agenda tests. SetUp() leaves two practitioners and two patients in the database;
// a test adds appointments with Rdv(), builds the windows with Open(), then calls the grid's
// handlers directly with cells computed by Col() and Row(). Results are read back from the table
// through Stored() and count(), from the agenda's Layout(), and from Messages() for what the user
// would have been told.
class TfmAgendaTest : public ProgramDbTest {
 protected:
  // A skip or fatal failure in the base SetUp() only returns from that function, so it is tested
  // again here before the database is touched.
  void SetUp() override {
    ProgramDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::setResponderForTests(&responder_);
    // The purposes are reached through an assignable accessor and are set anew for each test,
    // because the hint and list texts below ("Soin", "Examen Clinique") and ObjetColour() are
    // compared with the design values.
    ObjetTables() = DesignObjets();
    // The settings hold an empty Agenda section, so no opening hours are set. The temporary stream
    // closes at the end of the statement, which puts the file on disk before any window is built.
    std::ofstream(config_.ProgramSettings(), std::ios::binary) << "[Agenda]\n";
    admin_ = std::stoi(
        texts("SELECT \"PK_USE\" FROM \"Users\" WHERE \"NOM\" = ?", {db::Value("ADMIN")}).at(0));
    // MARTIN is added after ADMIN, and Col() counts on that order: ADMIN is practitioner 0 and
    // MARTIN is 1.
    martin_ = add("Users", {{"NOM", "MARTIN"}});
    patient_ = add("Patient", {{"NOM", "DUPONT"},
                               {"PRENOM", "Jean"},
                               {"TELOFF", "0102030405"},
                               {"BIRTHDT", QDate(1960, 3, 4)}});
    other_ = add("Patient", {{"NOM", "DURAND"}, {"PRENOM", "Léa"}, {"BIRTHDT", QDate(1971, 5, 6)}});
  }
  void TearDown() override {
    // The agenda goes before the TfmParam it was given as a plain pointer, and both go before the
    // base class takes down the data they were built on. The responder is detached last, while
    // responder_ still exists. After a skipped SetUp() both pointers are null and reset() does
    // nothing.
    agenda_.reset();
    param_.reset();
    ProgramDbTest::TearDown();
    platform::setResponderForTests(nullptr);
  }
  // Inserts a row straight into the table and returns its key; patient 0 means patient_. The
  // agenda is not told, so a call made after Open() plays the part of another workstation.
  int64_t Rdv(int64_t user, QDate day, QTime time, int duree, int objet = 0, int64_t patient = 0) {
    return add("rdv", {{"Fk_pat", patient != 0 ? patient : patient_},
                       {"Fk_use", user},
                       {"Date_rdv", day},
                       {"Heure_rdv", time},
                       {"Duree", duree},
                       {"Objet", objet},
                       {"Lieu", 0},
                       {"Statut", 0}});
  }
  // Builds and shows the agenda. The clock must be set before show() and SetActive(true),
  // otherwise the first week would come from the real date. Call it once per test, after the
  // appointments that the first drawing has to contain: a second call would replace param_ while
  // the previous agenda built on it still exists.
  TfmAgenda& Open() {
    param_ = std::make_unique<TfmParam>(config_, data());
    agenda_ = std::make_unique<TfmAgenda>(config_, data(), param_.get());
    agenda_->SetClockForTests([] { return QDateTime(kToday, QTime(10, 0)); });
    agenda_->resize(1100, 800);
    agenda_->show();
    agenda_->SetActive(true);
    return *agenda_;
  }
  // Two practitioners, ADMIN then MARTIN, two title rows, 09:00 on row 2; `day` counts from
  // today, a Wednesday, in the week shown from Monday.
  static int Col(int day, int user) { return 2 * (day + 2) + user + 1; }
  // 09:00 is minute 540 and gives row 2, below the two title rows; 14:30 is 870, so 330 / 30 + 2 =
  // 13. The division drops the remainder, so 09:45 falls in the 09:30 row.
  static int Row(int hour, int minute = 0) { return (hour * 60 + minute - 540) / 30 + 2; }
  // Gives the day, the time cut to minutes, and the practitioner's key as text, so that one
  // comparison covers a whole move. The result is empty when the row no longer exists.
  std::vector<std::string> Stored(int64_t key) {
    db::ResultSet rs;
    EXPECT_OK(db().query(
        "SELECT \"Date_rdv\", \"Heure_rdv\", \"Fk_use\" FROM \"rdv\" WHERE \"Pk_rdv\" = ?",
        {db::Value(key)}, &rs));
    if (rs.rows.empty()) return {};
    return {rs.rows[0][0].asDate().toString(Qt::ISODate).toStdString(),
            rs.rows[0][1].asTime().toString("HH:mm").toStdString(),
            std::to_string(rs.rows[0][2].asInt64())};
  }
  // The list accumulates over the whole test and is not emptied between steps, so an expected
  // value must include the earlier messages too.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& r : responder_.asked()) out.push_back(r.text);
    return out;
  }

  platform::ScriptedResponder responder_;
  std::unique_ptr<TfmParam> param_;
  std::unique_ptr<TfmAgenda> agenda_;
  int64_t admin_ = 0, martin_ = 0, patient_ = 0, other_ = 0;
};

TEST_P(TfmAgendaTest, TheWeekShowsEachPractitionersAppointmentsFromTheTable) {
  const int64_t a = Rdv(admin_, kToday, QTime(9, 0), 60, 1);
  const int64_t b = Rdv(martin_, kToday.addDays(1), QTime(10, 30), 30, 2, other_);
  // 23 December lies outside the week of the 14th to the 20th; the count of two objects below
  // proves that it was left out.
  Rdv(martin_, kToday.addDays(7), QTime(9, 0), 30);  // next week
  TfmAgenda& agenda = Open();
  const AgendaLayout& l = agenda.Layout();
  EXPECT_EQ(agenda.ViewMode(), AgendaView::Week);
  EXPECT_EQ(l.HeaderRows(), 2);
  // Col(0, 0) is 2 * (0 + 2) + 0 + 1 = 5, ADMIN's column on Wednesday; Monday's pair takes columns
  // 1 and 2.
  ASSERT_NE(l.Object(Col(0, 0), Row(9)), nullptr);
  EXPECT_EQ(l.Object(Col(0, 0), Row(9))->RdvKey, a);
  // The 60 minutes cover two rows. Only the first carries the object; the second holds "&"
  // followed by the number of the purpose's colour.
  EXPECT_EQ(l.Text(Col(0, 0), Row(9, 30)), "&" + QString::number(ObjetColour(1)));
  ASSERT_NE(l.Object(Col(1, 1), Row(10, 30)), nullptr);
  EXPECT_EQ(l.Object(Col(1, 1), Row(10, 30))->RdvKey, b);
  EXPECT_EQ(l.Text(Col(1, 1), Row(10, 30)), "DURAND Léa");
  EXPECT_EQ(l.Hint(Col(0, 0), Row(9)), "DUPONT Jean\n\r 0102030405\n\r Soin");
  // Column 0 is skipped because the practitioners' columns start at 1. The hour-long appointment
  // counts once, since its second row has no object.
  int objects = 0;
  for (int c = 1; c < l.ColCount(); ++c)
    for (int r = 0; r < l.RowCount(); ++r) objects += l.Object(c, r) != nullptr;
  EXPECT_EQ(objects, 2);
  // Leaving the page must also close the rdv table, not merely hide the grid.
  agenda.SetActive(false);
  EXPECT_FALSE(agenda.RdvOpen());
}

TEST_P(TfmAgendaTest, TheColumnsFitBesideTheVerticalScrollBarOfALongDay) {
  // Two practitioners, 09:00 to 18:00 by 30 minutes, on a page where the month's rows
  // fit and the day's two title rows do not: from the month, the day's columns stand
  // beside the vertical scroll bar; only the week, seven days of two columns, scrolls
  // sideways.
  TfmAgenda& agenda = Open();
  auto* grid = agenda.findChild<QTableView*>("dayGrid");
  ASSERT_NE(grid, nullptr);
  agenda.bDayClick(2);
  QApplication::processEvents();
  const int monthRows = agenda.Layout().RowCount();
  // Gives the grid's viewport 35 pixels for each month row plus 10. With 10 rows and a viewport of
  // 600, say, the window changes by 350 + 10 - 600 = -240. maximumViewportSize() ignores the
  // scroll bars, so the result does not depend on those showing at the moment.
  agenda.resize(1100, agenda.height() + monthRows * 35 + 10 - grid->maximumViewportSize().height());
  const struct {
    int view;
    bool tall;
    bool sideways;
  } cases[] = {{2, false, false}, {0, true, false}, {1, true, true}};
  // The order of the cases matters: the day is reached from the month, which has no vertical bar,
  // so its columns have to make room for one that has just appeared. A maximum above 0 means there
  // is something to scroll.
  for (const auto& c : cases) {
    agenda.bDayClick(c.view);
    QApplication::processEvents();
    EXPECT_EQ(grid->verticalScrollBar()->maximum() > 0, c.tall) << c.view;
    EXPECT_EQ(grid->horizontalScrollBar()->maximum() > 0, c.sideways) << c.view;
  }
}

TEST_P(TfmAgendaTest, AnAppointmentMovesToAFreeSlotAndNotOntoItsOwnTail) {
  const int64_t key = Rdv(admin_, kToday, QTime(9, 0), 60);
  TfmAgenda& agenda = Open();
  // The press picks up the appointment and the drop names the target, so each move needs its own
  // press. Here the target, 09:30, is the second half of the same 09:00 to 10:00 appointment: the
  // row stays as it was and, as the last check shows, no message appears.
  agenda.dayGridMouseDown(Col(0, 0), Row(9), Qt::LeftButton);
  agenda.dayGridDragDrop(Col(0, 0), Row(9, 30));
  EXPECT_EQ(Stored(key), (std::vector<std::string>{"2026-12-16", "09:00", std::to_string(admin_)}));

  agenda.dayGridMouseDown(Col(0, 0), Row(9), Qt::LeftButton);
  // Col(2, 1) is Friday 18 in MARTIN's column, so one drop changes day, time and practitioner
  // together.
  agenda.dayGridDragDrop(Col(2, 1), Row(14, 30));
  EXPECT_EQ(Stored(key),
            (std::vector<std::string>{"2026-12-18", "14:30", std::to_string(martin_)}));
  EXPECT_EQ(agenda.Layout().Object(Col(0, 0), Row(9)), nullptr);
  ASSERT_NE(agenda.Layout().Object(Col(2, 1), Row(14, 30)), nullptr);
  EXPECT_EQ(agenda.Layout().Object(Col(2, 1), Row(14, 30))->RdvKey, key);
  EXPECT_TRUE(Messages().empty());
}

TEST_P(TfmAgendaTest, ADropOntoTimeAnotherWorkstationTookMeanwhileIsRefused) {
  const int64_t key = Rdv(admin_, kToday, QTime(9, 0), 60);
  TfmAgenda& agenda = Open();
  // Booked elsewhere after the grid was drawn: 11:30 to 12:00 of MARTIN.
  Rdv(martin_, kToday, QTime(11, 30), 30, 0, other_);
  // The hour dropped at 11:00 needs the 11:00 and 11:30 slots. The grid drawn by Open() still
  // shows both free, so the refusal has to come from the table as it is at the moment of the drop.
  agenda.dayGridMouseDown(Col(0, 0), Row(9), Qt::LeftButton);
  agenda.dayGridDragDrop(Col(0, 1), Row(11));
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Le créneau n'est pas disponible sur cette durée"});
  EXPECT_EQ(Stored(key), (std::vector<std::string>{"2026-12-16", "09:00", std::to_string(admin_)}));
  // The grid shows the rows as they are now.
  EXPECT_NE(agenda.Layout().Object(Col(0, 1), Row(11, 30)), nullptr);
}

TEST_P(TfmAgendaTest, TheFirstWeekIsShownAsSemaineShowsItAndTheFirstDragAfterADialogMoves) {
  const int64_t key = Rdv(admin_, kToday, QTime(9, 0), 30);
  TfmAgenda& agenda = Open();
  const QDate monday = kToday.addDays(-2);
  EXPECT_EQ(agenda.CurrentDate(), monday);
  // View 1 is the week. Choosing it again must keep the Monday that the first showing chose by
  // itself.
  agenda.bDayClick(1);
  EXPECT_EQ(agenda.CurrentDate(), monday);

  // The appointment opened and the dialog cancelled; then the first press and drop move it.
  QObject scope;
  // Armed before the double click, because that call returns only once the dialog has closed; the
  // timer fires inside the dialog's own event loop. With `scope` as context, a timer that has not
  // fired is dropped when the test ends.
  QTimer::singleShot(0, &scope, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  // dayGridDblClick() takes no cell: it acts on the one the last mouse move reported.
  agenda.dayGridMouseMove(Col(0, 0), Row(9));
  agenda.dayGridDblClick();
  agenda.dayGridMouseDown(Col(0, 0), Row(9), Qt::LeftButton);
  agenda.dayGridDragDrop(Col(0, 0), Row(11));
  EXPECT_EQ(Stored(key), (std::vector<std::string>{"2026-12-16", "11:00", std::to_string(admin_)}));
}

TEST_P(TfmAgendaTest, AnAppointmentDeletedMeanwhileIsNotFound) {
  const int64_t key = Rdv(admin_, kToday, QTime(9, 0), 30);
  TfmAgenda& agenda = Open();
  // The row disappears behind the drawn grid, so the press still finds an object. The drop must
  // report the missing row and must not insert it again, hence the count of 0.
  ASSERT_OK(db().execute("DELETE FROM \"rdv\" WHERE \"Pk_rdv\" = ?", {db::Value(key)}));
  agenda.dayGridMouseDown(Col(0, 0), Row(9), Qt::LeftButton);
  agenda.dayGridDragDrop(Col(0, 0), Row(11));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Erreur : enregistrement non trouvé !"});
  EXPECT_EQ(count("rdv"), 0);
}

TEST_P(TfmAgendaTest, DeletingAsksAndExamenMakesThePatientCurrent) {
  const int64_t first = Rdv(admin_, kToday, QTime(9, 0), 30);
  Rdv(admin_, kToday, QTime(11, 0), 30, 0, other_);
  TfmAgenda& agenda = Open();
  // The menu handlers work on the cell last pointed at. It survives the cancelled question, so the
  // second popDeleteClick() needs no new move.
  agenda.dayGridMouseMove(Col(0, 0), Row(9));
  responder_.answer(Answer::Cancel);
  agenda.popDeleteClick();
  EXPECT_EQ(count("rdv"), 2);
  responder_.answer(Answer::Ok);
  agenda.popDeleteClick();
  EXPECT_EQ(Messages(), (std::vector<std::string>(2, "Voulez-vous supprimer ce rendez-vous ?")));
  EXPECT_EQ(count("rdv"), 1);
  EXPECT_TRUE(Stored(first).empty());
  EXPECT_EQ(agenda.Layout().Object(Col(0, 0), Row(9)), nullptr);

  // The other patient is made current first; otherwise the final check could pass without
  // popExamClick() having done anything.
  ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(patient_)));
  agenda.dayGridMouseMove(Col(0, 0), Row(11));
  agenda.popExamClick();
  EXPECT_EQ(data().tPat.value("PK_PAT").asInt64(), other_);
}

TEST_P(TfmAgendaTest, TodaysListOfTheUserLoggedIn) {
  // The 14:00 row is stored before the 09:00 one to show that the list is sorted by time. MARTIN's
  // row and tomorrow's must be missing from it.
  Rdv(admin_, kToday, QTime(14, 0), 30, 1);
  Rdv(admin_, kToday, QTime(9, 0), 45, 0);
  Rdv(martin_, kToday, QTime(10, 0), 30, 0);
  Rdv(admin_, kToday.addDays(1), QTime(10, 0), 30, 0);
  VardApplication app(config_);
  app.AdoptWindow("TfmOptions", std::make_unique<TfmOptions>(config_, data()));
  // The logged-in user is kept in the options as the text of the key. LongLived finds the
  // TfmOptions window adopted just above, so the adoption must come first.
  LongLived<TfmOptions>()->Edit([this](Settings& s) { s.User = QString::number(admin_); });
  TfmAgenda& agenda = Open();
  QStringList list;
  agenda.TodayList(list);
  EXPECT_EQ(list, QStringList({"09:00: DUPONT Jean - 45mn", "14:00: DUPONT Jean - 30mn"}));
  // With the purpose shown the patient stays named.
  param_->findChild<QCheckBox*>("chkAffActe")->setChecked(true);
  // The same list is passed again and must be replaced, not added to. param_ is the object the
  // agenda was built with, so ticking its box is enough.
  agenda.TodayList(list);
  EXPECT_EQ(list, QStringList({"09:00: DUPONT Jean - Examen Clinique - 45mn",
                               "14:00: DUPONT Jean - Soin - 30mn"}));
}

TEST_P(TfmAgendaTest, AnAccountAddedInTheUserWindowJoinsTheTreeAndTheColumns) {
  VardApplication app(config_);
  app.AdoptWindow("TfmParam", std::make_unique<TfmParam>(config_, data()));
  auto* param = static_cast<TfmParam*>(app.Window("TfmParam"));
  // The agenda is built here without a TfmParam argument and both windows belong to the
  // application, as in the running program.
  app.AdoptWindow("TfmAgenda", std::make_unique<TfmAgenda>(config_, data()));
  auto* agenda = static_cast<TfmAgenda*>(app.Window("TfmAgenda"));
  agenda->show();
  ASSERT_EQ(agenda->Layout().Users.size(), 2u);
  {
    TfmUser users(config_, data());
    // The name is typed in lower case and comes back as "PETIT". The inner block ends the user
    // window before the checks, which then read the tree and the columns without any reload by the
    // test.
    responder_.answer(Answer::Ok, "petit", "p1");
    users.B_NewClick();
    users.reject();
  }
  const TUserInfo* added = param->GetUser(2);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Name, "PETIT");
  ASSERT_EQ(agenda->Layout().Users.size(), 3u);
  EXPECT_EQ(agenda->Layout().Users[2].Name, "PETIT");
  // Seven days of three practitioners, plus column 0: 7 * 3 + 1 = 22.
  EXPECT_EQ(agenda->Layout().ColCount(), 22);
}

// The TEST_P bodies run only through this instantiation, which supplies the fixture's parameter.
INSTANTIATE_PROGRAM_DB_TEST(TfmAgendaTest);

}  // namespace
}  // namespace vard99
