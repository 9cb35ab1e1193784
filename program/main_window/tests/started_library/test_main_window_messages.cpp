// The main window's command messages as another program sends them over the local bus,
// and the current measurement: loads, the page change, the buttons by kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QProcess>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "exchange/partner_programs.h"
#include "footprint/tfm_analyse.h"
#include "main_window/exam_day_query.h"
#include "main_window/tests/started_library/main_window_fixture.h"
#include "main_window/tfm_vard_main.h"
#include "measurements/t_mesures.h"
#include "platform/archive/zip_archive.h"
#include "platform/local_bus.h"
#include "platform/paint_box.h"
#include "platform/paradox/tests/damaged_table.h"
#include "platform/report/report.h"
#include "platform/tests/qt_test_app.h"
#include "records/tfm_accueil.h"
#include "reports/measure_reports.h"
#include "reports/tests/report_test_support.h"
#include "reports/tf_print.h"
#include "reports/tfm_preview.h"
#include "shell/library_switches.h"
#include "shell/vard_application.h"

namespace vard99::testing {
namespace {

namespace fs = std::filesystem;

// Drives a main window over a test database and checks its answers to numbered messages from a
// second process and to changes of page, edit mode and loaded measurement. A message goes from the
// test to the peer, comes back over the bus with wParam raised by one, and is broadcast inside
// this process for the window to take. Most tests add rows, refresh the open tables, act, and then
// look at cursors, slots, buttons or gathered message texts. Reading messages() also empties it,
// so a stray call between an action and its check would lose the text.
constexpr const char* kEditMode = "Mode édition activé ... Vous devez valider ou annuler !";
// Names of this test process on the bus, apart from those of tests running beside it.
const std::string kHostName = "vard_tests_main_" + std::to_string(::getpid());
const std::string kPeerName = "bus_peer_" + std::to_string(::getpid());
// VDCreate keeps the caller until the recording ends, so validation has to come from a timer that
// fires meanwhile, and repeats at this period in milliseconds.
constexpr int kValidateEveryMs = 100;

// Tests that need no other program leave out StartPeer; bus_ is then null and peer_ not running,
// and TearDown copes with both states.
class MainWindowMessages : public MainWindowTest {
 protected:
  // The order matters: first the peer, so that nothing more is sent back, then the bus, and the
  // window and database of the base fixture last. The peer is killed rather than asked to leave,
  // with up to five seconds to end.
  void TearDown() override {
    if (peer_.state() != QProcess::NotRunning) {
      peer_.kill();
      peer_.waitForFinished(5000);
    }
    // The handler captures this fixture and broadcasts into the window, so it has to go before the
    // base class takes them down.
    bus_.reset();
    MainWindowTest::TearDown();
  }

  // This process on the bus, and the second program that sends back what it gets with
  // wParam + 1: a message sent to it with wParam - 1 reaches the main window from there.
  void StartPeer() {
    // The bus listens before the peer starts, because the peer is given kHostName on its command
    // line as the place to send its messages back to.
    bus_ = std::make_unique<platform::LocalBus>();
    // The count goes up after the broadcast has returned, not when the message arrives. FromPeer
    // relies on this: a higher count tells it that the effects can be checked.
    bus_->setHandler([this](uint32_t msg, int64_t w, int64_t l) {
      platform::broadcastLocally(msg, w, l);
      ++delivered_;
      return int64_t(0);
    });
    std::string error;
    // ASSERT macros return from the function they stand in, so StartPeer must be void, and a
    // failure here ends StartPeer but not the test that called it.
    ASSERT_TRUE(bus_->listen(kHostName, &error)) << error;
    peer_.start(QString(BUS_PEER_PATH),
                {QString::fromStdString(kPeerName), QString::fromStdString(kHostName)});
    ASSERT_TRUE(peer_.waitForStarted(5000));
    // A started process is not yet a listening one. The peer prints "ready" on its output, and
    // waiting for that line keeps the first message from being sent too early.
    ASSERT_TRUE(platform::testing::waitUntil([&] { return peer_.canReadLine(); }));
    ASSERT_EQ(peer_.readLine().trimmed(), "ready");
  }
  // The message from the second program; true once the main window has handled it.
  bool FromPeer(uint32_t msg, int64_t wParam, int64_t lParam = 0) {
    // Taken before the send, so that an echo arriving at once still counts as new.
    const int before = delivered_;
    // The peer adds one, so one is taken off here: for wParam 0 the peer gets -1 and the window
    // sees 0. lParam needs no such correction. A refused send gives false at once instead of
    // waiting for an echo.
    if (!platform::sendToProgram(kPeerName, msg, wParam - 1, lParam)) return false;
    return platform::testing::waitUntil([&] { return delivered_ > before; });
  }

