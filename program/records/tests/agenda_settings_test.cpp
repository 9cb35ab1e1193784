// The agenda settings on both engines: section [Agenda] into the controls, the day bounds
// and working-hour ranges, the practitioners, OK and Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <clocale>
#include <fstream>

#include "platform/ini.h"
#include "platform/prompt.h"
#include "records/agenda_ranges.h"
#include "records/t_range_selector.h"
#include "records/tfm_agenda.h"
#include "records/tfm_param.h"
#include "records/tfm_plage_horaire.h"
#include "shell/tests/program_db_fixture.h"

namespace vard99 {
namespace {

// Drives the settings form, the working-hour ranges and the agenda against a settings file that
// the test writes itself. A test calls Settings first, then Param or Agenda, which build their
// form on first use; Agenda builds Param as well because it holds a pointer to it. Changes are
// made through the real controls, found by object name, and checked both in the forms and by
// reading the file again. Prompts go to a scripted responder, whose record Messages returns.
class AgendaSettingsTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::setResponderForTests(&responder_);
  }
  // The agenda points to the settings form and both were built on data(), so they go in that
  // order, before the base takes down its own state. The responder is a member, so its global
  // pointer must be cleared before the fixture dies.
  void TearDown() override {
    agenda_.reset();
    param_.reset();
    ProgramDbTest::TearDown();
    platform::setResponderForTests(nullptr);
  }
  // Replaces the whole file. A settings form that already exists has to be told with LoadSettings.
  void Settings(const std::string& agenda) {
    std::ofstream(config_.ProgramSettings(), std::ios::binary) << "[Agenda]\n" << agenda;
  }
  TfmParam& Param() {
    if (!param_) param_ = std::make_unique<TfmParam>(config_, data());
    return *param_;
  }
  TfmAgenda& Agenda() {
    if (!agenda_) {
      agenda_ = std::make_unique<TfmAgenda>(config_, data(), &Param());
      agenda_->SetClockForTests([] { return QDateTime(QDate(2026, 12, 16), QTime(10, 0)); });
      agenda_->resize(1000, 700);
    }
    return *agenda_;
  }
  // A wrong name is recorded as a failure, but the null pointer is still returned to the caller.
  template <class W>
  W* Child(QWidget& w, const char* name) {
    W* c = w.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  std::pair<int, int> Bounds() {
    int start = 0, end = 0;
    Param().GetDayBounds(start, end);
    return {start, end};
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& r : responder_.asked()) texts.push_back(r.text);
    return texts;
  }

  platform::ScriptedResponder responder_;
  std::unique_ptr<TfmParam> param_;
  std::unique_ptr<TfmAgenda> agenda_;
};

TEST_P(AgendaSettingsTest, AnEmptySectionGivesTheDesignedSettings) {
  Settings("");
  // These four and the ADMIN already in the database make the five users counted below, one more
  // than the agenda can show.
  for (const char* name : {"MARTIN", "PETIT", "DURAND", "LEROY"}) add("Users", {{"NOM", name}});
  TfmParam& p = Param();
  EXPECT_EQ(p.ShortLength(), 30);
  EXPECT_EQ(p.LongLength(), 60);
  for (int d = 1; d <= 5; ++d) EXPECT_TRUE(p.WorkingDay(d)) << d;
  EXPECT_FALSE(p.WorkingDay(6));
  EXPECT_TRUE(p.TodayOnHome());
  EXPECT_FALSE(p.ShowObjet());
  // 540 is 09:00 and 1080 is 18:00, the bounds used when the keys are missing altogether.
  EXPECT_EQ(Bounds(), std::make_pair(540, 1080));
  EXPECT_FALSE(p.RangesActive());
  // Day 7 is not in this loop because its default differs: the custom-range test below reads 480
  // to 1020 for it.
  for (int d = 1; d <= 6; ++d) {
    int s = 0, e = 0;
    p.GetDayRange(d, s, e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(540, 1080)) << d;
  }
  int users = 0;
  // GetUser answers null past the last user, which ends the loop.
  while (const TUserInfo* u = p.GetUser(users)) {
    EXPECT_TRUE(u->UsesAgenda) << u->Name.toStdString();
    ++users;
  }
  EXPECT_EQ(users, 5);
  TfmAgenda& a = Agenda();
  a.LoadUsers();
  ASSERT_EQ(a.Layout().Users.size(), 4u) << "four at most";
  EXPECT_EQ(a.Layout().Users[0].Name, "ADMIN");
  // Slots are handed out from 3 downwards, so the first practitioner has the box cbUser3.
  EXPECT_EQ(a.Layout().Users[0].Slot, 3);
  EXPECT_EQ(Child<QCheckBox>(a, "cbUser3")->text(), "ADMIN");
}

