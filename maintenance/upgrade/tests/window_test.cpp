// The upgrade window: its summary, its button, its log, and the command-line path.
#include <gmock/gmock.h>

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <fstream>

#include "maintenance/schema/schema.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"
#include "maintenance/upgrade/tfm_db_upgrade.h"
#include "platform/prompt.h"

namespace harvel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Each;
using ::testing::DoubleEq;

// Qt allows one QApplication per process and keeps a reference to argc and to the argv array, so
// these are static and outlive it. The object is made at the first call, shared by the tests and
// never deleted.
QApplication& app() {
  static int argc = 1;
  static char name[] = "harvel_upgrade_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* a = new QApplication(argc, argv);
  return *a;
}

// The window has an upgrade object of its own that logs to UPGRADE.log in the database folder, so
// these tests read logTexts() and not lines(). Prompts go to the scripted responder, which records
// them for the tests to inspect.
class WindowTest : public UpgradeTest {
 protected:
  void SetUp() override {
    UpgradeTest::SetUp();
    app();
    platform::setResponderForTests(&responder_);
  }
  // The responder is a member of the test object, so the platform must let go of it before the
  // object is destroyed.
  void TearDown() override { platform::setResponderForTests(nullptr); }

  // Call make() first. Constructing the window already completes the Version rows and writes two
  // log lines; the summary and the state of the button come only with show().
  std::unique_ptr<TfmDBUpgrade> window() {
    return std::make_unique<TfmDBUpgrade>(db(), database().folder(), nullptr,
                                          [] { return kToday; });
  }
  QPushButton* button(TfmDBUpgrade& w, const char* name) {
    return w.findChild<QPushButton*>(name);
  }
  // The log's texts, after "date time : "; the separating lines as they are.
  std::vector<std::string> logTexts() {
    std::ifstream in(database().folder() / "UPGRADE.log");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
      // Only the first separator is cut at, so a message that contains one itself stays whole:
      // after the date and time, "Table non trouvée : Docs" is kept complete.
      const auto colon = line.find(" : ");
      out.push_back(colon == std::string::npos ? line : line.substr(colon + 3));
    }
    return out;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& r : responder_.asked()) out.push_back(r.text);
    return out;
  }

  platform::ScriptedResponder responder_;
};

// Each window is destroyed at once and never shown, so only the constructor logs. The line with a
// single space separates the second opening from the first.
TEST_P(WindowTest, OpeningTheWindowTwiceLogsTheVersionRowsEachTime) {
  make(310);
  window();
  window();
  EXPECT_THAT(logTexts(), ElementsAre(kPrefix + "Version - V2", kPrefix + "Version - V2.8", " ",
                                      kPrefix + "Version - V2", kPrefix + "Version - V2.8"));
}

TEST_P(WindowTest, TheButtonIsOnBelowTheCurrentLevelOrWithANarrowPasswordOrOldIndexes) {
  struct Case {
    const char* what;
    int level;
    bool narrowPassword;
    bool dropExamen;
    bool oldIndexes;
    bool enabled;
  };
  const bool postgres = GetParam() == platform::db::Engine::Postgres;
  // Each case gets a new database, and its window is destroyed at the end of the pass, before
  // make() replaces the database. Without Examen the summary gives -1, which keeps the button off
  // even though level 280 is behind.
  for (const Case c : {Case{"level 280", 280, false, false, false, true},
                       Case{"level 310", 310, false, false, false, false},
                       Case{"level 310, PASS_WD 30", 310, true, false, false, true},
                       // SQLite's indexes need no companion.
                       Case{"level 310, old indexes", 310, false, false, true, postgres},
                       Case{"no Examen table", 280, false, true, false, false}}) {
    make(c.level);
    if (c.narrowPassword) ASSERT_OK(db().changeFieldWidth("Users", "PASS_WD", 30));
    if (c.dropExamen) ASSERT_OK(db().dropTable("Examen"));
    if (c.oldIndexes) dropOrderIndexes();
    auto w = window();
    // Showing the window is what computes the summary and sets the button, so the check has to
    // come after it.
    w->show();
    EXPECT_EQ(button(*w, "btUpgrade")->isEnabled(), c.enabled) << c.what;
  }
}