  // Makes a real recording on the test's plate and gives back the key of the stored acquisition.
  // Callers check that it is at least 1, since VDCreate also reports failures through its result,
  // such as -3 for a cancelled recording.
  int32_t Record() {
    // The acquisition page's drawing, as its paint routine gives it to the library.
    VDInitDraw(main().control<platform::PaintBox>("pbDessin1"), 0, 0, 120, 160);
    QTimer validate;
    // Fires while VDCreate is still running. As it repeats, the helper need not know when the
    // recording can first be validated; the timer ends with this function.
    QObject::connect(&validate, &QTimer::timeout, [] { VDValidate(); });
    validate.start(kValidateEveryMs);
    return VDCreate(0, 70, nullptr, true, false);
  }
  // Returns the key of the new row. The fixed first name is part of what tests expect elsewhere,
  // as in the title "MARTIN Lea".
  int64_t AddPatient(const char* name) {
    return add("Patient", {{"NOM", name}, {"PRENOM", "Lea"}});
  }
  // The default date is the day the damaged file test asks for by message, so changing it here
  // would leave that test with nothing to export.
  int64_t AddExam(int64_t patient, QDate date = QDate(2026, 3, 14)) {
    return add("Examen", {{"FK_PAT", patient}, {"DATE_EXA", date}, {"POIDS", "70"}});
  }
  // Ties an examination to an acquisition by their keys. The fixed time 09:30:05 is what the
  // window title is later expected to end with.
  int64_t AddMeasure(int64_t exam, int32_t acquisition, const char* kind = "S") {
    return add("Mesure", {{"FK_EXA", exam},
                          {"TYPE", kind},
                          {"HEURE", QTime(9, 30, 5)},
                          {"NOTE", "Debout"},
                          {"FK_DAT", int64_t{acquisition}}});
  }
  // Rows go in through add() and not through these open tables, so a test refreshes them before it
  // calls locate on the new keys.
  void RefreshTables() {
    ASSERT_OK(data().tPat.refresh());
    ASSERT_OK(data().tExa.refresh());
    ASSERT_OK(data().tMes.refresh());
  }

