// The main window on the real library: its start (the library's result), its first
// show, its layout, its close with the question and the periodic backup.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QDate>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <map>
#include <iterator>

#include "records/tfm_accueil.h"
#include "maintenance/schema/schema.h"
#include "shell/app_log.h"
#include "shell/bilan_param_file.h"
#include "shell/library_switches.h"
#include "accounts/password_hash.h"
#include "settings/periodic_backup.h"
#include "measurements/t_mesures.h"
#include "shell/tests/login_steps.h"
#include "shell/tests/modal_steps.h"
#include "shell/tests/started_library/library_call_log.h"
#include "shell/tests/started_library/options_fixture.h"
#include "footprint/tfm_analyse.h"
#include "footprint/tfm_compare.h"
#include "posture/tfm_ana_kelmo.h"
#include "settings/tfm_options.h"
#include "reports/tfm_pizza.h"
#include "main_window/tfm_vard_main.h"
#include "shell/translation.h"
#include "shell/vard_application.h"

namespace vard99::testing {
namespace {

namespace fs = std::filesystem;

// On the simulated plate these five are expected enabled after the start, and disabled when the
// start finds no plate. B_Remote is left out because it also needs the remote port, which comes
// from the settings window.
constexpr const char* kAcquisitionControls[] = {"B_Mes_Test", "btLive", "btElectro", "B_BarGraph",
                                                "cap_Mesure_New"};
// Tests compare the shown messages with this whole text, so a change of wording, accent or line
// break in the window must be made here as well.
constexpr const char* kQuitQuestion =
    "Voulez-vous quitter ?\n\nNous vous rappelons qu'il faut sauvegarder régulièrement votre "
    "fichier patient sur un support externe";

// The page windows as the start creates them: the analysis views, the settings, the
// comparison frame and the report composer.
struct PageWindows {
  // Each window is created here and then moved into the application, which owns it from then on.
  // The raw pointers are taken before the move, because the unique_ptr is empty afterwards. They
  // stay valid only as long as the application keeps the windows, so the application must be
  // declared before this struct.
  PageWindows(VardApplication& app, Configuration& config, TF_Data& data) {
    app.AdoptWindow("TfmOptions", std::make_unique<TfmOptions>(config, data));
    auto ownedSingle = std::make_unique<TfmAnalyse>(config, &data);
    singleView = ownedSingle.get();
    app.AdoptWindow("TfmAnalyse", std::move(ownedSingle));
    auto ownedPosture = std::make_unique<TfmAnaKelmo>(config, &data);
    postureView = ownedPosture.get();
    // Found by object name inside the posture view; after a rename there the search would give
    // nullptr and the tests that read the box would crash.
    statoDora = postureView->findChild<QAbstractButton*>(QStringLiteral("cbStatoDora"));
    app.AdoptWindow("TfmAnaKelmo", std::move(ownedPosture));
    auto ownedFrame = std::make_unique<TfmCompare>(config);
    frame = ownedFrame.get();
    app.AdoptWindow("TfmCompare", std::move(ownedFrame));
    auto ownedComposer = std::make_unique<TfmPizza>(config, &data);
    composerWindow = ownedComposer.get();
    app.AdoptWindow("TfmPizza", std::move(ownedComposer));
  }
  TfmAnalyse* singleView = nullptr;
  TfmAnaKelmo* postureView = nullptr;
  QAbstractButton* statoDora = nullptr;
  TfmCompare* frame = nullptr;
  TfmPizza* composerWindow = nullptr;
};

// A test sets config_ and the settings files first, then calls shownMain(), which builds and shows
// the window, then acts on it. Resetting main_ and calling shownMain() again plays a second run of
// the program on the same home folder and database.
class MainWindow : public OptionsTest {
 protected:
  // The window was built on config_ and data(), so it is destroyed before the base fixture takes
  // those down, and before the library is ended. One test has already called VDExit itself by
  // then, so a second call must do no harm.
  void TearDown() override {
    main_.reset();
    VDExit();
    OptionsTest::TearDown();
  }
  // Built at the first call rather than in SetUp, so a test can still choose the family, the
  // edition and the plate beforehand. After main_.reset() the next call builds a new window.
  TfmVardMain& main() {
    if (!main_) main_ = std::make_unique<TfmVardMain>(config_, &data());
    return *main_;
  }
  // Waits until the window is really on screen, because the tests read the result of the library
  // start and the first page right after this call. A failed wait is recorded with EXPECT, as
  // ASSERT cannot be used in a function that returns a value.
  TfmVardMain& shownMain() {
    TfmVardMain& w = main();
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    return w;
  }
  // Qt also reports a control as disabled when one of its parents is disabled, so this tells
  // whether the user could press it, not only how its own flag stands.
  bool enabled(const char* name) { return main().control<QWidget>(name)->isEnabled(); }
  // Asks whether the control would show if its parent did. A plain isVisible() would be false for
  // a control on a tab that is not the current one.
  bool shownOnPage(const char* name) {
    QWidget* control = main().control<QWidget>(name);
    return control->isVisibleTo(control->parentWidget());
  }
  // Closes the window answering the question; true when it closed.
  bool closeAnswering(platform::Answer answer) {
    // The answer is set before close(), since the question is asked and answered inside that call.
    // close() returns false when the window refuses the event.
    responder_.answer(answer);
    return main().close();
  }

  // Stores the hash, as the login compares against it, in the row of the existing ADMIN user. The
  // ASSERT leaves only this helper: on failure the test goes on with the failure recorded.
  void setAdminPassword(const std::string& password) {
    ASSERT_OK(db().execute("UPDATE \"Users\" SET \"PASS_WD\" = ? WHERE \"NOM\" = ?",
                           {HashPassword(password), std::string("ADMIN")}));
  }
  // Looks among top-level windows only and skips hidden ones, so a window that is closed but not
  // yet freed does not count. Gives nullptr when none is shown.
  static QWidget* Shown(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
  }