// Docs loses its table but keeps its Version row, so the grid still has a line for it, with the
// message in the last column instead of a field count.
TEST_P(WindowTest, TheSummaryShowsEveryVersionRow) {
  make(280);
  ASSERT_OK(db().dropTable("Docs"));
  auto w = window();
  w->show();
  auto* grid = w->findChild<QTableWidget*>("sgResume");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->columnCount(), 4);
  EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Nb. d'enregistrements");
  EXPECT_EQ(grid->rowCount(), static_cast<int>(versions().size()));
  bool docsSeen = false;
  for (int r = 0; r < grid->rowCount(); ++r) {
    if (grid->item(r, 0)->text() == "Docs") {
      docsSeen = true;
      EXPECT_EQ(grid->item(r, 3)->text(), "Table non trouvée");
    }
    if (grid->item(r, 0)->text() == "Plates") {
      EXPECT_EQ(grid->item(r, 2)->text().toInt(), 14) << "the shipped plate models";
    }
  }
  EXPECT_TRUE(docsSeen);
  // The summary is logged when the window is shown, after the lines from the constructor, so the
  // missing table comes last.
  EXPECT_EQ(logTexts().back(), "Table non trouvée : Docs");
}

// The click runs the whole upgrade before it returns. The handler closes the window more than
// once, but the user gets exactly one message.
TEST_P(WindowTest, TheButtonUpgradesReportsAndCloses) {
  make(280);
  auto w = window();
  w->show();
  button(*w, "btUpgrade")->click();
  EXPECT_THAT(texts(), ElementsAre("Mise à jour terminée"));
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(button(*w, "btUpgrade")->isEnabled());
  EXPECT_THAT(versions(), Each(DoubleEq(3.1)));
}

// On a failure the handler returns before it disables the button or closes the window, so the user
// can try again. The Version rows are not raised, which keeps the database marked as behind.
TEST_P(WindowTest, AFailedStepShowsTheEnginesMessageAndStaysOpen) {
  make(200);
  refuseNewUsers();
  auto w = window();
  w->show();
  button(*w, "btUpgrade")->click();
  // The size is asserted first because the lines below index the first prompt.
  ASSERT_EQ(responder_.asked().size(), 1u);
  EXPECT_EQ(responder_.asked()[0].icon, platform::PromptIcon::Error);
  EXPECT_THAT(responder_.asked()[0].text, ::testing::HasSubstr("refused by the test"));
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(button(*w, "btUpgrade")->isEnabled()) << "it can be run again";
  EXPECT_THAT(versions(), ::testing::Not(::testing::Contains(DoubleEq(3.1))));
}

// MiseAJour is called directly, without show() and without the button. The message that the update
// is finished belongs to the click handler, so a successful run asks nothing and needs nobody at
// the screen.
TEST_P(WindowTest, TheCommandLineRunsTheDriverOnAWindowNeverShown) {
  make(200);
  auto w = window();
  ASSERT_EQ(w->MiseAJour(), SchemaUpgrade::kDone);
  // This is the complete log of a run from level 200, in order: the two lines of the constructor,
  // then the steps by rising level, and last the width of PASS_WD. A new step has to be added here
  // at its place.
  const std::vector<std::string> want = {
      kPrefix + "Version - V2",   kPrefix + "Version - V2.8", kPrefix + "Posturo - V2.1",
      kPrefix + "Jeu - V2.1",     kPrefix + "Users - V2.3",   kPrefix + "Ville - V2.3",
      kPrefix + "Type - V2.4",    kPrefix + "Patient - V2.5", kPrefix + "Mesure - V2.5",
      kPrefix + "Users - V2.8",   kPrefix + "Docs - V2.9",    kPrefix + "Docs - V3.0",
      kPrefix + "Patient - V3.0", kPrefix + "Users - PASS_WD"};
  EXPECT_THAT(logTexts(), ElementsAreArray(want));
  EXPECT_THAT(versions(), Each(DoubleEq(3.1)));
  EXPECT_TRUE(responder_.asked().empty());
}

INSTANTIATE_ON_BOTH_ENGINES(WindowTest);

}  // namespace
}  // namespace harvel::testing