  // Null until StartPeer is called.
  std::unique_ptr<platform::LocalBus> bus_;
  QProcess peer_;
  // Only ever rises within a test. Each test gets a fresh fixture, so it starts from 0 and the
  // partner test can wait for exactly 1.
  int delivered_ = 0;
};

TEST_P(MainWindowMessages, MessagesFromAnotherProgramAreHandledOrRefused) {
  TfmVardMain& w = main();
  // Message 32535 loads this recording into a slot further down, so the measurement rows need the
  // key of an acquisition that exists.
  const int32_t acquisition = Record();
  ASSERT_GE(acquisition, 1);
  // Examination 7 and measurement 3 of one patient; another patient to move away from.
  const int64_t other = AddPatient("ZORRO");
  const int64_t patient = AddPatient("MARTIN");
  int64_t exam = 0;
  // Examinations 1 to 6 go to ZORRO and the seventh to MARTIN, so exam ends as 7, a key that
  // differs from the patient's and the measurement's.
  for (int i = 0; i < 7; ++i) exam = AddExam(i < 6 ? other : patient);
  ASSERT_EQ(exam, 7) << "a fresh database numbers from 1";
  int64_t measure = 0;
  // Measurements 1 and 2 hang on examination 1, and the third on examination 7, the one the
  // message will name.
  for (int i = 0; i < 3; ++i) measure = AddMeasure(i < 2 ? 1 : exam, acquisition);
  ASSERT_EQ(measure, 3);
  RefreshTables();
  // Starting on the other patient makes a move, or a refusal to move, visible in the cursor.
  ASSERT_TRUE(data().tPat.locate("PK_PAT", other));
  StartPeer();
  // Empties what the setup may have gathered, so that the exact comparisons below see only their
  // own step.
  messages();

  {
    SCOPED_TRACE("32531 while a patient is edited: refused with the message");
    w.SetEditMode(true, kPagePatient);
    ASSERT_TRUE(FromPeer(32531, 0));
    EXPECT_EQ(messages(), std::vector<std::string>{kEditMode});
    EXPECT_EQ(data().tPat.value("PK_PAT").asInt64(), other);
    w.SetEditMode(false, kPagePatient);
  }
  {
    SCOPED_TRACE("32531 with a patient key while browsing");
    ASSERT_TRUE(FromPeer(32531, patient));
    EXPECT_EQ(data().tPat.value("PK_PAT").asInt64(), patient);
    EXPECT_TRUE(messages().empty());
    // ZORRO was added first and has the smaller key, so MARTIN comes first only when the table is
    // sorted by name.
    ASSERT_OK(data().tPat.first());
    EXPECT_EQ(data().tPat.value("PK_PAT").asInt64(), patient) << "back in name order";
  }
  {
    SCOPED_TRACE("32535 while an examination is edited: refused");
    ASSERT_TRUE(data().tPat.locate("PK_PAT", other));
    w.SetEditMode(true, kPageExamen);
    // lParam packs two keys: the examination in the upper 16 bits and the measurement in the
    // lower. 0x00070003 is 7 * 65536 + 3, so examination 7 and measurement 3.
    ASSERT_TRUE(FromPeer(32535, patient, 0x00070003));
    EXPECT_EQ(messages(), std::vector<std::string>{kEditMode});
    EXPECT_EQ(data().tPat.value("PK_PAT").asInt64(), other) << "the cursors stay";
    // Key 0 means an empty slot: the refusal came before anything was loaded.
    EXPECT_EQ(w.Mesures()->Slot(1).AcqKey, 0);
    w.SetEditMode(false, kPageExamen);
  }
  {
    SCOPED_TRACE("32535 examination 7, measurement 3");
    ASSERT_TRUE(FromPeer(32535, patient, 0x00070003));
    EXPECT_EQ(data().tPat.value("PK_PAT").asInt64(), patient);
    EXPECT_EQ(data().tExa.value("PK_EXA").asInt64(), 7);
    EXPECT_EQ(data().tMes.value("PK_MES").asInt64(), 3);
    EXPECT_EQ(w.PC_PAGE()->currentIndex(), kPageAcquisition);
    EXPECT_EQ(w.Mesures()->CurrentView, kPageAcquisition);
    const TMesureSlot& slot = w.Mesures()->Slot(w.Mesures()->CurrentSlot);
    // The slot holds both keys: the acquisition the data came from and the measurement row that
    // refers to it.
    EXPECT_EQ(slot.AcqKey, acquisition);
    EXPECT_EQ(slot.MeasureKey, 3);
    EXPECT_TRUE(messages().empty());
  }
  {
    SCOPED_TRACE("32561 with acquisitions off: dropped");
    config_.AcquisitionsEnabled = false;
    w.activatePage(kPagePatient);
    ASSERT_TRUE(FromPeer(32561, 0));
    EXPECT_EQ(w.PC_PAGE()->currentIndex(), kPagePatient);
    EXPECT_TRUE(messages().empty());
    // Set back at once, because the steps share one configuration and the next one records.
    config_.AcquisitionsEnabled = true;
  }
  {
    SCOPED_TRACE("32565 cancels a running static recording");
    QObject scope;  // a cancel not yet sent ends here
    // Sent from a timer because VDCreate below holds this thread until the recording ends. The raw
    // call replaces FromPeer, whose wait is not needed here; -1 reaches the window as 0.
    QTimer::singleShot(0, &scope, [] { platform::sendToProgram(kPeerName, 32565, -1, 0); });
    // No validating timer runs here, so the result -3 shows that the cancel ended the recording; a
    // finished one would give a key of 1 or more.
    EXPECT_EQ(VDCreate(0, 70, nullptr, true, false), -3);
  }
}

// Examinations on the next day and of another patient on the same day are mixed in, so both
// conditions of the query are put to the test.
TEST_P(MainWindowMessages, TheExaminationsOfADayAreFoundWithBoundValues) {
  const int64_t patient = AddPatient("MARTIN");
  const int64_t other = AddPatient("DURAND");
  const QDate day(2026, 3, 14);
  const int64_t first = AddExam(patient, day);
  AddExam(patient, day.addDays(1));
  const int64_t second = AddExam(patient, day);
  AddExam(other, day);
  // Day numbers count from 30 December 1899, so 2 is 1 January 1900 and 14 March 2026 is 46095.
  // The text form puts the month first.
  const int64_t dayNumber = QDate(1899, 12, 30).daysTo(day);
  EXPECT_EQ(DayNumberText(dayNumber), "03/14/2026");
  EXPECT_EQ(DayNumberText(2), "01/01/1900");
  EXPECT_EQ(ExamKeysOfDay(data(), patient, dayNumber), (std::vector<int64_t>{first, second}));
  // Two days on, since the day after has an examination of its own.
  EXPECT_TRUE(ExamKeysOfDay(data(), patient, dayNumber + 2).empty());
  EXPECT_TRUE(ExamKeysOfDay(data(), 999999, dayNumber).empty());
}

TEST_P(MainWindowMessages, TheLinkFolderGetsTheExaminationsOfADayAndGivesThemBack) {
  const int64_t patient = AddPatient("MARTIN");
  const QDate day(2026, 3, 14);
  std::vector<int64_t> exams = {AddExam(patient, day), AddExam(patient, day)};
  AddExam(patient, day.addDays(1));
  for (int64_t exam : exams) {
    // A small row written straight to the table stands for a recording, so no plate run is needed
    // to have something to export.
    const int64_t acquisition = add("Data", {{"TypeAcq", 1}, {"NbImages", 1}, {"DimImage", 4},
                                             {"Data", platform::db::Bytes{1, 2, 3, 4}}});
    AddMeasure(exam, static_cast<int32_t>(acquisition));
  }
  // Taken before the export, so the same numbers show first that exporting adds nothing and then
  // that importing adds exactly two.
  const int64_t examsBefore = count("Examen"), measuresBefore = count("Mesure");
  StartPeer();
  main();
  const fs::path link = config_.ProgramFolder / "link";
  // wParam carries the patient and lParam the day number. One file is expected for each
  // examination of that day, named from both keys, as in "1_2.VDI" for patient 1 and examination
  // 2.
  ASSERT_TRUE(FromPeer(32542, patient, QDate(1899, 12, 30).daysTo(day)));
  for (int64_t exam : exams)
    EXPECT_TRUE(fs::exists(link / (std::to_string(patient) + "_" + std::to_string(exam) + ".VDI")))
        << exam;
  EXPECT_EQ(count("Examen"), examsBefore);

  ASSERT_TRUE(FromPeer(32543, 0));
  // The import adds new rows beside the old ones instead of replacing them: three examinations
  // before and two read back make the five counted for the patient below.
  EXPECT_EQ(count("Examen"), examsBefore + 2);
  EXPECT_EQ(count("Mesure"), measuresBefore + 2);
  EXPECT_EQ(texts("SELECT COUNT(*) FROM \"Examen\" WHERE \"FK_PAT\" = ?", {patient}),
            std::vector<std::string>{"5"});
  // Files that were read are gone from the link folder, so a second request would not add them
  // again.
  for (int64_t exam : exams)
    EXPECT_FALSE(fs::exists(link / (std::to_string(patient) + "_" + std::to_string(exam) + ".VDI")));
  EXPECT_TRUE(messages().empty());
}

// A damaged exchange file in the link folder, asked for by another program: refused with
// its reason and set aside in link/refused/, the sound file beside it imported, nothing
// left unpacked; the next request meets it no more and the program goes on.
TEST_P(MainWindowMessages, ADamagedExchangeFileOfTheLinkFolderIsSetAsideOnce) {
  using platform::paradox::testing::Damage;
  const int64_t patient = AddPatient("MARTIN");
  for (int a = 0; a < 2; ++a) {
    const int64_t acquisition = add("Data", {{"TypeAcq", 1}, {"NbImages", 1}, {"DimImage", 4},
                                             {"Data", platform::db::Bytes{1, 2, 3, 4}}});
    AddMeasure(AddExam(patient), static_cast<int32_t>(acquisition));
  }
  StartPeer();
  main();
  const fs::path link = config_.ProgramFolder / "link";
  const fs::path unpacked = config_.ProgramFolder / "data.bak";
  // Carried across the rounds, because the refused folder keeps the file of every earlier damage.
  std::ptrdiff_t refused = 0;
  for (const Damage damage : platform::paradox::testing::kEveryDamage) {
    SCOPED_TRACE(damageName(damage));
    // Each round exports the patient's day afresh. The sound files of one round become new
    // examinations, so later rounds have more files than the first, and the checks use
    // files.size() instead of a fixed number.
    ASSERT_TRUE(FromPeer(32542, patient, QDate(1899, 12, 30).daysTo(QDate(2026, 3, 14))));
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(link))
      if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is not defined; sorting makes the choice of the file to damage repeatable.
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 2u);
    // The first file with its patient table damaged, packed again under its own name.
    const fs::path folder = config_.ProgramFolder / "damaging";
    fs::create_directories(folder);
    std::vector<std::string> names;
    // The names are collected so that the archive can be packed again with the same entries, less
    // any that the damage removed.
    ASSERT_GT(platform::archive::extractArchive(files[0], folder, {}, &names, nullptr), 0);
    ASSERT_TRUE(platform::paradox::testing::damageTable(folder / "TmpPat.DB", damage));
    std::vector<fs::path> entries;
    for (const auto& name : names)
      if (fs::exists(folder / name)) entries.push_back(folder / name);  // a damage drops the .MB
    // Written over the exported file, so the window meets it under the name it would expect.
    ASSERT_GT(platform::archive::writeArchive(files[0], entries, {}, nullptr), 0);
    // Leftovers would otherwise mix with the next round's unpacked tables.
    fs::remove_all(folder);
    const int64_t exams = count("Examen");
    // Drops earlier texts, since exactly one message is expected from the import.
    messages();