  // Tests that create their own VardApplication reset this before they end: their locals are
  // destroyed before TearDown runs, and the window would otherwise outlive the page windows docked
  // in it.
  std::unique_ptr<TfmVardMain> main_;
  // Answers the logins and the user editor; a window left open is cancelled.
  ModalSteps steps_{[] { return CurrentLogin() != nullptr || Shown("TfmUser") != nullptr; },
                    [] {
                      while (CurrentLogin() != nullptr) CancelLogin();
                      if (QWidget* users = Shown("TfmUser")) users->close();
                    }};
};

// The same code is judged by family: -6 on a Posture plate gives a plate message, turns
// acquisitions off and is not fatal, while -6 on a Standard plate is fatal and its message carries
// the code.
TEST(LibraryStartOutcome, EachResultLeadsToItsMessageAndAcquisitions) {
  using enum PlateFamilyCode;
  struct Case {
    int result;
    PlateFamilyCode family;
    const char* message;
    // The two are independent: a fatal outcome is expected with acquisitions still true, so a
    // caller has to look at fatal first.
    bool acquisitions, fatal;
    // The result as the outcome passes it on: 1 and 2 stay, a plate that is missing (-5, or -6 for
    // Posture) becomes 0, and a fatal code keeps its value.
    int kept;
  };
  const Case cases[] = {
      {1, Standard, "", true, false, 1},
      {2, Posture, "", true, false, 2},
      {-5, Standard,
       "Plate forme dora non détectée. Veuillez quitter le logiciel, puis débrancher et "
       "rebrancher la plate-forme avant de relancer.",
       false, false, 0},
      {-6, Posture, "Plate-forme posturo absente ou défectueuse !", false, false, 0},
      {-6, Standard, "Erreur DLL VardBox code : -6", true, true, -6},
      {-1, Single, "Erreur DLL VardBox code : -1", true, true, -1},
  };
  for (const Case& c : cases) {
    const LibraryStartOutcome outcome = JudgeLibraryStart(c.result, c.family);
    EXPECT_EQ(outcome.message, c.message) << c.result << "/" << int(c.family);
    EXPECT_EQ(outcome.acquisitionsEnabled, c.acquisitions) << c.result;
    EXPECT_EQ(outcome.fatal, c.fatal) << c.result;
    EXPECT_EQ(outcome.result, c.kept) << c.result;
  }
  // All three values contain the two lowest bits: 0x403 is 0x400 + 3, and 0x2FB ends in binary 11.
  // Standard asks for those two alone.
  EXPECT_EQ(LibraryStartFlags(PlateFamilyCode::Posture), 0x403);
  EXPECT_EQ(LibraryStartFlags(PlateFamilyCode::Single), 0x2FB);
  EXPECT_EQ(LibraryStartFlags(PlateFamilyCode::Standard), 3);
}

// This is the fixture's default set-up, without a Vardbox.ini of the test's own. The empty message
// list at the end matters as much as the result 1: a start that works says nothing to the user.
TEST_P(MainWindow, OnASimulatedPlateTheLibraryStartsAndAcquisitionsAreOn) {
  TfmVardMain& w = shownMain();
  EXPECT_TRUE(config_.MainWindowReady);
  EXPECT_TRUE(config_.AcquisitionsEnabled);
  EXPECT_EQ(config_.LibraryInitResult, 1);
  ASSERT_NE(w.Mesures(), nullptr);
  for (const char* name : kAcquisitionControls) EXPECT_TRUE(enabled(name)) << name;
  // No settings window: the remote port is unknown, the remote button stays off.
  EXPECT_FALSE(enabled("B_Remote"));
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::ImageNumber), 1);
  EXPECT_TRUE(messages().empty());
}

// The library keeps a plate it opened for the life of the process, so the start without
// a plate runs in a process of its own.
TEST_P(MainWindow, WithoutAPlateTheMessageShowsAndAcquisitionsAreOff) {
  // In this style googletest runs the test program again for the child and goes through the test
  // from its beginning. The default style forks the running process, which would bring along a
  // plate that an earlier test had opened.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Written before the window exists, because the start reads the transport from it. The other
  // plate files in these tests say "simulated"; "usb" makes the library look for a real plate.
  write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=LOVRA\nTransport=usb\n");
  const auto startWithoutPlate = [this] {
    shownMain();
    // Taken once into a variable, since messages() hands out only what was shown since the last
    // call.
    const auto shown = messages();
    bool off = true;
    for (const char* name : kAcquisitionControls) off = off && !enabled(name);
    const bool right =
        shown.size() == 1 &&
        shown[0].rfind("Plate forme dora non détectée. Veuillez quitter le logiciel", 0) == 0 &&
        config_.MainWindowReady && config_.LibraryInitResult == 0 && off;
    // A failed EXPECT in the child process would not reach the parent, so all checks are folded
    // into one bool and reported through the exit code.
    std::exit(right ? 0 : 1);
  };
  EXPECT_EXIT(startWithoutPlate(), ::testing::ExitedWithCode(0), "");
}

TEST_P(MainWindow, TheFirstPageFollowsTheFamilyAndTheEdition) {
  // Family and edition are set before the window is built, as the first page and the hidden tabs
  // are already decided when it has been shown.
  config_.PlateFamily = PlateFamilyCode::Single;
  config_.EditionCode = 2;
  write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=LOVRA\nTransport=simulated\n");
  TfmVardMain& w = shownMain();
  EXPECT_EQ(w.PC_PAGE()->currentIndex(), kPagePatient);
  EXPECT_EQ(w.Mesures()->CurrentView, kPagePatient);
  // The video tab and the button B_Ana_Video replace each other: here the tab is hidden and the
  // button shows, while for the fixture's own family the next test expects the reverse.
  EXPECT_FALSE(w.PC_PAGE()->isTabVisible(kPageVideo));
  EXPECT_FALSE(w.PC_PAGE()->isTabVisible(kPageAccueil));
  EXPECT_TRUE(shownOnPage("B_Ana_Video"));
}

TEST_P(MainWindow, OtherFamiliesStartOnTheAgendaWhileThereIsNoHomePage) {
  TfmVardMain& w = shownMain();
  EXPECT_EQ(w.PC_PAGE()->currentIndex(), kPageAgenda);
  EXPECT_FALSE(w.PC_PAGE()->isTabVisible(kPageAccueil));
  EXPECT_TRUE(w.PC_PAGE()->isTabVisible(kPageVideo));
  EXPECT_FALSE(shownOnPage("B_Ana_Video"));
}

TEST_P(MainWindow, ThePageWindowsThatExistGoIntoTheirPages) {
  // The application and its windows are created before the main window, which looks for them when
  // it is shown and docks those it finds. A window adopted later would miss that step.
  VardApplication app(config_);
  PageWindows views(app, config_, data());
  TfmVardMain& w = shownMain();
  EXPECT_EQ(views.singleView->parentWidget(), w.Page(kPageAnalyse));
  EXPECT_FALSE(views.singleView->isVisibleTo(w.Page(kPageAnalyse)));  // until a measurement
  EXPECT_EQ(views.frame->parentWidget(), w.Page(kPageComparaison));
  EXPECT_TRUE(views.frame->isVisibleTo(w.Page(kPageComparaison)));
  EXPECT_EQ(views.composerWindow->parentWidget(), w.Page(kPageRapport));
  // No home page: the agenda comes first.
  EXPECT_EQ(w.PC_PAGE()->currentIndex(), kPageAgenda);
  // Qt deletes child widgets together with their parent. The main window therefore has to undock
  // the page windows before it dies, or the application's owning pointers would free them a second
  // time; the null parent shows that it did.
  main_.reset();
  EXPECT_EQ(views.frame->parentWidget(), nullptr);  // the application still holds them
}

