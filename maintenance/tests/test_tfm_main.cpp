// The main window: gates on the schema level, edition files, hidden shortcuts, switches.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "maintenance/command_line.h"
#include "maintenance/tests/harvel_test_fixture.h"
#include "maintenance/tfm_main.h"

namespace harvel::testing {
namespace {

class TfmMainTest : public HarvelTest {
 protected:
  void SetUp() override {
    HarvelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    data = openData();
  }

  // Edition files have to be in place before this call, as the tests check the entries right after
  // it. The schema version may be changed later: the gates read it when an entry is chosen.
  std::unique_ptr<TfmMain> makeWindow(const std::vector<std::string>& arguments = {}) {
    return std::make_unique<TfmMain>(*data, arguments);
  }

  static QAction* entry(TfmMain& window, const char* name) {
    auto* action = window.findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  std::unique_ptr<TF_Data> data;
};

// Chooses the entry and reports the modal window it opened (closed at once), if any.
QString windowOpenedBy(QAction* action) {
  QString opened;
  QObject scope;  // a look not yet run ends here
  // The look is queued before the trigger because a modal window keeps trigger() from returning.
  // Its own event loop then runs the timer, which notes the object name and closes the window so
  // that the call can end.
  QTimer::singleShot(0, &scope, [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = modal->objectName();
      modal->close();
    }
  });
  action->trigger();
  // If no modal window opened, the timer has not fired yet; it runs here and finds nothing. The
  // result is then a null string, which compares equal to "".
  QApplication::processEvents();
  return opened;
}

TEST_P(TfmMainTest, CaptionVersionAndEntriesAsAtCreation) {
  auto window = makeWindow();
  EXPECT_EQ(window->windowTitle(), "Harvel");
  EXPECT_EQ(window->findChild<QLabel*>("lbVersion")->text(), "Version 3.5");
  // Levels are the version times 100, so 310 is version 3.1. The gate tests below set versions and
  // are named after levels.
  EXPECT_EQ(window->targetLevel(), 310);
  EXPECT_TRUE(window->keyPreview());
  EXPECT_TRUE(entry(*window, "mnCompress")->isEnabled());
  EXPECT_TRUE(entry(*window, "mnImportBrennixPatients")->isVisible());
  for (const char* hidden :
       {"mnImportLumbrack", "mnImportBrennix", "mnImportGavotrix", "mnImportNoxel"}) {
    EXPECT_FALSE(entry(*window, hidden)->isVisible()) << hidden;
  }
  // A menu is shown or hidden through its action, so the action is asked; the QMenu widget itself
  // is not visible until it pops up.
  EXPECT_FALSE(window->findChild<QMenu*>("mnOutils")->menuAction()->isVisible());
  // The upgrade has no gate.
  EXPECT_TRUE(window->findChild<QPushButton*>("btUpgrade")->isEnabled());
  EXPECT_TRUE(entry(*window, "mnUpgrade")->isEnabled());
  EXPECT_TRUE(window->findChild<QPushButton*>("btImport")->isEnabled());
  EXPECT_TRUE(entry(*window, "mnImportBase")->isEnabled());
  EXPECT_TRUE(entry(*window, "mnSynchro")->isEnabled());
  EXPECT_TRUE(entry(*window, "mnAnalyse")->isEnabled()) << "in the menu nobody is shown";
  EXPECT_TRUE(window->findChild<QPushButton*>("btQuit")->isEnabled());
  EXPECT_FALSE(window->endRequested());
}

TEST_P(TfmMainTest, CompressionOpensFromLevel120Only) {
  auto window = makeWindow();
  // Version 1.1 is level 110, just under the gate. The window already exists, which shows that the
  // level is read at the click and not kept from creation.
  ASSERT_OK(setSchemaVersion(db(), 1.1));
  EXPECT_EQ(windowOpenedBy(entry(*window, "mnCompress")), "");
  EXPECT_TRUE(
      wasTold("Version des tables incompatible ! Veuillez faire la mise à jour de votre base de "
              "données."));

  ASSERT_OK(setSchemaVersion(db(), 1.2));
  EXPECT_EQ(windowOpenedBy(entry(*window, "mnCompress")), "TfmCompress");
  // Still the one message from the refusal at 1.1: the successful opening adds none.
  EXPECT_EQ(prompts.asked().size(), 1u);
}

TEST_P(TfmMainTest, SynchronisationOpensAboveLevel299Only) {
  auto window = makeWindow();
  struct Case {
    double version;
    const char* opened;
    std::size_t told;
  };
  // The told values are running totals over the loop. Versions 2.8 and 2.99 are refused and bring
  // the count to 1 and 2; at 3.0, level 300, the window opens and the count stays at 2. The pair
  // 2.99 and 3.0 pins the limit.
  for (const Case& c :
       {Case{2.8, "", 1}, Case{2.99, "", 2}, Case{3.0, "TfmExp", 2}, Case{3.1, "TfmExp", 2}}) {
    ASSERT_OK(setSchemaVersion(db(), c.version));
    EXPECT_EQ(windowOpenedBy(entry(*window, "mnSynchro")), c.opened) << c.version;
    EXPECT_EQ(prompts.asked().size(), c.told) << c.version;
  }
  EXPECT_TRUE(
      wasTold("Version des tables incompatible ! Veuillez faire la mise à jour de votre base de "
              "données."));
}

TEST_P(TfmMainTest, TheEarlierProductsImportsOpenFromLevel310Only) {
  auto window = makeWindow();
  struct Case {
    const char* entry;
    double version;
    const char* opened;
  };
  // Each import is tried on both sides of its gate, at level 280 and at 310, with the window class
  // it must open; an empty name stands for a refusal.
  const Case cases[] = {
      {"mnImportLumbrack", 2.8, ""},        {"mnImportLumbrack", 3.1, "TfmLumbrack"},
      {"mnImportNoxel", 2.8, ""},           {"mnImportNoxel", 3.1, "TfmNoxel"},
      {"mnImportBrennixPatients", 2.8, ""}, {"mnImportBrennixPatients", 3.1, "TfmMdbImport"},
      {"mnImportGavotrix", 2.8, ""},        {"mnImportGavotrix", 3.1, "TfmGavotrix"}};
  std::size_t told = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ASSERT_OK(setSchemaVersion(db(), c.version));
    // Three of the four entries are hidden at creation; for mnImportBrennixPatients, already
    // visible, the call changes nothing.
    entry(*window, c.entry)->setVisible(true);  // as the edition that shows it does
    EXPECT_TRUE(entry(*window, c.entry)->isEnabled());
    EXPECT_EQ(windowOpenedBy(entry(*window, c.entry)), c.opened) << c.version;
    // An empty expected name means a refusal, and each refusal adds exactly one message, so the
    // total rises by one at every 2.8 case and stays level at every 3.1 case.
    if (*c.opened == 0) ++told;
    EXPECT_EQ(prompts.asked().size(), told);
  }
  EXPECT_TRUE(
      wasTold("Version des tables incompatible ! Veuillez faire la mise à jour de votre base de "
              "données."));
}

// The button and the menu entry lead to the same import, so both must pass the same gate.
TEST_P(TfmMainTest, TheMergeOpensFromLevel310Only) {
  auto window = makeWindow();
  auto* button = window->findChild<QPushButton*>("btImport");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "&Importation d'une Base");
  struct Case {
    double version;
    const char* opened;
    std::size_t told;  // after the button, and again after the menu entry
  };
  for (const Case& c : {Case{2.8, "", 1}, Case{3.1, "TfmDbImport", 0}}) {
    SCOPED_TRACE(c.version);
    ASSERT_OK(setSchemaVersion(db(), c.version));
    QString opened;
    QObject scope;  // a look not yet run ends here
    // The same look as in windowOpenedBy, written out because that helper takes an action and this
    // is a button.
    QTimer::singleShot(0, &scope, [&opened] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened = modal->objectName();
        modal->close();
      }
    });
    button->click();
    QApplication::processEvents();
    // Taken after the button's click, so the difference checked below belongs to the menu entry
    // alone: one more message at 2.8, none at 3.1.
    const std::size_t before = prompts.asked().size();
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(windowOpenedBy(entry(*window, "mnImportBase")), c.opened);
    EXPECT_EQ(prompts.asked().size(), before + c.told);
  }
  EXPECT_TRUE(
      wasTold("Version des tables incompatible ! Veuillez faire la mise à jour de votre base de "
              "données."));
}