    ASSERT_TRUE(FromPeer(32543, 0));
    const std::vector<std::string> said = messages();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("TmpPat.DB"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find((link / "refused").string()), std::string::npos) << said[0];
    // All files but the damaged one are imported, each adding one examination: with two files the
    // count rises by one.
    EXPECT_EQ(count("Examen"), exams + static_cast<int64_t>(files.size()) - 1)
        << "the sound files go in";
    EXPECT_FALSE(fs::exists(files[0]));
    // One more file is set aside in each round: 1 after the first, 2 after the second. The macro
    // evaluates its arguments once, so the increment inside it is counted once.
    EXPECT_EQ(std::distance(fs::directory_iterator(link / "refused"), fs::directory_iterator()),
              ++refused);
    // Both outcomes are accepted: the folder was removed, or it was left empty.
    EXPECT_TRUE(!fs::exists(unpacked) || fs::is_empty(unpacked)) << "nothing left unpacked";

    ASSERT_TRUE(FromPeer(32543, 0)) << "the program still answers";
    EXPECT_TRUE(messages().empty()) << "the refused file is not met again";
    EXPECT_EQ(count("Examen"), exams + static_cast<int64_t>(files.size()) - 1);
  }
}

TEST_P(MainWindowMessages, PartnersAndTheShoeSizeProgramAreToldOverTheBus) {
  StartPeer();
  config_.Partner1 = kPeerName;
  config_.Partner2.clear();
  // The result lists the programs that were told, here the one partner whose name is on the bus.
  EXPECT_EQ(NotifyPartnerWindows(config_), std::vector<std::string>{kPeerName});
  ASSERT_TRUE(platform::testing::waitUntil([&] { return delivered_ == 1; }))
      << "the peer got the line and sent it back";
  config_.Partner1.clear();
  EXPECT_TRUE(NotifyPartnerWindows(config_).empty()) << "empty settings name nobody";
  config_.ShoeSizeCoupling = false;
  // With the coupling switched off the list is empty, although the peer is still running.
  EXPECT_TRUE(NotifyShoeSizeProgram(data(), config_, 'A').empty());
}