TEST_P(MainWindow, WithAHomePageEveryTabIsHiddenAndTheHomePageComesFirst) {
  VardApplication app(config_);
  // The home page's mere presence in the application changes the start: without it the agenda
  // comes first and the tabs stay visible, with it the page index is the home page and no tab
  // shows.
  app.AdoptWindow("TfmAccueil", std::make_unique<TfmAccueil>(config_, data()));
  auto* homePage = app.Window<TfmAccueil>("TfmAccueil");
  TfmVardMain& w = shownMain();
  EXPECT_EQ(homePage->parentWidget(), w.Page(kPageAccueil));
  EXPECT_EQ(w.PC_PAGE()->currentIndex(), kPageAccueil);
  EXPECT_EQ(w.Mesures()->CurrentView, kPageAccueil);
  for (int page = 0; page < kPageCount; ++page) EXPECT_FALSE(w.PC_PAGE()->isTabVisible(page)) << page;
  // The home page's own test button follows the library start, so it is compared with the
  // configuration and not with a fixed value.
  EXPECT_EQ(homePage->findChild<QWidget*>("B_Test")->isEnabled(), config_.AcquisitionsEnabled);
  // A page button shows every tab and opens its page; a later press only switches pages.
  homePage->B_AgendaClick(kPagePatient);
  EXPECT_EQ(w.PC_PAGE()->currentIndex(), kPagePatient);
  EXPECT_EQ(w.Mesures()->CurrentView, kPagePatient);
  for (int page = 0; page < kPageCount; ++page) EXPECT_TRUE(w.PC_PAGE()->isTabVisible(page)) << page;
  homePage->B_AgendaClick(kPageAgenda);
  EXPECT_EQ(w.PC_PAGE()->currentIndex(), kPageAgenda);
  main_.reset();
}

TEST_P(MainWindow, TheSinglePlateFamilyDocksNoOfficePages) {
  config_.PlateFamily = PlateFamilyCode::Single;
  write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=LOVRA\nTransport=simulated\n");
  VardApplication app(config_);
  PageWindows views(app, config_, data());
  TfmVardMain& w = shownMain();
  EXPECT_EQ(views.singleView->parentWidget(), w.Page(kPageAnalyse));
  // The composer is in the application like the analysis view, but the Single family leaves it
  // without a parent. Finding a window is thus not enough for docking; the family decides too.
  EXPECT_EQ(views.composerWindow->parentWidget(), nullptr);
  main_.reset();
}

TEST_P(MainWindow, PagesSetByCodeLeaveTheCurrentViewAClickChangesIt) {
  TfmVardMain& w = shownMain();
  // The shown page is now Analyse while CurrentView still says agenda, the page of the start. Code
  // that uses activatePage() and needs the view to follow must set CurrentView itself.
  w.activatePage(kPageAnalyse);
  EXPECT_EQ(w.Mesures()->CurrentView, kPageAgenda);
  w.PC_PAGE()->setCurrentIndex(kPageGraphes);  // as the tab bar does after a click
  EXPECT_EQ(w.Mesures()->CurrentView, kPageGraphes);
}

TEST_P(MainWindow, PatientPanelsShareTheWidth) {
  TfmVardMain& w = shownMain();
  // The window starts maximised, and a size set in that state would not hold, so it goes back to
  // normal first.
  w.setWindowState(Qt::WindowNoState);
  w.resize(1024, 740);
  // The window width less 52 for margins and gap is halved: (1024 - 52) / 2 = 486. The second
  // panel starts at 486 + 24 = 510, and the number field ends 8 pixels before the right edge of
  // its panel.
  EXPECT_EQ(w.control<QWidget>("P_Pat1")->width(), 486);
  EXPECT_EQ(w.control<QWidget>("P_Pat3")->x(), 510);
  QWidget* number = w.control<QWidget>("T_NO");
  EXPECT_EQ(number->x() + number->width(), 486 - 8);
  w.resize(40, 300);  // panels of no width, no failure
  // A width of 40 would give (40 - 52) / 2, below zero, hence the lower bound of 0. The formula
  // uses the real width, because the window system may refuse to make the window that narrow.
  EXPECT_EQ(w.control<QWidget>("P_Pat1")->width(), std::max(0, (w.width() - 52) / 2));
}

TEST_P(MainWindow, EditingRefusesTheCloseAndTheQuestionDecides) {
  TfmVardMain& w = shownMain();
  // While editing, the close is refused before the question is reached: the list holds only the
  // editing message. OK is enabled and New is disabled in the same step, so a new record cannot be
  // begun over an open one.
  w.SetEditMode(true, kPagePatient);
  EXPECT_TRUE(enabled("B_Pat_OK"));
  EXPECT_FALSE(enabled("B_Pat_New"));
  EXPECT_FALSE(w.close());
  EXPECT_EQ(messages(), std::vector<std::string>{"Mode édition activé ... Vous devez valider ou annuler !"});
  w.SetEditMode(false, kPagePatient);
  EXPECT_FALSE(closeAnswering(platform::Answer::Cancel));
  EXPECT_EQ(messages(), std::vector<std::string>{kQuitQuestion});
  // A cancelled close must leave this flag down; the window goes on working and a later close has
  // to ask again.
  EXPECT_FALSE(w.Closing());
  EXPECT_TRUE(closeAnswering(platform::Answer::Ok));
  EXPECT_TRUE(w.Closing());
}

// No SaveIndex is stored at first. The first close finds no backup due, copies nothing and writes
// 2. The second run reads 2, which reaches SaveFreq=2, so its close copies the files and writes 0
// to begin a new count.
TEST_P(MainWindow, EveryOtherCloseMakesTheBackupWithSaveFreqTwo) {
  const fs::path backup = home_ / "backup";
  fs::create_directories(backup);
  fs::create_directories(home_ / "DATA");
  write("DATA/notes.txt", "rows");
  write("DATA/empty.txt", "");
  write(kMainSettingsFile, "[Options]\nSaveActive=1\nSaveFreq=2\nSaveDir=" + backup.string() + "\n");
  shownMain();
  EXPECT_TRUE(messages().empty());
  // BackupDue is worked out here from the stored index and frequency, and the close acts on it.
  // Without this call the close would use whatever the configuration held before.
  ReadSettings(config_);  // as at the start
  ASSERT_FALSE(config_.BackupDue);
  ASSERT_TRUE(closeAnswering(platform::Answer::Ok));
  EXPECT_EQ(programIni().readInteger("Options", "SaveIndex", -1), 2);
  EXPECT_FALSE(fs::exists(backup / "notes.txt"));
  // Ends the first run. The settings file in the home folder stays, and it is what carries the
  // count into the second run.
  main_.reset();

  shownMain();
  EXPECT_EQ(messages().size(), 1u);  // the question of the first close
  ReadSettings(config_);
  ASSERT_TRUE(config_.BackupDue);
  ASSERT_TRUE(closeAnswering(platform::Answer::Ok));
  EXPECT_EQ(programIni().readInteger("Options", "SaveIndex", -1), 0);
  EXPECT_TRUE(fs::exists(backup / "notes.txt"));
  EXPECT_FALSE(fs::exists(backup / "empty.txt"));
}

TEST_P(MainWindow, AFailedBackupNamesTheFileAndKeepsTheIndex) {
  const fs::path backup = home_ / "backup";
  // A folder with the file's name makes this one copy fail under any account; taking away write
  // permission would not stop a superuser, under whom test machines often run.
  fs::create_directories(backup / "notes.txt");  // a folder where the copy must go
  fs::create_directories(home_ / "DATA");
  write("DATA/notes.txt", "rows");
  write(kMainSettingsFile, "[Options]\nSaveFreq=2\nSaveIndex=2\nSaveDir=" + backup.string() + "\n");
  // Set directly, without ReadSettings, as this test is about the close and not about how the due
  // date is found.
  config_.BackupDue = true;
  shownMain();
  ASSERT_TRUE(closeAnswering(platform::Answer::Ok));
  // The index stays at 2 and not 0, so the backup is due again in the next run. A failure does not
  // use up the turn.
  EXPECT_EQ(programIni().readInteger("Options", "SaveIndex", -1), 2);
  const auto shown = messages();
  // The first message is the quit question, the second the report of the failed copy.
  ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown) << read("_appli.log");
  EXPECT_NE(shown[1].find("notes.txt"), std::string::npos) << shown[1];
}