TEST_P(TfmMainTest, TheAnalysisOpensAtAnyLevel) {
  auto window = makeWindow();
  // Level 90 lies under every gate tested above, so an opening here means that this entry has
  // none.
  ASSERT_OK(setSchemaVersion(db(), 0.9));
  EXPECT_EQ(windowOpenedBy(entry(*window, "mnAnalyse")), "TfmAnalyse");
  EXPECT_TRUE(prompts.asked().empty());
}

TEST_P(TfmMainTest, TheUpgradeOpensAtAnyLevel) {
  auto window = makeWindow();
  ASSERT_OK(setSchemaVersion(db(), 0.9));
  EXPECT_EQ(windowOpenedBy(entry(*window, "mnUpgrade")), "TfmDBUpgrade");
  // Only the gate's message is ruled out; unlike the analysis test, this one does not require that
  // nothing was asked.
  EXPECT_FALSE(
      wasTold("Version des tables incompatible ! Veuillez faire la mise à jour de votre "
              "base de données."));
}

TEST_P(TfmMainTest, EditionFilesDisableCompressionOrSwapTheImportEntries) {
  writeFile(home() / "ostrel.ini", "");
  writeFile(home() / "QY001.JPG", "");
  {
    // This window is gone before the next edition file is written, and a new one is made to take
    // that file into account.
    auto window = makeWindow();
    EXPECT_FALSE(entry(*window, "mnImportBrennixPatients")->isVisible());
    EXPECT_TRUE(entry(*window, "mnImportLumbrack")->isVisible());
    EXPECT_TRUE(entry(*window, "mnCompress")->isEnabled());
  }
  // The first two files stay in place. That the import entries are back as at creation, and
  // compression is off, shows that this file wins over them and that the two editions do not add
  // up.
  writeFile(home() / "Brenx.INI", "");
  auto window = makeWindow();
  EXPECT_FALSE(entry(*window, "mnCompress")->isEnabled());
  EXPECT_TRUE(entry(*window, "mnImportBrennixPatients")->isVisible()) << "Brenx.INI comes first";
  EXPECT_FALSE(entry(*window, "mnImportLumbrack")->isVisible());
}