TEST_P(MainWindowMessages, LoadsFollowThePageAndTheKind) {
  TfmVardMain& w = main();
  TMesures& model = *w.Mesures();
  const int64_t patient = AddPatient("MARTIN");
  const int64_t exam = AddExam(patient);
  std::vector<int32_t> acquisitions;
  // Five recordings, one more than the comparison page has slots to fill, so the last load has to
  // replace something.
  for (int i = 0; i < 5; ++i) {
    acquisitions.push_back(Record());
    ASSERT_GE(acquisitions.back(), 1);
  }
  std::vector<int64_t> measures;
  for (int32_t a : acquisitions) measures.push_back(AddMeasure(exam, a));
  RefreshTables();
  ASSERT_TRUE(data().tPat.locate("PK_PAT", patient));
  {
    SCOPED_TRACE("the comparison page fills the slots, the fifth replaces slot 4");
    // Changing the index this way runs the page change handler, which sets CurrentView;
    // activatePage, used in other tests, changes the page without it.
    w.PC_PAGE()->setCurrentIndex(kPageComparaison);
    ASSERT_EQ(model.CurrentView, kPageComparaison);
    for (int64_t m : measures) {
      ASSERT_TRUE(data().tMes.locate("PK_MES", m));
      w.LoadCurrentMeasure(1);
    }
    // The first four loads fill slots 1 to 4 and the fifth takes slot 4 again. So slot 4 holds
    // acquisitions[4], slot 3 still holds acquisitions[2], and acquisitions[3] is no longer
    // loaded.
    EXPECT_EQ(model.Slot(4).AcqKey, acquisitions[4]);
    EXPECT_EQ(model.Slot(3).AcqKey, acquisitions[2]);
    EXPECT_EQ(model.CurrentSlot, 4);
  }
  {
    SCOPED_TRACE("another page unloads every slot first");
    w.PC_PAGE()->setCurrentIndex(kPageAnalyse);
    model.CurrentSlot = 1;
    ASSERT_TRUE(data().tMes.locate("PK_MES", measures[0]));
    w.LoadCurrentMeasure(1);
    // Four slots were filled before this load. A count of 1 shows that they were emptied first,
    // not merely that slot 1 was overwritten.
    EXPECT_EQ(model.LoadedCount, 1);
    EXPECT_EQ(model.Slot(1).AcqKey, acquisitions[0]);
    EXPECT_TRUE(w.windowTitle().startsWith(config_.ApplicationTitle + " - MARTIN Lea - "))
        << w.windowTitle().toStdString();
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" - 09:30:05"))) << w.windowTitle().toStdString();
  }
}

TEST_P(MainWindowMessages, ATwoFeetSlotOnTheComparisonPageShowsTheFirstSlotOfItsPair) {
  TfmVardMain& w = main();
  TMesures& model = *w.Mesures();
  w.PC_PAGE()->setCurrentIndex(kPageComparaison);
  // Slots pair up as 1 with 2 and 3 with 4. For kind D, slot 2 goes back to 1 and 4 to 3, while 3
  // is already first; kind S stays on slot 2.
  for (const auto& [kind, from, shown] : {std::tuple{'D', 2, 1}, {'D', 4, 3}, {'D', 3, 3}, {'S', 2, 2}}) {
    SCOPED_TRACE(std::string(1, kind) + std::to_string(from));
    model.Slot(from).Kind = KindFromStored(std::string(1, kind));
    // A key other than 0 marks the slot as filled; no stored recording is needed for this check.
    model.Slot(from).AcqKey = 100;
    model.CurrentSlot = static_cast<uint8_t>(from);
    w.ShowCurrentMeasure();
    EXPECT_EQ(model.CurrentSlot, shown);
  }
  EXPECT_EQ(w.windowTitle(), config_.ApplicationTitle) << "the comparison page shows no caption";
}

TEST_P(MainWindowMessages, ATabClickWhileEditingIsRefusedAndCodeRunsNoHandler) {
  TfmVardMain& w = main();
  w.activatePage(kPagePatient);
  // activatePage runs no handler, so the model's idea of the current page is set by hand to agree
  // with the tab shown.
  w.Mesures()->CurrentView = kPagePatient;
  messages();
  w.SetEditMode(true, kPagePatient);
  QTabBar* bar = w.PC_PAGE()->tabBar();
  // A real click on the tab takes the user's path, where edit mode is checked.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kPageExamen).center());
  EXPECT_EQ(w.PC_PAGE()->currentIndex(), kPagePatient);
  EXPECT_EQ(messages(), std::vector<std::string>{kEditMode});
  w.SetEditMode(false, kPagePatient);

  // 7 serves as a marker, as the pages are expected to set 0 or 1. If it is still there after
  // activatePage, no page handler touched the switch.
  LibrarySwitches::Set(LibrarySwitch::LoadDistribution, 7);
  w.activatePage(kPageAnalyse);
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::LoadDistribution), 7) << "no handler ran";
  EXPECT_EQ(w.Mesures()->CurrentView, kPagePatient);
  // The same click as before, now outside edit mode: it changes the page, updates CurrentView and
  // overwrites the marker with 1.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kPageExamen).center());
  EXPECT_EQ(w.PC_PAGE()->currentIndex(), kPageExamen);
  EXPECT_EQ(w.Mesures()->CurrentView, kPageExamen);
  EXPECT_EQ(LibrarySwitches::Last(LibrarySwitch::LoadDistribution), 1);
}