// A recording holds the window's size. A maximised window holds it by staying maximised:
// a fixed size would have the window manager drop the maximised state for good.
TEST_P(MainWindow, ARecordingKeepsAMaximisedWindowMaximised) {
  TfmVardMain& w = shownMain();
  ASSERT_TRUE(w.isMaximized());
  // Qt's default maximum, meaning no limit. Comparing with it shows that no fixed size was set, or
  // that one was taken away again.
  const QSize unlimited(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  QWidget* pause = w.control<QWidget>("B_Pause");
  ASSERT_FALSE(pause->isEnabled());
  // The window takes the state of the pause button as the sign of a running recording, so
  // switching the button is enough to play one here without a plate.
  pause->setEnabled(true);  // the recording runs
  EXPECT_TRUE(w.isMaximized());
  EXPECT_EQ(w.maximumSize(), unlimited) << "no fixed size on a maximised window";
  // The request to leave the maximised state is undone while the recording runs, and the window
  // also stays maximised after the recording has ended.
  w.setWindowState(Qt::WindowNoState);  // the title bar's button, during the recording
  EXPECT_TRUE(w.isMaximized());
  pause->setEnabled(false);
  EXPECT_TRUE(w.isMaximized());

  // A window in its normal state keeps its size while the recording runs.
  w.setWindowState(Qt::WindowNoState);
  ASSERT_FALSE(w.isMaximized());
  pause->setEnabled(true);
  // Minimum and maximum both equal to the current size are what keeps the user from resizing the
  // window. Both have to be released afterwards, or the window would stay stuck at that size.
  EXPECT_EQ(w.minimumSize(), w.size());
  EXPECT_EQ(w.maximumSize(), w.size());
  pause->setEnabled(false);
  EXPECT_EQ(w.maximumSize(), unlimited);
  EXPECT_FALSE(w.isMaximized());
}

// A new installation names no backup folder: the backup goes into "data.sav" of the
// home folder, made at the first backup.
TEST_P(MainWindow, ANewInstallationBacksUpIntoDataSav) {
  fs::create_directories(home_ / "DATA");
  write("DATA/notes.txt", "rows");
  write(kMainSettingsFile, "[Options]\nSaveActive=1\n");
  shownMain();
  ReadSettings(config_);  // as at the start
  // The file holds neither SaveFreq nor SaveIndex, and the backup is still due at the very first
  // close.
  ASSERT_TRUE(config_.BackupDue);
  ASSERT_TRUE(closeAnswering(platform::Answer::Ok));
  EXPECT_EQ(messages(), std::vector<std::string>{kQuitQuestion});
  EXPECT_TRUE(fs::exists(home_ / "data.sav" / "notes.txt"));
  EXPECT_EQ(programIni().readInteger("Options", "SaveIndex", -1), 0);
}

TEST_P(MainWindow, ABackupThatCannotBeMadeSaysSoAtClosing) {
  const fs::path nowhere = home_ / "nowhere";
  // The folder is named in the settings but does not exist. The default data.sav is created when
  // needed, while a folder the user chose, perhaps on a drive that is not connected, is reported
  // instead.
  write(kMainSettingsFile, "[Options]\nSaveFreq=2\nSaveIndex=2\nSaveDir=" + nowhere.string() + "\n");
  shownMain();
  ReadSettings(config_);
  ASSERT_TRUE(config_.BackupDue);
  ASSERT_TRUE(closeAnswering(platform::Answer::Ok));
  const auto shown = messages();
  ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown);
  EXPECT_EQ(shown[1], "Sauvegarde impossible : le répertoire de sauvegarde \"" +
                          nowhere.string() + "\" n'existe pas.");
  EXPECT_FALSE(fs::exists(nowhere)) << "a folder the user chose is not made";
  EXPECT_EQ(programIni().readInteger("Options", "SaveIndex", -1), 2) << "the next close tries again";
}

// Every row of every table, as sorted texts: two databases hold the same when equal.
std::map<std::string, std::vector<std::string>> TableRows(platform::db::Database& db) {
  std::map<std::string, std::vector<std::string>> tables;
  for (const std::string& table : db.tableNames()) {
    platform::db::ResultSet rs;
    // An EXPECT, since the function returns a value: a failed query is recorded and leaves its
    // table with no rows.
    EXPECT_OK(db.query("SELECT * FROM " + platform::db::Database::quote(table), {}, &rs));
    std::vector<std::string>& rows = tables[table];
    for (const auto& row : rs.rows) {
      std::string text;
      // Null gets a text of its own so that it differs from an empty value, and the bar after each
      // value keeps neighbours apart: a row of 1 and null becomes "1|<null>|".
      for (const auto& value : row) text += (value.isNull() ? "<null>" : value.asString()) + "|";
      rows.push_back(text);
    }
    // A SELECT without ORDER BY promises no order, and a restored database may well return its
    // rows in another one. Sorting makes the comparison depend on the contents alone.
    std::sort(rows.begin(), rows.end());
  }
  return tables;
}