// The swap of entries needs both files: the settings file without QY001.JPG leaves them as at
// creation.
TEST_P(TfmMainTest, OstrelWithoutTheEditionPictureKeepsTheEntries) {
  writeFile(home() / "Ostrel.INI", "");
  auto window = makeWindow();
  EXPECT_TRUE(entry(*window, "mnImportBrennixPatients")->isVisible());
  EXPECT_FALSE(entry(*window, "mnImportLumbrack")->isVisible());
}

TEST_P(TfmMainTest, HiddenShortcutsWorkUntilTheFifthTick) {
  auto early = makeWindow();
  // The ticks are called directly instead of waiting for the timer, which fixes their number:
  // after four the shortcuts still work, and the fifth turns the key preview off.
  for (int i = 0; i < 4; ++i) early->TimerTick();
  QTest::keyClick(early.get(), Qt::Key_S, Qt::ShiftModifier);
  QTest::keyClick(early.get(), Qt::Key_A, Qt::ShiftModifier);
  EXPECT_TRUE(entry(*early, "mnImportBrennix")->isVisible());
  EXPECT_TRUE(entry(*early, "mnImportGavotrix")->isVisible());

  // A new window is needed because the first one has already revealed both entries, and its ticks
  // are used up to four.
  auto late = makeWindow();
  for (int i = 0; i < 5; ++i) late->TimerTick();
  EXPECT_FALSE(late->keyPreview());
  QTest::keyClick(late.get(), Qt::Key_S, Qt::ShiftModifier);
  QTest::keyClick(late.get(), Qt::Key_A, Qt::ShiftModifier);
  EXPECT_FALSE(entry(*late, "mnImportBrennix")->isVisible());
  EXPECT_FALSE(entry(*late, "mnImportGavotrix")->isVisible());
}