TEST_P(AgendaSettingsTest, WithNobodyInTheAgendaTheAdministratorIsShown) {
  add("Users", {{"NOM", "MARTIN"}});
  Settings("admin=0\nMartin=0\n");
  TfmParam& p = Param();
  // Users 0 and 1 are both switched off in the file, so an extra ADMIN entry that does use the
  // agenda follows them at index 2.
  ASSERT_NE(p.GetUser(2), nullptr);
  EXPECT_EQ(p.GetUser(2)->Name, "ADMIN");
  EXPECT_TRUE(p.GetUser(2)->UsesAgenda);
  EXPECT_EQ(p.GetUser(3), nullptr);
  TfmAgenda& a = Agenda();
  a.LoadUsers();
  ASSERT_EQ(a.Layout().Users.size(), 1u);
  EXPECT_EQ(a.Layout().Users[0].Name, "ADMIN");
  // Its box unticked, no practitioner is left.
  Child<QCheckBox>(a, "cbUser3")->click();
  EXPECT_TRUE(a.Layout().Users.empty());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Activez au moins un utilisateur"});
}

TEST_P(AgendaSettingsTest, CustomRangesGiveTheWidestDay) {
  Settings("plageActive=1\nstartplage1=8\nendplage1=19\n");
  // The widest day takes the earliest start and the latest end: Monday's 8 and 19 give 480 and
  // 1140, although Tuesday keeps 540 to 1080.
  EXPECT_EQ(Bounds(), std::make_pair(480, 1140));
  EXPECT_TRUE(Param().RangesActive());
  int s = 0, e = 0;
  Param().GetDayRange(7, s, e);
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(480, 1020));
  Param().GetDayRange(2, s, e);
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(540, 1080));
}

TEST_P(AgendaSettingsTest, UnreadableTimesAndRangesFallBack) {
  Settings(
      "debutj=xx:00\nfinj=ab:cd\nstartplage3=abc\nendplage3=-2\nstartplage4=20\nendplage4=0\n");
  // An unreadable start falls back to 08:00, not to the 09:00 used when the key is missing.
  EXPECT_EQ(Bounds(), std::make_pair(480, 1080));
  int s = 0, e = 0;
  Param().GetDayRange(3, s, e);
  // Text and a negative number are both dropped for the default hours, 9 and 18.
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(540, 1080));
  Param().GetDayRange(4, s, e);
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(1200, 1200)) << "a start above the end moves it";
}

TEST_P(AgendaSettingsTest, ARangeWithADecimalCommaUnderFrenchSettings) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) GTEST_SKIP() << "no French locale";
  Settings("plageActive=1\nstartplage1=8,5\n");
  // 8,5 hours are 8.5 * 60 = 510 minutes, so the comma was read as a decimal point and not as the
  // end of the number.
  EXPECT_EQ(Bounds().first, 510);
  {
    TfmPlageHoraire ranges(config_);
    ranges.show();
    auto* monday = Child<TRangeSelector>(ranges, "RangeSelector1");
    EXPECT_DOUBLE_EQ(monday->SelStart(), 8.5);
    // Moves the handle away and back, so that the label is filled by a real change to 8.5.
    monday->SetSelStart(8.25);
    monday->SetSelStart(8.5);
    EXPECT_EQ(Child<QLabel>(ranges, "lStart")->text(), "08:30");
    monday->SetSelEnd(17.26);
    Child<QPushButton>(ranges, "btOk")->click();
  }
  const platform::IniFile file(config_.ProgramSettings());
  EXPECT_EQ(file.readString("Agenda", "startplage1"), "8,5");
  // Hours are stored with one decimal and the locale's comma, so 17.26 becomes 17,3. Tuesday was
  // not touched and is written all the same.
  EXPECT_EQ(file.readString("Agenda", "endplage1"), "17,3");
  EXPECT_EQ(file.readString("Agenda", "startplage2"), "9,0");
  // The locale belongs to the whole process, so later tests would otherwise read and write numbers
  // with a comma.
  std::setlocale(LC_NUMERIC, before.c_str());
}