// The backup closes with the database wherever it lives (here outside DATA/, or on the
// server), restored by the one command the README gives into an empty database.
TEST_P(MainWindow, TheBackupHoldsTheDatabaseAndRestoresEqual) {
  const fs::path backup = home_ / "backup";
  fs::create_directories(backup);
  // A write made by this test, so the comparison also covers data that was not in the database
  // when the fixture created it.
  setAdminPassword("sauvegarde");
  write(kMainSettingsFile, "[Options]\nSaveFreq=2\nSaveIndex=2\nSaveDir=" + backup.string() + "\n");
  // Plants a dump named as the backup names its own: database, schema if there is one, then the
  // date. The backup is expected to remove it after the new dump has succeeded.
  if (GetParam() == platform::db::Engine::Postgres) {
    const auto& alias = fresh().alias();
    write("backup/" + alias.database + (alias.schema.empty() ? "" : "-" + alias.schema) +
              "-2001-01-01.dump",
          "an earlier dump");
  }
  shownMain();
  ReadSettings(config_);
  ASSERT_TRUE(config_.BackupDue);
  ASSERT_TRUE(closeAnswering(platform::Answer::Ok));
  EXPECT_EQ(messages(), std::vector<std::string>{kQuitQuestion});
  EXPECT_EQ(programIni().readInteger("Options", "SaveIndex", -1), 0);
  // Window and library are gone before the comparison, so nothing they do can change the live rows
  // between the backup and the reading.
  main_.reset();
  VDExit();

  // Starts as a copy of the live alias, so that engine, host, port and user stay the same. Only
  // the data folder for SQLite, or the database name for PostgreSQL, is changed below.
  platform::db::Alias restored = fresh().alias();
  const fs::path restoredFolder = home_ / "restored";
  fs::create_directories(restoredFolder);
  std::string dropAfter;
  if (GetParam() == platform::db::Engine::Sqlite) {
    // cp data.sav/VARDPEL/vard.sqlite <the alias's folder>/
    const fs::path copy = backup / kMainAlias / "vard.sqlite";
    ASSERT_TRUE(fs::exists(copy));
    // The test opens a second copy and not the backup itself, as opening a SQLite database may
    // change it or put files beside it.
    fs::copy_file(copy, restoredFolder / "vard.sqlite");
    restored.dataFolder = restoredFolder;
  } else {
    std::vector<fs::path> dumps;
    for (const auto& entry : fs::directory_iterator(backup))
      if (entry.path().extension() == ".dump") dumps.push_back(entry.path());
    ASSERT_EQ(dumps.size(), 1u) << "the earlier dump goes once the new one is whole";
    EXPECT_NE(dumps[0].filename().string().find(
                  QDate::currentDate().toString("yyyy-MM-dd").toStdString()),
              std::string::npos);
    // pg_restore --no-owner --dbname=<empty database> <dump>
    restored.database = fresh().alias().database + "_restored";
    // Remembers that a database must be dropped at the end. If an ASSERT leaves the test earlier,
    // that does not happen, which is why the next step first drops one left by a former run.
    dropAfter = restored.database;
    (void)db().execute("DROP DATABASE IF EXISTS " +
                       platform::db::Database::quote(restored.database));
    ASSERT_OK(db().execute("CREATE DATABASE " + platform::db::Database::quote(restored.database)));
    QProcess restore;
    // The arguments go as a list without a shell, so a path with spaces needs no quoting.
    restore.start("pg_restore", {"--no-owner", "--host=" + QString::fromStdString(restored.host),
                                 "--port=" + QString::number(restored.port),
                                 "--username=" + QString::fromStdString(restored.user),
                                 "--dbname=" + QString::fromStdString(restored.database),
                                 QString::fromStdString(dumps[0].string())});
    // Waits without a time limit, since a restore may take longer than Qt's default of 30 seconds.
    // The call also returns false when pg_restore could not be started.
    ASSERT_TRUE(restore.waitForFinished(-1));
    EXPECT_EQ(restore.exitCode(), 0) << restore.readAllStandardError().toStdString();
  }
  {
    // Lives in a block of its own so that its connection is closed before the DROP DATABASE below;
    // PostgreSQL refuses to drop a database that still has a session.
    platform::db::Database copy;
    ASSERT_OK(copy.open(restored));
    const auto live = TableRows(db());
    // Two empty maps would be equal too. This makes sure that a real schema was read before the
    // comparison counts.
    ASSERT_GT(live.size(), 10u);
    EXPECT_EQ(TableRows(copy), live);
  }
  if (!dropAfter.empty())
    EXPECT_OK(db().execute("DROP DATABASE " + platform::db::Database::quote(dropAfter)));
}

// Without pg_dump the closing names it and keeps the index; the next close, pg_dump
// found again, makes the backup.
TEST_P(MainWindow, AMissingPgDumpIsNamedAndTheNextCloseBacksUp) {
  if (GetParam() != platform::db::Engine::Postgres) GTEST_SKIP() << "a server's database only";
  const fs::path backup = home_ / "backup";
  fs::create_directories(backup);
  write(kMainSettingsFile, "[Options]\nSaveFreq=2\nSaveIndex=2\nSaveDir=" + backup.string() + "\n");
  const QByteArray path = qgetenv("PATH");
  // The search path points to a folder that does not exist, so pg_dump cannot be found. The
  // variable belongs to the whole process, so the old value is put back right after the close.
  qputenv("PATH", (home_ / "no-programs").string().c_str());
  shownMain();
  ReadSettings(config_);
  ASSERT_TRUE(config_.BackupDue);
  ASSERT_TRUE(closeAnswering(platform::Answer::Ok));
  qputenv("PATH", path);
  auto shown = messages();
  ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown);
  EXPECT_EQ(shown[1], "Sauvegarde incomplète, non copié : base \"" + fresh().alias().database +
                          "\" (pg_dump introuvable)");
  EXPECT_EQ(programIni().readInteger("Options", "SaveIndex", -1), 2);
  main_.reset();

  shownMain();
  ReadSettings(config_);
  ASSERT_TRUE(config_.BackupDue);
  ASSERT_TRUE(closeAnswering(platform::Answer::Ok));
  shown = messages();
  // The question comes before the backup, so being the last message means that no failure was
  // reported after it.
  EXPECT_EQ(shown.back(), kQuitQuestion) << ::testing::PrintToString(shown);
  EXPECT_EQ(programIni().readInteger("Options", "SaveIndex", -1), 0);
  bool dumped = false;
  for (const auto& entry : fs::directory_iterator(backup))
    dumped = dumped || entry.path().extension() == ".dump";
  EXPECT_TRUE(dumped);
}

TEST_P(MainWindow, FunctionKeysPressTheButtonsOfTheirPageOnly) {
  TfmVardMain& w = shownMain();
  // One counter for the edit buttons of two pages: F4 on the acquisition page must press neither,
  // and on the patient page exactly one, so 2 would show that both had reacted.
  int modified = 0;
  for (const char* name : {"B_Pat_Modif", "B_Exa_Modif"})
    QObject::connect(w.control<QPushButton>(name), &QPushButton::clicked, [&] { ++modified; });
  w.PC_PAGE()->setCurrentIndex(kPageAcquisition);
  QTest::keyClick(&w, Qt::Key_F4);
  EXPECT_EQ(modified, 0);
  w.PC_PAGE()->setCurrentIndex(kPagePatient);
  QTest::keyClick(&w, Qt::Key_F4);
  EXPECT_EQ(modified, 1);
  // The key goes by the state of the button: when a click with the mouse would do nothing, F4 does
  // nothing either.
  w.control<QWidget>("B_Pat_Modif")->setEnabled(false);
  QTest::keyClick(&w, Qt::Key_F4);
  EXPECT_EQ(modified, 1);
}

TEST_P(MainWindow, MinusAndSlashSwitchTheOptionsOfThePage) {
  TfmVardMain& w = shownMain();
  w.PC_PAGE()->setCurrentIndex(kPageAcquisition);
  QTest::keyClick(&w, '-');
  // The key changes both the window's own field and the library's switch. They are checked
  // separately because the drawing depends on the library's value.
  EXPECT_EQ(w.AcqPageOptionA, 0);
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::LastLineMarks), 0);
  QTest::keyClick(&w, '/');
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::AngleGuides), 1);
  // The analysis page has an option of its own, so the key now changes AnaPageOptionA and leaves
  // the acquisition value as it was.
  w.PC_PAGE()->setCurrentIndex(kPageAnalyse);
  QTest::keyClick(&w, '-');
  EXPECT_EQ(w.AnaPageOptionA, 0);
  EXPECT_EQ(w.AcqPageOptionA, 0);
  w.PC_PAGE()->setCurrentIndex(kPagePatient);
  QTest::keyClick(&w, '-');  // no drawing on the patient page
  EXPECT_EQ(w.AnaPageOptionA, 0);
  EXPECT_EQ(w.AcqPageOptionA, 0);
}