TEST_P(TfmMainTest, ShiftSOpensTheFullBrennixImportFromLevel310Only) {
  const std::pair<double, const char*> cases[] = {{2.8, ""},
                                                  {3.1, "Importation d'une base Brennix Access"}};
  for (const auto& [version, title] : cases) {
    // Each version gets its own window, so the entry starts hidden and the shortcut has to reveal
    // it again.
    auto window = makeWindow();
    ASSERT_OK(setSchemaVersion(db(), version));
    for (int i = 0; i < 4; ++i) window->TimerTick();
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ShiftModifier);
    ASSERT_TRUE(entry(*window, "mnImportBrennix")->isVisible());
    // The full mode shows in the wizard's title.
    QString opened;
    QObject scope;  // a look not yet run ends here
    // This look reads the window title, where windowOpenedBy would give the object name. At 2.8
    // nothing opens and the string stays null, which equals the empty title expected.
    QTimer::singleShot(0, &scope, [&opened] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened = modal->windowTitle();
        modal->close();
      }
    });
    entry(*window, "mnImportBrennix")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(opened, title) << version;
  }
  EXPECT_TRUE(
      wasTold("Version des tables incompatible ! Veuillez faire la mise à jour de votre base de "
              "données."));
}

TEST_P(TfmMainTest, ShortcutsNeedShift) {
  auto window = makeWindow();
  // No tick has been made, so the shortcuts are still active and only the missing Shift can keep
  // the entry hidden.
  QTest::keyClick(window.get(), Qt::Key_S);
  EXPECT_FALSE(entry(*window, "mnImportBrennix")->isVisible());
}

TEST_P(TfmMainTest, NoIhmBeforeZipDataStillCompressesThenEnds) {
  const int64_t key = addAcquisition(db(), 10, 2304, pressureImages(10, 2304), Value());
  ASSERT_OK(setSchemaVersion(db(), 1.0));  // switches pass no gate
  // The switches run while the window is being made: the end is already requested on the next
  // line. NO_IHM comes first on purpose, as it must not end the program before zip_data has done
  // its work.
  auto window = makeWindow({"NO_IHM", "zip_data"});
  EXPECT_TRUE(window->endRequested());
  platform::db::Table t(db());
  ASSERT_OK(t.open("Data"));
  // The row must be found before its field is read, hence the fatal check; Zipped at 1 shows that
  // the compression reached this acquisition.
  ASSERT_TRUE(t.findKey({Value(key)}));
  EXPECT_EQ(t.field("Zipped").asInt(), 1);
  EXPECT_TRUE(prompts.asked().empty());
}

HARVEL_BOTH_ENGINES(TfmMainTest);

// A plain TEST, as parsing needs neither a database nor the fixture, so it runs once and not per
// engine.
TEST(CommandLine, SwitchesInOrderWhateverTheirCaseOthersIgnored) {
  // Order and repeats are kept: zip_data given twice yields two entries, and the unknown "-x"
  // simply drops out between its neighbours.
  EXPECT_EQ(parseSwitches({"UPDATE_BD_KOSTRA", "-x", "Zip_Data", "no_ihm", "zip_data"}),
            (std::vector<Switch>{Switch::UpdateBdKostra, Switch::ZipData, Switch::NoIhm,
                                 Switch::ZipData}));
  EXPECT_EQ(parseSwitches({"synchro_taldor", "import_noxel"}),
            (std::vector<Switch>{Switch::SynchroTaldor, Switch::ImportNoxel}));
  // Only whole names match: "zip" is a mere beginning of one, "no_ihm2" has a character too many,
  // and an empty argument is ignored.
  EXPECT_TRUE(parseSwitches({"zip", "no_ihm2", ""}).empty());
}

}  // namespace
}  // namespace harvel::testing