TEST_P(MainWindowMessages, EachPageSetsTheDrawingSwitchesForTheKind) {
  TfmVardMain& w = main();
  TMesures& model = *w.Mesures();
  using enum LibrarySwitch;
  // One row is one page with one kind. With the gait line ticked, the acquisition page still
  // expects 0 for kind S and 1 for D, while the analysis page expects 1 for both.
  struct Case {
    int page;
    char kind;
    // Gait line, maximum line, last-line marks, angle guides, load distribution and
    // phases; -1: not set by that page.
    int gait, max, s22, s23, s24, phases;
  };
  // Gait line ticked, maximum line not, phases ticked; A options 1, B options 0.
  const Case cases[] = {
      {kPageAcquisition, 'S', 0, 0, 1, 0, 1, 0},  {kPageAcquisition, 'D', 1, 0, 1, 0, 1, 0},
      {kPageAnalyse, 'S', 1, 0, 1, 0, 0, 1},      {kPageAnalyse, 'D', 1, 0, 1, 0, 0, 1},
      {kPageSequence, 'S', 0, -1, 0, 0, 0, -1},   {kPageSequence, 'D', 0, -1, 0, 0, 0, -1},
      {kPageComparaison, 'S', 1, 0, 1, 0, 1, 1},  {kPageComparaison, 'D', 1, 0, 1, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + c.kind);
    // Each round starts from the patient page, because a tab widget signals no change when it is
    // given the index it already has.
    w.activatePage(kPagePatient);
    model.CurrentView = kPagePatient;
    model.Slot(model.CurrentSlot).Kind = KindFromStored(std::string(1, c.kind));
    ctl<QAbstractButton>("cbGaitLine")->setChecked(true);
    ctl<QAbstractButton>("cbMaxLine")->setChecked(false);
    ctl<QAbstractButton>("cbPhase")->setChecked(true);
    // -1 tells "not set by this page" from "set to 0". The sequence page, for instance, must leave
    // the maximum line and the phases at -1.
    for (LibrarySwitch key : {CopTrace, MaxTrace, ToolItems, LastLineMarks, AngleGuides,
                              LoadDistribution, Phases})
      LibrarySwitches::Set(key, -1);
    w.PC_PAGE()->setCurrentIndex(c.page);
    const std::pair<LibrarySwitch, int> expected[] = {
        {CopTrace, c.gait},   {MaxTrace, c.max},         {LastLineMarks, c.s22},
        {AngleGuides, c.s23}, {LoadDistribution, c.s24}, {Phases, c.phases}};
    for (const auto& [key, value] : expected)
      EXPECT_EQ(LibrarySwitches::Last(key), value) << "switch " << static_cast<int>(key);
  }
}

TEST_P(MainWindowMessages, ButtonsFollowKindModeFamilyAndLoads) {
  TfmVardMain& w = main();
  TMesures& model = *w.Mesures();
  // The expected columns, in order: buttons Mode0 and Mode1 shown, Mode2 shown, the measuring tool
  // enabled, the graphs tab shown, the report tab shown.
  struct Case {
    char kind;
    DisplayMode mode;
    PlateFamilyCode family;
    int loaded;  // slots given an acquisition key, from 1
    bool modes01, modes23, measuring, graphs, report;
  };
  using enum PlateFamilyCode;
  const Case cases[] = {
      {'S', DisplayMode::Normal, Standard, 1, false, false, true, false, true},
      {'S', DisplayMode::Normal, Standard, 0, false, false, true, false, false},
      {'D', DisplayMode::Normal, Standard, 1, false, false, true, true, true},
      {'D', DisplayMode::ContactWeighted, Standard, 1, false, false, false, true, true},
      {'C', DisplayMode::IsoPlain, Posture, 2, true, true, false, true, true},
      {'C', DisplayMode::Normal, Posture, 2, true, true, true, true, true},
      {'P', DisplayMode::Normal, Single, 2, true, false, true, true, false},
      {'T', DisplayMode::Normal, Walkway, 1, false, false, true, true, false},
  };
  // One foot shown: "2 pieds" is down at start, and two feet have no measuring tools.
  ctl<QAbstractButton>("B_LeftFoot")->setChecked(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + " mode " + std::to_string(ModeByte(c.mode)) + " family " +
                 std::to_string(int(c.family)) + " loaded " + std::to_string(c.loaded));
    config_.PlateFamily = c.family;
    // Every slot gets the kind and mode, but only the first ones a key: with loaded at 2 the keys
    // are 101 and 102, then 0.
    for (int s = 1; s <= kSlotCount; ++s) {
      TMesureSlot& slot = model.Slot(s);
      slot.Kind = KindFromStored(std::string(1, c.kind));
      slot.DisplayMode = c.mode;
      slot.AcqKey = s <= c.loaded ? 100 + s : 0;
    }
    // The slots are filled by hand here, so the count has to be brought into step with them by
    // hand too.
    model.LoadedCount = static_cast<uint8_t>(c.loaded);
    model.CurrentSlot = 1;
    w.UpdateButtons();
    // isHidden tells the button's own state. isVisible would also be false whenever a parent, such
    // as a page not on top, is not shown.
    EXPECT_EQ(!ctl("B_Mode0")->isHidden(), c.modes01);
    EXPECT_EQ(!ctl("B_Mode1")->isHidden(), c.modes01);
    EXPECT_EQ(!ctl("B_Mode2")->isHidden(), c.modes23);
    EXPECT_EQ(ctl("sbtMesure")->isEnabled(), c.measuring);
    EXPECT_EQ(w.PC_PAGE()->isTabVisible(kPageGraphes), c.graphs);
    EXPECT_EQ(w.PC_PAGE()->isTabVisible(kPageRapport), c.report);
    EXPECT_EQ(ctl("B_Ana_Print")->isEnabled(), c.loaded > 0);
    // With no mode button left to choose from, the first one must be the one pressed.
    if (!c.modes23 && !c.modes01) {
      EXPECT_TRUE(ctl<QAbstractButton>("B_Mode0")->isChecked());
    }
  }
  {
    SCOPED_TRACE("another kind loaded beside hides the mode buttons");
    config_.PlateFamily = PlateFamilyCode::Posture;
    model.Slot(2).Kind = MeasureKind::Posture;
    model.Slot(1).Kind = MeasureKind::Coupled;
    w.UpdateButtons();
    EXPECT_TRUE(ctl("B_Mode1")->isHidden());
    EXPECT_TRUE(ctl("B_Mode2")->isHidden());
  }
}