TEST_P(MainWindow, PlusPAndCtrlCReachTheViewsOfTheirPages) {
  VardApplication app(config_);
  PageWindows views(app, config_, data());
  TfmVardMain& w = shownMain();
  // The views find the model through the running program's main window.
  app.AdoptWindow("TfmVardMain", std::move(main_));
  TMesures& m = *w.Mesures();
  TMesureSlot& slot = m.Slot(m.CurrentSlot);
  // Replaced by a default slot first, so that nothing from the start remains in it; the slot is
  // then not a coupled one, which the first press of "P" relies on.
  slot = TMesureSlot{};
  // Three different values for AcqKey, CurrentImage and Foot: they return as 41, 3, 2 at the head
  // of the clipboard call, so two arguments in the wrong order would be noticed.
  slot.AcqKey = 41;
  slot.CurrentImage = 3;
  slot.Foot = 2;
  slot.DisplayMode = DisplayMode::Percent;
  // Read as a dynamic property, which is invalid until something sets it. This tells "the key did
  // not reach the view" (invalid) from "the view was switched off" (false).
  const auto option17 = [&] { return views.singleView->property("Option17"); };
  // Sets the page and CurrentView together, so that the keys find both in agreement even when the
  // page was already the current one and no change was signalled.
  const auto on = [&w](int page) {
    w.PC_PAGE()->setCurrentIndex(page);
    w.Mesures()->CurrentView = static_cast<uint8_t>(page);
  };

  on(kPagePatient);
  QTest::keyClick(&w, '+');
  EXPECT_FALSE(option17().isValid());  // no drawing there
  QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
  on(kPageAcquisition);
  QTest::keyClick(&w, '+');
  EXPECT_EQ(option17(), false);
  QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(ClipboardCalls().empty());  // the copy belongs to the Analyse page
  on(kPageAnalyse);
  QTest::keyClick(&w, '+');
  EXPECT_EQ(option17(), true);

  // "P" only for a coupled measurement.
  QTest::keyClick(&w, 'P');
  EXPECT_FALSE(views.statoDora->isChecked());
  QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(ClipboardCalls().size(), 1u);
  EXPECT_EQ(ClipboardCalls()[0], (std::vector<int32_t>{41, 3, 2, 4, 0, 0, 500, 500}));

  slot.Kind = MeasureKind::Coupled;
  QTest::keyClick(&w, 'p');
  EXPECT_TRUE(views.statoDora->isChecked());
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::CopTrace), 1);
  QTest::keyClick(&w, 'P');
  EXPECT_FALSE(views.statoDora->isChecked());
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::CopTrace), 0);
  // The posture view draws the coupled slot: it sets its switches from its boxes again.
  LibrarySwitches::Set(LibrarySwitch::CopTrace, 1);
  QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
  // The count stays at 1: for a coupled slot the copy does not use the library's clipboard call
  // but goes through the posture view.
  EXPECT_EQ(ClipboardCalls().size(), 1u);
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::CopTrace), 0) << "the posture view drew with its box up";
  main_.reset();  // before the views it may hold
}

TEST_P(MainWindow, TheMenuHasItsItemsByFamily) {
  config_.PlateFamily = PlateFamilyCode::Posture;
  // The posture plate's port is a path that does not exist, so the start of this family cannot
  // open a real device on the test machine.
  write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=LOVRA\nTransport=simulated\n"
                       "[PlatePosturo]\nPortDevice=/nonexistent\n");
  TfmVardMain& w = shownMain();
  const auto item = [&w](const char* name) { return w.findChild<QAction*>(name); };
  for (const char* name : {"mnuPres", "mnuNormes", "mnuQuit", "mnuStatPath", "mnuPatProf",
                           "mnuParam", "mnuLangue", "mnuAnrep", "mnuPropos"})
    ASSERT_NE(item(name), nullptr) << name;
  EXPECT_TRUE(item("mnuNormes")->isVisible());
  EXPECT_FALSE(item("mnuTest")->isVisible());
  EXPECT_TRUE(item("mnuQuit")->isEnabled());
  EXPECT_TRUE(item("mnuPres")->isEnabled());
  EXPECT_EQ(item("mnuQuit")->text(), "&Quitter");
}

TEST_P(MainWindow, TheNormAndProtocolItemsShowTheirEditorsModally) {
  config_.PlateFamily = PlateFamilyCode::Posture;
  write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=LOVRA\nTransport=simulated\n"
                       "[PlatePosturo]\nPortDevice=/nonexistent\n");
  TfmVardMain& w = shownMain();
  for (const auto& [item, editor] :
       {std::pair{"mnuNormes", "TfmDefNormes"}, std::pair{"mnuTypes", "TfmGestionTypes"}}) {
    SCOPED_TRACE(item);
    std::string shown;
    // Set up before the trigger, because trigger() returns only when the modal window has closed.
    // The timer fires inside that window's own event loop, notes its name and closes it, which
    // lets the test go on.
    QTimer::singleShot(0, &w, [&shown] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        shown = modal->objectName().toStdString();
        modal->close();
      }
    });
    QAction* action = w.findChild<QAction*>(item);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_EQ(shown, editor);
    EXPECT_EQ(w.findChild<QWidget*>(editor), nullptr) << "freed once closed";
  }
}

TEST_P(MainWindow, TheReferenceListItemsShowTheirWindowsModally) {
  TfmVardMain& w = shownMain();
  for (const auto& [item, window] :
       {std::pair{"mnuPres", "TfmPres"}, std::pair{"mnuPath", "TfmPath"},
        std::pair{"mnuProf", "TfmProf"}, std::pair{"mnuBilan", "TfmBilan"}}) {
    SCOPED_TRACE(item);
    std::string shown;
    QTimer::singleShot(0, &w, [&shown] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        shown = modal->objectName().toStdString();
        modal->close();
      }
    });
    QAction* action = w.findChild<QAction*>(item);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_EQ(shown, window);
    // These windows are created for each call. One that stayed behind as a child of the main
    // window would be found here, and they would pile up with every use of the menu.
    EXPECT_EQ(w.findChild<QWidget*>(window), nullptr) << "freed once closed";
  }
}

TEST_P(MainWindow, TheLockShowsTheLoginAtItsDelayAndAgainAfterAFailedLogin) {
  setAdminPassword("Podo2026");
  config_.InactivityLockSeconds = 1 * 60;  // Verrou 1
  TfmVardMain& w = shownMain();
  // Holds the inactivity count at the moment each login appears, which shows both how many logins
  // came and when.
  std::vector<int> ticksAtLogin;
  steps_.add([&] {
    ticksAtLogin.push_back(w.InactivityTicks);
    CancelLogin();
  });
  steps_.add([&] {
    ticksAtLogin.push_back(w.InactivityTicks);
    TypeLogin("ADMIN", "Podo2026");
  });
  steps_.start();
  // The handler is called directly, so a minute passes at once. 59 calls stay below the limit of
  // 60; the next one opens the login before it returns.
  for (int tick = 1; tick < 60; ++tick) w.TimerTempsTimer();
  EXPECT_TRUE(ticksAtLogin.empty());
  w.TimerTempsTimer();
  EXPECT_EQ(ticksAtLogin, std::vector<int>{60});
  // The second login comes from the event loop and not from a call of the test, so events are
  // processed until it has appeared or the macro's time is up.
  QTRY_COMPARE(ticksAtLogin.size(), 2u);  // at once, without another second
  steps_.stop();
  EXPECT_EQ(ticksAtLogin[1], 61);  // the next run of the handler, not a second later
  EXPECT_EQ(w.InactivityTicks, 0);
  EXPECT_TRUE(w.findChild<QTimer*>("TimerTemps")->isActive());
  // After the successful login the count is 0 and the timer runs at one second again. Left at the
  // short delay of the retry, it would count far too fast and lock too early.
  EXPECT_EQ(w.findChild<QTimer*>("TimerTemps")->interval(), 1000);
}