TEST_P(AgendaSettingsTest, TheRangesAreStoredByOkOnlyAndTheirHandlesStepByTheGrid) {
  // A short slot of 15 minutes should give the handles a step of 15 / 60 = 0.25 hours.
  Settings("examCourt=15\n");
  TfmParam& p = Param();
  const struct {
    const char* button;
    bool stored;
  } cases[] = {{"btCancel", false}, {"btOk", true}};
  // Cancel has to come first: once OK has stored the key, its absence could no longer be tested.
  for (const auto& c : cases) {
    // Context object of the timer: if the shot has not fired when the pass ends, destroying scope
    // drops it before it can touch dead locals.
    QObject scope;
    bool stepped = false;
    // Set up before the click because the button opens the ranges as a modal window, which keeps
    // click() from returning. The shot then fires inside that window's event loop and closes it.
    QTimer::singleShot(0, &scope, [&] {
      auto* ranges = qobject_cast<TfmPlageHoraire*>(QApplication::activeModalWidget());
      ASSERT_NE(ranges, nullptr);
      auto* monday = Child<TRangeSelector>(*ranges, "RangeSelector1");
      stepped = monday->Step() == 0.25;
      monday->SetSelStart(10);
      Child<QPushButton>(*ranges, c.button)->click();
    });
    Child<QPushButton>(p, "Button1")->click();
    EXPECT_TRUE(stepped) << c.button;
    EXPECT_EQ(platform::IniFile(config_.ProgramSettings()).valueExists("Agenda", "startplage1"),
              c.stored)
        << c.button;
  }
}

TEST_P(AgendaSettingsTest, TheCountsOfTheDayAndTheRowsOfTheGrid) {
  Settings("debutj=08:00\nfinj=19:00\n");
  TfmParam& p = Param();
  p.show();
  // 08:00 to 19:00 is 660 minutes, which gives 22 short slots of 30 and 11 long ones of 60.
  EXPECT_EQ(Child<QLabel>(p, "Label6")->text(), "22 examens courts / jour");
  EXPECT_EQ(Child<QLabel>(p, "Label7")->text(), "11 examens longs / jour");
  p.hide();
  Settings("debutj=08:00\nfinj=18:00\n");
  // The form was built from the earlier file, so the new one must be loaded before the agenda lays
  // out its grid.
  p.LoadSettings();
  TfmAgenda& a = Agenda();
  a.show();
  EXPECT_EQ(a.Layout().RowCount() - a.Layout().HeaderRows(), 21);
  EXPECT_EQ(a.Layout().Text(0, a.Layout().HeaderRows()), "08:00");
  EXPECT_EQ(a.Layout().Text(0, a.Layout().RowCount() - 1), "18:00");
}