TEST_P(MainWindowMessages, RecordButtonsFollowTheRowsAndToday) {
  TfmVardMain& w = main();
  TMesures& model = *w.Mesures();
  const int64_t patient = AddPatient("MARTIN");
  const int64_t old = AddExam(patient, QDate(2020, 1, 2));
  const int64_t today = AddExam(patient, QDate::currentDate());
  // Only today's examination gets a measurement, so deleting is possible there and not on the old
  // one.
  AddMeasure(today, 1);
  RefreshTables();
  ASSERT_TRUE(data().tPat.locate("PK_PAT", patient));
  struct Case {
    int64_t exam;
    bool acquisitions, newMeasure, deleteMeasure;
  };
  // A new measurement needs both today's examination and acquisitions switched on; deleting
  // depends on a row being there, so it stays enabled in the second case.
  const Case cases[] = {
      {today, true, true, true}, {today, false, false, true}, {old, true, false, false}};
  w.activatePage(kPageAcquisition);
  model.CurrentView = kPageAcquisition;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.exam) + (c.acquisitions ? " on" : " off"));
    ASSERT_TRUE(data().tExa.locate("PK_EXA", c.exam));
    config_.AcquisitionsEnabled = c.acquisitions;
    w.UpdateButtons();
    EXPECT_EQ(ctl("B_Mes_New")->isEnabled(), c.newMeasure);
    EXPECT_EQ(ctl("B_PostSeq")->isEnabled(), c.newMeasure);
    EXPECT_EQ(ctl("B_Mes_Del")->isEnabled(), c.deleteMeasure);
  }
  {
    SCOPED_TRACE("page 2 and page 3");
    w.activatePage(kPagePatient);
    model.CurrentView = kPagePatient;
    // Disabled first, so that finding the button enabled proves UpdateButtons did it.
    ctl("B_Pat_Modif")->setEnabled(false);
    w.UpdateButtons();
    EXPECT_TRUE(ctl("B_Pat_Modif")->isEnabled());
    model.CurrentView = kPageExamen;
    ctl("B_Exa_Modif")->setEnabled(false);
    w.UpdateButtons();
    EXPECT_TRUE(ctl("B_Exa_Modif")->isEnabled());
  }
}

TEST_P(MainWindowMessages, TheAnimationIntervalFollowsTheFrequencyAndTheSpeedBar) {
  TfmVardMain& w = main();
  TMesures& model = *w.Mesures();
  auto view = std::make_unique<TfmAnalyse>(config_, &data());
  auto* speed = view->findChild<QSlider*>(QStringLiteral("tbSpeed"));
  ASSERT_NE(speed, nullptr);
  speed->setRange(0, 5);
  // The application takes the view over; speed still points to its slider, which lives as long as
  // the adopted window.
  app_->AdoptWindow("TfmAnalyse", std::move(view));
  model.Slot(model.CurrentSlot).Frequency = 100;
  model.Slot(model.CurrentSlot).Kind = MeasureKind::Dynamic;
  // At position 0 the interval matches 1000 / 100 = 10 ms for frequency 100. Positions 1 and 3
  // both expect 1 ms.
  for (const auto& [position, interval] : {std::pair{0, 10}, {1, 1}, {3, 1}}) {
    speed->setValue(position);
    // Moving the bar is followed by showing the measurement again, and the interval is read only
    // after that.
    w.ShowCurrentMeasure();
    EXPECT_EQ(w.timerAnime()->interval(), interval) << position;
  }
  w.SetAnimation(true);
  EXPECT_TRUE(w.timerAnime()->isActive());
  w.PC_PAGE()->setCurrentIndex(kPageAnalyse);
  EXPECT_FALSE(w.timerAnime()->isActive()) << "a page change stops it";
}

// The library's posture comparison asks for its page over the bus, the report code in the
// low byte: the main window fills the two-measurement page and previews it.
TEST_P(MainWindowMessages, ThePostureComparisonsPrintRequestFromAnotherProgramPreviewsItsPage) {
  TfmVardMain& w = main();
  TMesures& model = *w.Mesures();
  // What the page reads of the two slots; their pictures are another test's.
  for (int slot = 1; slot <= 2; ++slot) {
    model.Slot(slot).PatientName = "MARTIN Lea";
    model.Slot(slot).DurationMs = 1000 * slot + 234;
  }
  // Shared with the application, so the filled page can still be read from this side after the
  // preview has closed.
  auto print = std::make_shared<TF_Print>(config_, true);
  print->Reports().setMeasures(&model);
  print->Reports().setData(&data());
  app_->AdoptPrint(print);
  WritePrintOptions(config_, true, false);
  StartPeer();

  struct Case {
    const char* what;
    int64_t wParam;
    int previews;
  };
  // 0x0308 has 8 in its low byte and 3 above it, and must act like plain 8. Code 9 belongs to no
  // preview expected here.
  const Case cases[] = {{"code 8", 8, 1}, {"code 8 in the low byte", 0x0308, 1}, {"code 9", 9, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int previews = 0;
    QTimer closer;
    // Runs while the request is being handled and closes the preview so that the test can go on.
    // The visibility check keeps a closed preview from being counted again.
    QObject::connect(&closer, &QTimer::timeout, [&previews] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<TfmPreview*>(top); preview && preview->isVisible()) {
          ++previews;
          preview->close();
        }
    });
    closer.start(0);
    ASSERT_TRUE(FromPeer(32529, c.wParam));
    closer.stop();
    EXPECT_EQ(previews, c.previews);
  }
  platform::report::Report* page = print->Reports().Layout("ppPostCompFull");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->find<platform::report::Label>(QStringLiteral("ppPostCompFullDur1"))->text,
            "1234 ms");
  EXPECT_EQ(page->find<platform::report::Label>(QStringLiteral("ppPostCompFullDur2"))->text,
            "2234 ms");
  EXPECT_EQ(page->find<platform::report::Label>(QStringLiteral("ppPostCompFullNom2"))->text,
            "MARTIN Lea");
  EXPECT_TRUE(messages().empty());
}