TEST_P(MainWindow, AMouseMoveOverThePagesStartsTheCountAgain) {
  TfmVardMain& w = shownMain();
  for (const char* name : {"PC_PAGE", "TS_Patient", "TS_Courrier", "P_Fond"}) {
    w.InactivityTicks = 30;
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Delivered directly to the widget and its event filters, without moving the real pointer.
    // P_Fond serves as the counter-example: a move over it leaves the count at 30.
    QApplication::sendEvent(w.control<QWidget>(name), &move);
    EXPECT_EQ(w.InactivityTicks, QLatin1String(name) == "P_Fond" ? 30 : 0) << name;
  }
}

TEST_P(MainWindow, AccessRightsOpenTheUserEditorOnlyAfterTheAdministratorLogin) {
  setAdminPassword("Podo2026");
  TfmVardMain& w = shownMain();
  QAction* droits = w.findChild<QAction*>("mnuDroits");
  ASSERT_TRUE(droits->isEnabled());
  bool editorShown = false;
  bool nameFixed = false;
  steps_.add([&] {
    // The login must be fixed to the administrator, so a name field that can still be edited would
    // be wrong; read-only and disabled both count as fixed.
    nameFixed = CurrentLogin()->findChild<QLineEdit*>("eLogin")->isReadOnly() ||
                !CurrentLogin()->findChild<QLineEdit*>("eLogin")->isEnabled();
    CancelLogin();
  });
  // The steps must be running before the trigger, since the login is modal and holds the test
  // inside trigger() until a step has answered it.
  steps_.start();
  droits->trigger();
  EXPECT_TRUE(steps_.empty());
  EXPECT_TRUE(nameFixed);
  steps_.add([] { TypeLogin("ADMIN", "Podo2026"); });
  steps_.add([&] {
    editorShown = true;
    Shown("TfmUser")->close();
  });
  droits->trigger();
  steps_.stop();
  EXPECT_TRUE(steps_.empty());
  EXPECT_TRUE(editorShown);
}

// The language chooser offers French and the installed translations.
class LanguageSwitch : public MainWindow {
 protected:
  void SetUp() override {
    // The base goes first because it prepares the home folder that the settings file below is
    // written into.
    MainWindow::SetUp();
    // German is offered because a file of this name lies in the folder.
    std::ofstream(fs::path(translations_.path().toStdString()) / "vard99_de.qm") << "";
    SetTranslationFolderForTests(translations_.path().toStdString());
    // In these tests 12 stands for French and 7 for German. It is written before the window is
    // built, so that the window starts in French.
    write(kMainSettingsFile, "[Main]\nLanguage=12\n");
  }
  void TearDown() override {
    // The folder setting is shared by the whole process. Left in place, it would point later tests
    // to a temporary folder that is deleted with this fixture.
    SetTranslationFolderForTests({});
    MainWindow::TearDown();
  }
  // Chooses `language` by its name in the chooser (empty: cancels); the names offered.
  QStringList choose(const QString& language) {
    QStringList offered;
    // A separate set of steps, because steps_ waits for logins and the user editor and would not
    // notice this window.
    ModalSteps chooser([] { return Shown("TfmLanguage") != nullptr; },
                       [] { Shown("TfmLanguage")->close(); });
    chooser.add([&] {
      QWidget* dialog = Shown("TfmLanguage");
      auto* list = dialog->findChild<QListWidget*>("lbLangues");
      for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
      const auto found = list->findItems(language, Qt::MatchExactly);
      // A name that is not in the list cancels as well, so a misspelt language looks like a cancel
      // here; the names returned help to tell the two apart.
      if (found.isEmpty()) {
        dialog->findChild<QPushButton*>("btCancel")->click();
        return;
      }
      list->setCurrentItem(found.front());
      dialog->findChild<QPushButton*>("btOK")->click();
    });
    chooser.start();
    main().findChild<QAction*>("mnuLangue")->trigger();
    chooser.stop();
    // Nothing left over means that the chooser did open and its step ran; without this check a
    // menu item that does nothing would pass as a cancel.
    EXPECT_TRUE(chooser.empty());
    return offered;
  }
  fs::path savedWords() { return data().DataFolder / "BilanParamFR" / "BilanParam.csv"; }

  QTemporaryDir translations_;
};

TEST_P(LanguageSwitch, FrenchToGermanIsStoredForTheNextStartAndKeepsTheFrenchWords) {
  ASSERT_OK(ReplaceBilanParamTable(db(), {{1, 1, "Pied creux"}, {1, 2, "Hallux valgus"}}));
  TfmVardMain& w = shownMain();
  // Takes away the messages of the start, so that the comparison below sees only those of the
  // language change.
  messages();
  EXPECT_EQ(choose("Deutsch"), QStringList({"Français", "Deutsch"}));
  EXPECT_EQ(programIni().readInteger("Main", "Language", 0), 7);
  // The flag is stored beside the new number for the next start to find; the running program keeps
  // its French texts and its configuration.
  EXPECT_TRUE(programIni().readBool("Main", "ChangeLanguage", false));
  std::vector<BilanParamRow> rows;
  std::string error;
  ASSERT_TRUE(ReadBilanParamFile(savedWords(), &rows, &error)) << error;
  EXPECT_EQ(rows, (std::vector<BilanParamRow>{{1, 1, "Pied creux"}, {1, 2, "Hallux valgus"}}));
  EXPECT_EQ(messages(), std::vector<std::string>{"Les modifications ne seront prises en compte "
                                                 "qu'au prochain démarrage de l'application."});
  // Nothing changes before the restart.
  EXPECT_EQ(config_.Language, 12);
  EXPECT_EQ(w.findChild<QAction*>("mnuQuit")->text(), "&Quitter");
  EXPECT_TRUE(w.findChild<QMenu*>("mnuParametres")->menuAction()->isEnabled());
}

TEST_P(LanguageSwitch, CancelledOrWithoutTheWordsSavedTheLanguageStays) {
  ASSERT_OK(ReplaceBilanParamTable(db(), {{1, 1, "Pied creux"}}));
  shownMain();
  messages();
  choose({});
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(programIni().valueExists("Main", "ChangeLanguage"));
  EXPECT_FALSE(fs::exists(savedWords()));

  // A file standing where the words' folder must go.
  fs::create_directories(data().DataFolder);
  std::ofstream(data().DataFolder / "BilanParamFR") << "";
  choose("Deutsch");
  const auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  // rfind with position 0 tests only the beginning of the text, so what follows, such as the cause
  // of the failure, may vary.
  EXPECT_EQ(shown[0].rfind("Le vocabulaire de l'examen clinique n'a pas pu être enregistré", 0), 0u)
      << shown[0];
  // The words are saved before the settings are touched. When that fails, the language stays at 12
  // and no flag is written, so the next start changes nothing.
  EXPECT_EQ(programIni().readInteger("Main", "Language", 0), 12);
  EXPECT_FALSE(programIni().valueExists("Main", "ChangeLanguage"));
}