TEST_P(AgendaSettingsTest, OkWritesTheSectionAndCancelKeepsNothingTyped) {
  Settings("");
  TfmParam& p = Param();
  TfmAgenda& a = Agenda();
  a.show();
  const int rows = a.Layout().RowCount();
  p.show();
  Child<QSpinBox>(p, "shortD")->setValue(15);
  Child<QCheckBox>(p, "CheckBox6")->setChecked(true);
  Child<QPushButton>(p, "BitBtn1")->click();
  EXPECT_EQ(p.ShortLength(), 30);
  EXPECT_FALSE(p.WorkingDay(6));
  // Rebuilding shows that the grid takes the stored length and not the 15 typed before Cancel.
  a.BuildGrid(false);
  EXPECT_EQ(a.Layout().RowCount(), rows) << "the grid rows stay";
  EXPECT_FALSE(platform::IniFile(config_.ProgramSettings()).valueExists("Agenda", "examCourt"));

  p.show();
  Child<QSpinBox>(p, "shortD")->setValue(15);
  Child<QLineEdit>(p, "eObjet1")->setText("Séance");
  Child<QPushButton>(p, "btOk")->click();
  const platform::IniFile file(config_.ProgramSettings());
  EXPECT_EQ(file.readString("Agenda", "examCourt"), "15");
  EXPECT_EQ(file.readString("Agenda", "objet1"), "Séance");
  EXPECT_EQ(file.readString("Agenda", "colObjet1"), "15780518");
  // Saturday was ticked before Cancel, so a 0 here shows that the tick did not survive into the
  // next opening.
  EXPECT_EQ(file.readString("Agenda", "jour6"), "0");
  EXPECT_EQ(file.readString("Agenda", "ADMIN"), "1");
  EXPECT_EQ(file.readString("Agenda", "debutj"), "09:00");
  a.BuildGrid(false);
  // The default day has 1080 - 540 = 540 minutes: 36 slots of 15, plus the one that starts at the
  // end.
  EXPECT_EQ(a.Layout().RowCount() - a.Layout().HeaderRows(), 37);
}

TEST_P(AgendaSettingsTest, ADayEndingBeforeItStartsIsRefusedAndNothingWritten) {
  Settings("");
  TfmParam& p = Param();
  p.show();
  // The refused cases come first, so finj must still be missing from the file after them; an end
  // equal to the start is refused too.
  const struct {
    const char* start;
    const char* end;
    bool refused;
  } cases[] = {{"18:00", "08:00", true}, {"09:00", "09:00", true}, {"08:00", "12:00", false}};
  for (const auto& c : cases) {
    // The responder keeps the messages of earlier cases, so the difference is what this case
    // added.
    const size_t told = Messages().size();
    p.show();
    Child<QLineEdit>(p, "eStartT")->setText(c.start);
    Child<QLineEdit>(p, "eEndT")->setText(c.end);
    Child<QPushButton>(p, "btOk")->click();
    // A refusal leaves the window open for correction, while an accepted OK closes it.
    EXPECT_EQ(p.isVisible(), c.refused) << c.start << "-" << c.end;
    EXPECT_EQ(Messages().size() - told, c.refused ? 1u : 0u) << c.start << "-" << c.end;
    EXPECT_EQ(platform::IniFile(config_.ProgramSettings()).readString("Agenda", "finj"),
              c.refused ? "" : c.end);
  }
  EXPECT_EQ(Bounds(), (std::pair{480, 720}));
}

TEST_P(AgendaSettingsTest, APractitionerLeftOutOfTheAgendaLeavesItsColumns) {
  add("Users", {{"NOM", "MARTIN"}});
  Settings("");
  TfmParam& p = Param();
  TfmAgenda& a = Agenda();
  a.show();
  ASSERT_EQ(a.Layout().Users.size(), 2u);
  p.show();
  auto* tree = Child<QTreeWidget>(p, "tvPraticien");
  // Item 0 is ADMIN, so item 1 is the practitioner added above; the label confirms it before the
  // box is changed.
  tree->setCurrentItem(tree->topLevelItem(1));
  EXPECT_EQ(Child<QLabel>(p, "lNom")->text(), "MARTIN");
  Child<QCheckBox>(p, "CheckBox7")->click();
  Child<QPushButton>(p, "btOk")->click();
  EXPECT_EQ(platform::IniFile(config_.ProgramSettings()).readString("Agenda", "martin"), "0");
  // OK changes the settings alone here. The agenda reads its practitioners again first, and the
  // grid is then rebuilt from them, down to 1 + 7 = 8 columns.
  a.LoadUsers();
  a.BuildGrid(false);
  ASSERT_EQ(a.Layout().Users.size(), 1u);
  EXPECT_EQ(a.Layout().ColCount(), 8);
}

INSTANTIATE_PROGRAM_DB_TEST(AgendaSettingsTest);

}  // namespace
}  // namespace vard99