// A coupling file processed at another program's word, while the home page still hides
// every tab: the tabs show, but the video page in the edition without video.
TEST_P(MainWindowMessages, CouplingFilesFromAnotherProgramShowTheTabsHiddenBehindTheHomePage) {
  // The home page is told there is no connection, so the test does not depend on the network. The
  // nullptr at the end takes this answer away again for later tests.
  TfmAccueil::SetOnlineForTests([] { return false; });
  app_->AdoptWindow("TfmAccueil", std::make_unique<TfmAccueil>(config_, data()));
  options_->Edit([](Settings& s) { s.Link = true; });
  config_.LinkFolder = home_ / "link";
  fs::create_directories(config_.LinkFolder);
  StartPeer();
  struct Case {
    uint8_t edition;
    const char* name;
    bool video;
  };
  // Each edition sends a different patient name, so the count of 1 below cannot be met by the row
  // from the other round.
  for (const Case& c : {Case{0, "ROUSSEAU", true}, Case{2, "LEBLANC", false}}) {
    SCOPED_TRACE(int(c.edition));
    config_.EditionCode = c.edition;
    // A new window for each edition, as the tabs must be hidden again before the file is
    // processed.
    TfmVardMain& w = newMain();
    for (int page = 0; page < kPageCount; ++page)
      ASSERT_FALSE(w.PC_PAGE()->isTabVisible(page)) << page;
    // The record is seventeen lines, each ended by CR LF, from the leading "A" to the closing "#".
    std::string file;
    for (const std::string& line :
         {std::string("A"), std::string(c.name), std::string("Camille"), std::string("02/06/1984"),
          std::string("2"), std::string("62"), std::string("168"), std::string("39"),
          std::string("1 rue"), std::string("Lyon"), std::string("69001"), std::string("0102"),
          std::string("0607"), std::string("c@example.org"), std::string("Note"), std::string("0"),
          std::string("#")})
      file += line + "\r\n";
    std::ofstream(config_.LinkFolder / "EXCHANGE.TXT", std::ios::binary) << file;
    // No patient key is sent: with 0 the window reads the waiting file and ends on the examination
    // page.
    ASSERT_TRUE(FromPeer(32531, 0));
    EXPECT_EQ(texts("SELECT COUNT(*) FROM \"Patient\" WHERE \"NOM\" = ?", {std::string(c.name)}),
              std::vector<std::string>{"1"});
    EXPECT_EQ(w.PC_PAGE()->currentIndex(), kPageExamen);
    // The pages that follow the loaded measurement aside (none is loaded here).
    for (int page : {kPageAccueil, kPageAgenda, kPagePatient, kPageExamen, kPageAcquisition,
                     kPageAnalyse, kPageComparaison, kPageVideo, kPageCourrier})
      EXPECT_EQ(w.PC_PAGE()->isTabVisible(page), page != kPageVideo || c.video) << page;
  }
  main_.reset();
  TfmAccueil::SetOnlineForTests(nullptr);
}

// "Test plateforme" on the home page: the acquisition page, and the plate test running
// on the simulated plate until it is cancelled; nothing is stored.
TEST_P(MainWindowMessages, TheHomePagesPlateTestRunsTheAcquisitionPagesTestOnThePlate) {
  TfmAccueil::SetOnlineForTests([] { return false; });
  app_->AdoptWindow("TfmAccueil", std::make_unique<TfmAccueil>(config_, data()));
  TfmVardMain& w = main();
  ASSERT_TRUE(config_.AcquisitionsEnabled);
  auto* button = app_->Window<TfmAccueil>("TfmAccueil")->findChild<QAbstractButton*>("B_Test");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  const int64_t stored = count("Data");
  // The starting values are the failing ones, so a plate test that never ran cannot pass the
  // checks below by chance.
  int page = -1;
  bool validating = true, running = false;
  QTimer during;
  // The click below returns only when the plate test is over, so its running state has to be
  // looked at from a timer.
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (!ctl("B_Mes_Cancel")->isEnabled()) return;  // the test has not started yet
    during.stop();
    running = true;
    page = w.PC_PAGE()->currentIndex();
    // A test, not a recording: there is nothing to validate.
    validating = ctl("B_Mes_Ok")->isEnabled();
    // Ends the plate test, which lets the click return.
    VDCancel();
  });
  during.start(0);
  button->click();
  // Needed when the plate test never started, as the timer then has not stopped itself.
  during.stop();
  EXPECT_TRUE(running) << "the plate test ran until cancelled";
  EXPECT_EQ(page, kPageAcquisition);
  EXPECT_FALSE(validating);
  EXPECT_EQ(w.PC_PAGE()->currentIndex(), kPageAcquisition);
  EXPECT_TRUE(w.PC_PAGE()->isTabVisible(kPagePatient));
  EXPECT_FALSE(ctl("B_Mes_Cancel")->isEnabled());
  // An unchanged number of rows shows that the test run was not kept as an acquisition.
  EXPECT_EQ(count("Data"), stored);
  main_.reset();
  TfmAccueil::SetOnlineForTests(nullptr);
}

// TEST_P bodies run only through an instantiation; without this line none of the tests above would
// be executed.
INSTANTIATE_PROGRAM_DB_TEST(MainWindowMessages);

}  // namespace
}  // namespace vard99::testing