// The tests above take the database engine as their parameter and run only through such a line.
// The derived fixture is a suite of its own and needs a second one.
INSTANTIATE_PROGRAM_DB_TEST(MainWindow);
INSTANTIATE_PROGRAM_DB_TEST(LanguageSwitch);

TEST(PeriodicBackup, TheDatabaseCopyOpensWithTheSameRows) {
  QTemporaryDir dir;
  const fs::path data = fs::path(dir.path().toStdString()) / "DATA";
  const fs::path backup = fs::path(dir.path().toStdString()) / "backup";
  fs::create_directories(data);
  fs::create_directories(backup);
  {
    // A named connection inside a block: Qt requires the connection and its queries to be gone
    // before removeDatabase() is called, hence the braces around both halves of the test.
    auto db = QSqlDatabase::addDatabase("QSQLITE", "live");
    db.setDatabaseName(QString::fromStdString((data / "vard.sqlite").string()));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    // In this mode committed rows first go to a file beside the database. A plain copy of
    // vard.sqlite alone, taken while it is open, could therefore lack all three rows.
    ASSERT_TRUE(q.exec("PRAGMA journal_mode=WAL"));
    ASSERT_TRUE(q.exec("CREATE TABLE t (n INTEGER)"));
    ASSERT_TRUE(q.exec("INSERT INTO t VALUES (1), (2), (3)"));
    // Still open: the rows may live in the write-ahead log only.
    EXPECT_TRUE(BackUp(data, {}, {}, backup).empty());
    db.close();
  }
  QSqlDatabase::removeDatabase("live");
  // The copy must be complete in its one file, without a log beside it that a restore could
  // forget.
  EXPECT_FALSE(fs::exists(backup / "vard.sqlite-wal"));
  {
    auto copy = QSqlDatabase::addDatabase("QSQLITE", "copy");
    copy.setDatabaseName(QString::fromStdString((backup / "vard.sqlite").string()));
    ASSERT_TRUE(copy.open());
    QSqlQuery q(copy);
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM t") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    copy.close();
  }
  QSqlDatabase::removeDatabase("copy");
}

TEST(PeriodicBackup, FoldersAreCopiedAsSubfolders) {
  QTemporaryDir dir;
  const fs::path top = dir.path().toStdString();
  fs::create_directories(top / "Documents" / "Martin");
  std::ofstream(top / "Documents" / "Martin" / "lettre.txt") << "x";
  fs::create_directories(top / "backup");
  // The spaces and closing slashes around the paths are there on purpose: they must be trimmed,
  // and the folder still has to arrive as backup/Documents, not with its contents spread over
  // backup.
  EXPECT_TRUE(TfmVardMain::CopyFolder(" " + (top / "Documents").string() + "/ ",
                                      (top / "backup").string() + "/"));
  EXPECT_TRUE(fs::exists(top / "backup" / "Documents" / "Martin" / "lettre.txt"));
  EXPECT_FALSE(TfmVardMain::CopyFolder((top / "missing").string(), (top / "backup").string()));
}

// An index of 1 with no backup due counts up to 2, and a backup that was made sets 2 back to 0.
// With the last flag set the 2 is kept, as after a failed copy, so the next close tries again.
TEST(SaveIndex, FollowsTheBackupAndItsFolder) {
  EXPECT_EQ(NextSaveIndex(1, false, true, false), 2);
  EXPECT_EQ(NextSaveIndex(2, true, true, false), 0);
  EXPECT_EQ(NextSaveIndex(3, false, false, false), 0);
  EXPECT_EQ(NextSaveIndex(2, true, true, true), 2);
}

// The folder SaveDir names; a Windows folder from an old settings file gives way to
// "data.sav" of the home folder, in the file too, with a line in the log.
TEST(BackupFolder, AWindowsFolderIsReplacedOnceByDataSav) {
  QTemporaryDir dir;
  const fs::path home = dir.path().toStdString();
  // The log is opened before the first reading, as the replacement of a folder is noted there and
  // the test reads it back from the file.
  OpenAppLog(home);
  struct Case {
    const char* stored;  // nullptr: no key
    fs::path folder;
    bool replaced;
  };
  // The replaced ones are a drive letter with either kind of slash and a network share. An
  // absolute path of this system is used as it is, and the relative "copies" is placed under the
  // home folder.
  const Case cases[] = {
      {nullptr, home / "data.sav", false},
      {"", home / "data.sav", false},
      {"c:\\kostra\\data.sav", home / "data.sav", true},
      {"D:/Sauvegardes", home / "data.sav", true},
      {"\\\\serveur\\partage", home / "data.sav", true},
      {"/mnt/sauvegarde", "/mnt/sauvegarde", false},
      {"copies", home / "copies", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored != nullptr ? c.stored : "(none)");
    platform::IniFile ini(home / "kostra.ini");
    // All cases use the same file, so the section is emptied first; otherwise the case without a
    // key would find the folder of an earlier one.
    ini.eraseSection("Options");
    if (c.stored != nullptr) ini.writeString("Options", "SaveDir", c.stored);
    ini.writeString("Options", "SaveFreq", "1");
    std::ofstream(home / kAppLogName, std::ios::trunc);
    EXPECT_EQ(ReadBackupFolder(ini, home), c.folder);
    std::ifstream log(home / kAppLogName);
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    if (c.replaced) {
      EXPECT_EQ(ini.readString("Options", "SaveDir"), (home / "data.sav").string());
      // The log has to name the old folder, because the settings file no longer holds it after the
      // replacement.
      EXPECT_NE(logged.find(c.stored), std::string::npos) << logged;
      // Once: the next start reads the folder written back.
      std::ofstream(home / kAppLogName, std::ios::trunc);
      EXPECT_EQ(ReadBackupFolder(ini, home), home / "data.sav");
      std::ifstream again(home / kAppLogName);
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), "");
    } else {
      EXPECT_EQ(logged, "");
      // An unreplaced setting stays as it was stored. The default "(none)" shows that a missing
      // key was not written: the folder in use is data.sav, but the file does not say so.
      EXPECT_EQ(ini.readString("Options", "SaveDir", "(none)"), c.stored != nullptr ? c.stored : "(none)");
    }
  }
}

TEST(LibrarySwitchesMemory, RemembersTheLastValuePerKey) {
  // The memory is shared by the whole process, so this holds only as long as no test before it in
  // the same run has set GreyFile.
  EXPECT_FALSE(LibrarySwitches::Last(LibrarySwitch::GreyFile).has_value());
  LibrarySwitches::Set(LibrarySwitch::AngleGuides, 1);
  LibrarySwitches::Set(LibrarySwitch::AngleGuides, 0);
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::AngleGuides), 0);
}

}  // namespace
}  // namespace vard99::testing
