// The new measurement on the Acquisition page, on the real library and its simulated
// plate: the day rule, the static recorded and stored, the cancel, the averaged static,
// the kind chooser, and the serial remote control over a pseudo-terminal.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/ini.h"
#include "platform/paint_box.h"
#include "main_window/remote_port.h"
#include "measurements/t_mesures.h"
#include "shell/tests/modal_steps.h"
#include "shell/tests/started_library/recording_steps.h"
#include "main_window/tests/started_library/main_window_fixture.h"
#include "shell/tf_data.h"
#include "footprint/tests/multi_step_steps.h"
#include "footprint/tfm_xacq_dyn.h"
#include "main_window/tfm_type.h"
#include "posture/tfm_param_cou.h"
#include "main_window/tfm_vard_main.h"
#include "main_window/tfm_vard_main_acquisition.h"
#include "shell/long_lived.h"
#include "shell/vard_application.h"

namespace vard99::testing {
namespace {

using Fields = std::map<std::string, platform::db::Value>;

// Tests compare this text with the whole list of messages shown, so it has to match the program's
// wording exactly, accents and the space before the exclamation mark included.
constexpr const char* kNotToday = "L'examen et la mesure doivent être créés le même jour !";

// The master side of a pseudo-terminal: the outside remote device.
class RemoteDevice {
 public:
  // The slave path is filled in only when opening, granting and unlocking all succeed; after any
  // failure path() stays empty, which the tests assert before using the device. O_NOCTTY keeps the
  // terminal from becoming the controlling terminal of the test process. The string copies the
  // result of ptsname(), whose buffer the next call may overwrite.
  RemoteDevice() {
    fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ >= 0 && ::grantpt(fd_) == 0 && ::unlockpt(fd_) == 0) slave_ = ::ptsname(fd_);
  }
  // The object owns the master descriptor, and -1 marks one that was never opened. Closing it
  // hangs up the slave side, so the program's port should be closed before this object goes out of
  // scope.
  ~RemoteDevice() {
    if (fd_ >= 0) ::close(fd_);
  }
  const std::string& path() const { return slave_; }
  // True only when a single write took all the bytes; a partial write counts as a failure and is
  // not continued. The caller supplies the line ending itself.
  bool send(const std::string& bytes) {
    return ::write(fd_, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  }

 private:
  int fd_ = -1;
  std::string slave_;
};

class NewMeasurement : public MainWindowTest {
 protected:
  void TearDown() override {
    // The recording steps go first because they reach the window through main(), which belongs to
    // the base fixture.
    recording_.Reset();
    MainWindowTest::TearDown();
  }
  void PrepareMain(TfmVardMain& window) override {
    MainWindowTest::PrepareMain(window);
    // The window state is cleared before the resize, since a maximised or full-screen window would
    // not simply take the requested size.
    window.setWindowState(Qt::WindowNoState);
    window.resize(1024, 740);
  }
  // A setting of the settings window, set as code sets its control.
  template <typename T, typename V>
  void option(T Settings::*field, const V& value) {
    // The member pointer selects the field, and the conversion to the field's type happens in the
    // assignment. That is why numeric settings kept as text are passed as "3" and switches as
    // true.
    options_->Edit([&](Settings& s) { s.*field = value; });
  }

  // A patient and an examination of the day, current in the data module, on the
  // Acquisition page.
  int64_t ExamOf(QDate day, const Fields& extra = {}) {
    // Builds the patient first because the examination row needs its key in FK_PAT. The returned
    // key is the examination's, for comparison with FK_EXA of the stored measure.
    const int64_t patient = add("Patient", {{"NOM", "MARTIN"}, {"PRENOM", "Lea"}, {"POIDS", "70"}});
    Fields e = {{"FK_PAT", patient}, {"DATE_EXA", day}, {"POIDS", "70"}};
    // Applied after the defaults, so an extra field of the same name replaces the default: a POIDS
    // given here would win over "70".
    for (const auto& [field, value] : extra) e[field] = value;
    const int64_t exam = add("Examen", e);
    TF_Data& d = data();
    // The rows were inserted through add(), so the tables are read again before locate() searches
    // for the new keys. The patient is made current before the examination that refers to it.
    EXPECT_OK(d.tPat.refresh());
    EXPECT_OK(d.tExa.refresh());
    EXPECT_OK(d.tMes.refresh());
    EXPECT_TRUE(d.tPat.locate("PK_PAT", patient));
    EXPECT_TRUE(d.tExa.locate("PK_EXA", exam));
    main().activatePage(kPageAcquisition);
    main().Mesures()->CurrentView = kPageAcquisition;
    main().SetAcquisitionMode(false);
    return exam;
  }

  // The recording steps of the shared fixture.
  ModalSteps& Steps() { return recording_.Steps(); }
  bool ChooserShown() { return recording_.ChooserShown(); }
  bool PreviewPainted() { return recording_.PreviewPainted(); }
  void StepWhen(std::function<bool()> condition, std::function<void()> step) {
    recording_.StepWhen(std::move(condition), std::move(step));
  }
  void ClickChooser(const char* button) { recording_.ClickChooser(button); }
  void Run(std::function<void()> command) { recording_.Run(std::move(command)); }
  // The field list is pasted into the statement as it stands, so callers pass names already in
  // double quotes; only the key is bound as a parameter. Values come back as text, and callers
  // index [0], which needs the row to exist.
  std::vector<std::string> MeasureRow(int64_t measure, const char* fields) {
    return texts(std::string("SELECT ") + fields + " FROM \"Mesure\" WHERE \"PK_MES\" = ?",
                 {measure});
  }

  // The window is fetched by a callable at the moment of use, because this member is constructed
  // together with the fixture object and cannot count on a window at that point.
  RecordingSteps recording_{[this]() -> TfmVardMain& { return main(); }};
};

TEST_P(NewMeasurement, AnExaminationOfYesterdayIsRefusedAndRecordsNothing) {
  ExamOf(QDate::currentDate().addDays(-1));
  // The result is dropped on purpose: messages from the set-up must not appear in the exact
  // comparison after the click.
  messages();
  main().B_NewClick();
  EXPECT_EQ(messages(), std::vector<std::string>{kNotToday});
  EXPECT_EQ(count("Data"), 0);
  EXPECT_EQ(count("Mesure"), 0);
  EXPECT_FALSE(ChooserShown());
  EXPECT_FALSE(main().NewRecordPending);
}

TEST_P(NewMeasurement, AStaticIsPreviewedValidatedAndStoredWithItsRow) {
  const int64_t exam = ExamOf(QDate::currentDate());
  option(&Settings::User, "3");
  // Blackened beforehand so that an earlier picture cannot be taken for the live preview the next
  // step waits for.
  ctl<platform::PaintBox>("pbDessin1")->image().fill(Qt::black);
  bool previewSeen = false;
  // The reactions are queued before Run(), since the click inside it leads into the modal chooser
  // and the recording and comes back only when they are over. A step registered after Run() would
  // be too late to press anything.
  Steps();
  ClickChooser("B_Stat");
  // This step captures previewSeen by reference, which is sound because Run() finishes while the
  // local still exists. The flag also proves that the step ran at all; otherwise the expectations
  // inside it could be skipped unnoticed.
  StepWhen([this] { return PreviewPainted(); }, [&] {
    previewSeen = true;
    EXPECT_TRUE(ctl("B_Mes_Ok")->isEnabled());
    EXPECT_TRUE(ctl("B_Mes_Cancel")->isEnabled());
    EXPECT_FALSE(ctl("B_Mes_New")->isEnabled()) << "no second acquisition meanwhile";
    EXPECT_FALSE(ctl("B_Mes_Load")->isEnabled());
    ctl<QPlainTextEdit>("ed_Note")->setPlainText("Appui talon gauche");
    ctl<QAbstractButton>("B_Mes_Ok")->click();
  });
  Run([this] { ctl<QAbstractButton>("B_Mes_New")->click(); });

  EXPECT_TRUE(previewSeen) << "the library's live picture reached pbDessin1";
  ASSERT_EQ(count("Data"), 1);
  ASSERT_EQ(count("Mesure"), 1);
  // ID_Acq is the key under which the library knows the acquisition, so it serves both the
  // database checks and the VD calls below.
  const int32_t key = std::stoi(texts("SELECT \"ID_Acq\" FROM \"Data\"")[0]);
  const int64_t measure = std::stoll(texts("SELECT \"PK_MES\" FROM \"Mesure\"")[0]);
  EXPECT_EQ(MeasureRow(measure, "\"TYPE\"")[0], "S");
  EXPECT_EQ(std::stoi(MeasureRow(measure, "\"FK_DAT\"")[0]), key);
  EXPECT_EQ(std::stoll(MeasureRow(measure, "\"FK_EXA\"")[0]), exam);
  // Expected values are asked of the library for the same key instead of being written as numbers,
  // so the test holds whatever length and rate the simulated plate delivers.
  EXPECT_EQ(std::stoi(MeasureRow(measure, "\"NBIMAGE\"")[0]), VDNbImg(key));
  EXPECT_EQ(std::stod(MeasureRow(measure, "\"FREQUENCE\"")[0]), VDGetFreq(key));
  // The stored duration is the time of the last image: the image count is passed as the image
  // number.
  EXPECT_EQ(std::stod(MeasureRow(measure, "\"DUREE\"")[0]), VDGetTime(key, VDNbImg(key)));
  EXPECT_EQ(MeasureRow(measure, "\"FK_USE\"")[0], "3");
  EXPECT_EQ(MeasureRow(measure, "\"NOTE\"")[0], "Appui talon gauche");
  EXPECT_EQ(config_.LastAcquisitionKey, key);
  EXPECT_EQ(main().PC_PAGE()->currentIndex(), kPageAnalyse);
  EXPECT_EQ(main().Mesures()->Slot(main().Mesures()->CurrentSlot).AcqKey, key);
  EXPECT_FALSE(ctl("B_Pause")->isEnabled()) << "idle again";
  EXPECT_TRUE(ctl("B_Mes_New")->isEnabled());
  EXPECT_FALSE(main().NewRecordPending);
}

TEST_P(NewMeasurement, EditionSevenExportsTheLibrarysFilesAfterTheAcquisition) {
  ExamOf(QDate::currentDate());
  config_.EditionCode = 7;
  std::filesystem::create_directories(home_ / "link");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the program reads it. The relative Dir=export is expected to resolve under home_, as
  // the checks below show.
  std::ofstream(config_.ProgramSettings()) << "[External]\nDir=export\n";
  // A leftover planted in the link directory; its absence afterwards shows that the directory was
  // emptied before the new files were written.
  std::ofstream(home_ / "link" / "old.txt") << "from the last acquisition";
  Steps();
  ClickChooser("B_Stat");
  StepWhen([this] { return PreviewPainted(); },
           [this] { ctl<QAbstractButton>("B_Mes_Ok")->click(); });
  Run([this] { ctl<QAbstractButton>("B_Mes_New")->click(); });
  ASSERT_EQ(count("Mesure"), 1);
  EXPECT_FALSE(std::filesystem::exists(home_ / "link" / "old.txt")) << "emptied first";
  for (const char* file : {"St.dat", "St.bmp"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(std::filesystem::exists(home_ / "link" / file)) << "written by the library";
    EXPECT_TRUE(std::filesystem::exists(home_ / "export" / file)) << "copied for the partner";
  }
}

TEST_P(NewMeasurement, CancelDuringThePreviewStoresNothing) {
  ExamOf(QDate::currentDate());
  Steps();
  ClickChooser("B_Stat");
  // An enabled Cancel button is enough here: the cancel does not have to wait for the first
  // picture.
  StepWhen([this] { return PreviewPainted() || ctl("B_Mes_Cancel")->isEnabled(); },
           [this] { ctl<QAbstractButton>("B_Mes_Cancel")->click(); });
  Run([this] { main().B_NewClick(); });
  EXPECT_EQ(count("Data"), 0);
  EXPECT_EQ(count("Mesure"), 0);
  // A table left in the insert state would still hold the new measure, which a later post could
  // write as an unwanted row.
  EXPECT_NE(data().tMes.state(), platform::db::Table::State::Insert) << "the pending row is cancelled";
  EXPECT_EQ(main().PC_PAGE()->currentIndex(), kPageAcquisition);
}

TEST_P(NewMeasurement, TheChooserCancelledLeavesNoRow) {
  ExamOf(QDate::currentDate());
  Steps();
  // The button is looked up only when the step runs, after the condition has confirmed that the
  // chooser is shown.
  StepWhen([this] { return ChooserShown(); },
           [this] { main().Chooser()->findChild<QAbstractButton*>("btnCancel")->click(); });
  Run([this] { main().B_NewClick(); });
  EXPECT_EQ(count("Mesure"), 0);
  EXPECT_NE(data().tMes.state(), platform::db::Table::State::Insert);
  EXPECT_FALSE(ctl("B_Mes_Cancel")->isEnabled());
}

TEST_P(NewMeasurement, AnAveragedStaticStoresOneImageWithoutTheNote) {
  ExamOf(QDate::currentDate());
  // Both settings are needed: StatMoy switches the averaging on and StatTemps gives the length of
  // the sequence, here three seconds.
  option(&Settings::StatMoy, true);
  option(&Settings::StatTemps, "3");
  ctl<platform::PaintBox>("pbDessin1")->image().fill(Qt::black);
  platform::setClockForTests({}, {});  // the sequence takes its three seconds of real time
  Steps();
  ClickChooser("B_Stat");
  StepWhen([this] { return PreviewPainted(); }, [this] {
    // Typed so that the empty NOTE at the end means something: the text was present at validation
    // and still must not reach the row.
    ctl<QPlainTextEdit>("ed_Note")->setPlainText("ne doit pas rester");
    ctl<QAbstractButton>("B_Mes_Ok")->click();
  });
  // The sequence of three seconds is recorded after the validation.
  StepWhen([] { return false; }, [] {});
  Run([this] { main().B_NewClick(); });
  ASSERT_EQ(count("Mesure"), 1);
  const int32_t key = std::stoi(texts("SELECT \"ID_Acq\" FROM \"Data\"")[0]);
  EXPECT_EQ(VDNbImg(key), 1) << "the maximum image of the sequence alone";
  EXPECT_EQ(texts("SELECT \"TYPE\" FROM \"Mesure\"")[0], "S");
  EXPECT_EQ(texts("SELECT \"NOTE\" FROM \"Mesure\"")[0], "");
}

TEST_P(NewMeasurement, TheChooserGivesTheKindOfThePlateFamily) {
  using enum PlateFamilyCode;
  // One row per plate family: the button pressed, the kind it must give, and what the chooser
  // displays.
  struct Case {
    PlateFamilyCode family;
    const char* button;
    int16_t kind;
    bool positionerShown;
    const char* postureCaption;
  };
  // The same button can mean different kinds: B_Posturo gives kKindCoupled on the Posture family,
  // where its caption reads "Couplage", but kKindPosture on Single, where it reads
  // "Posturologique".
  const Case cases[] = {{Standard, "B_Dyn", kKindDynamic, true, "Posturologique"},
                        {Posture, "B_Posturo", kKindCoupled, true, "Couplage"},
                        {Walkway, "B_DynMulti", kKindMulti, false, "Posturologique"},
                        {Single, "B_Posturo", kKindPosture, false, "Posturologique"}};
  // Written before a chooser is constructed, so that each one in the loop starts from the stored
  // value 1.
  write("Vardbox.ini", "[Config]\nPositioneur=1\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.family));
    // The family is set before the chooser is built, because the caption and the positioner box
    // are checked straight after construction.
    config_.PlateFamily = c.family;
    TfmType chooser(config_);
    // isVisibleTo() tells whether the box would appear once the chooser is shown; isVisible()
    // would be false for every family here, as the dialog is not open yet.
    EXPECT_EQ(chooser.findChild<QWidget*>("cbPos")->isVisibleTo(&chooser), c.positionerShown);
    EXPECT_EQ(chooser.findChild<QAbstractButton*>("B_Posturo")->text(), c.postureCaption);
    if (c.family == Standard || c.family == Posture) {
      EXPECT_EQ(chooser.PositionerMode, 1);
    }
    // The zero timer cannot fire until ShowModal() runs its event loop, so the click lands in the
    // open dialog. With the chooser as context object, a pending click dies with it.
    QTimer::singleShot(0, &chooser, [&] { chooser.findChild<QAbstractButton*>(c.button)->click(); });
    if (c.kind == kKindCoupled) {
      // No posture plate answers: the empty-plate test does not find a load.
      EXPECT_EQ(chooser.ShowModal(), QDialog::Accepted);
      EXPECT_FALSE(chooser.PlateLoadedAtStart);
    } else {
      EXPECT_EQ(chooser.ShowModal(), QDialog::Accepted);
    }
    EXPECT_EQ(chooser.ChosenKind, c.kind);
  }
  // The loop leaves the family at Single, where the positioner box is hidden; Standard shows it
  // again so that it can be unticked.
  config_.PlateFamily = PlateFamilyCode::Standard;
  TfmType chooser(config_);
  chooser.findChild<QCheckBox*>("cbPos")->click();  // unticked
  EXPECT_EQ(chooser.PositionerMode, 0);
  QTimer::singleShot(0, &chooser, [&] { chooser.findChild<QAbstractButton*>("B_Stat")->click(); });
  chooser.ShowModal();
  // The default of -1 separates a stored 0 from a missing entry. The value is read after the
  // dialog has closed through a choice.
  EXPECT_EQ(libraryIni().readInteger("Config", "Positioneur", -1), 0) << "kept for the next start";
}

TEST_P(NewMeasurement, TheRemotePortNamesItsDevice) {
  // Port numbers count from 1 and the system's serial devices from 0, so 12 gives ttyS11 and 3
  // gives ttyS2. A configured path replaces the derived name, but only for a positive port: with 0
  // or -2 the result is empty, even when a path is given.
  EXPECT_EQ(RemotePortDevice(12, ""), "/dev/ttyS11");
  EXPECT_EQ(RemotePortDevice(3, ""), "/dev/ttyS2");
  EXPECT_EQ(RemotePortDevice(3, "/dev/ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(RemotePortDevice(0, "/dev/ttyUSB0"), "");
  EXPECT_EQ(RemotePortDevice(-2, ""), "");

  RemoteDevice device;
  ASSERT_FALSE(device.path().empty());
  // With this path set, the positive port used below opens the pseudo-terminal and not a real
  // serial device of the machine.
  programIni().writeString("Options", "PortDevice", device.path());
  option(&Settings::Port, "0");
  auto* remote = ctl<QAbstractButton>("B_Remote");
  // click() does nothing on a disabled button, so it is enabled explicitly.
  remote->setEnabled(true);
  remote->click();
  EXPECT_TRUE(remote->isChecked());
  EXPECT_FALSE(main().ComPort1()->Connected()) << "port 0 leaves it closed";
  option(&Settings::Port, "2");
  remote->click();  // up: closed
  remote->click();  // down again with a port
  EXPECT_TRUE(main().ComPort1()->Connected());
  EXPECT_EQ(ctl("shPortOpen")->palette().color(QPalette::Window), QColor(0, 128, 0));
  remote->click();
  EXPECT_FALSE(main().ComPort1()->Connected());
  EXPECT_EQ(ctl("shPortOpen")->palette().color(QPalette::Window), QColor(128, 128, 128));
}

TEST_P(NewMeasurement, RemoteLinesStartAndStoreAStaticAndOnlyTheLastLineOfTheSecondRuns) {
  ExamOf(QDate::currentDate());
  RemoteDevice device;
  ASSERT_FALSE(device.path().empty());
  programIni().writeString("Options", "PortDevice", device.path());
  option(&Settings::Port, "1");
  auto* remote = ctl<QAbstractButton>("B_Remote");
  remote->setEnabled(true);
  remote->click();
  ASSERT_TRUE(main().ComPort1()->Connected());
  QTimer* timer = main().TimerCOM();
  // Waits for the text to arrive through the port, and returns false if it never does. The last
  // five characters of a line are cut off: "abcvwxyz" leaves "abc", and "32561abcde" leaves
  // "32561".
  const auto received = [&](const std::string& text) {
    return platform::testing::waitUntil([&] { return main().RemoteText == text; });
  };
  messages();

  {
    SCOPED_TRACE("not a number: the conversion message, nothing runs");
    ASSERT_TRUE(device.send("abcvwxyz\r\n"));
    ASSERT_TRUE(received("abc"));
    EXPECT_TRUE(timer->isActive());
    // The handler is called directly to spare the test the one-second wait. It has to stop the
    // timer itself, which the check two lines down confirms.
    main().TimerCOMTimer();
    EXPECT_EQ(messages(), std::vector<std::string>{"'abc' n'est pas une valeur entière correcte"});
    EXPECT_FALSE(timer->isActive());
  }
  {
    SCOPED_TRACE("two lines within the second: only the second runs");
    ASSERT_TRUE(device.send("32561abcde\r\n"));
    ASSERT_TRUE(received("32561"));
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isSingleShot());
    // Taken before the second line is sent. A restart would put the remaining time back near 1000
    // ms, above this value, so the comparison after the second line would fail.
    const int left = timer->remainingTime();
    ASSERT_TRUE(device.send("32565abcde\r\n"));
    ASSERT_TRUE(received("32565"));
    EXPECT_LE(timer->remainingTime(), left) << "the timer is not started again";
    // By now RemoteText holds 32565, the cancel, and nothing is being recorded, so it has no
    // visible effect. Had 32561 been kept, a recording would have started.
    main().TimerCOMTimer();
    EXPECT_FALSE(ChooserShown());
    EXPECT_EQ(count("Mesure"), 0);
    EXPECT_FALSE(ctl("B_Mes_Cancel")->isEnabled()) << "no recording was started";
  }
  {
    SCOPED_TRACE("32561 starts a static without the chooser, 32564 stores it");
    ASSERT_TRUE(device.send("32561abcde\r\n"));
    ASSERT_TRUE(received("32561"));
    bool chooserSeen = false;
    Steps();
    // The chooser is examined at this point, while the recording runs, because by the end of Run()
    // it would be hidden in either case.
    StepWhen([this] { return ctl("B_Mes_Ok")->isEnabled(); }, [&] {
      chooserSeen = ChooserShown();
      ASSERT_TRUE(device.send("32564abcde\r\n"));  // validated by the timer, a second later
    });
    Run([this] { main().TimerCOMTimer(); });
    EXPECT_FALSE(chooserSeen);
    EXPECT_EQ(count("Mesure"), 1);
    EXPECT_EQ(texts("SELECT \"TYPE\" FROM \"Mesure\"")[0], "S");
    EXPECT_EQ(main().PC_PAGE()->currentIndex(), kPageAcquisition) << "the remote keeps the page";
    // The preset that skips the chooser serves one start only; if it stayed set, the next
    // measurement from the button would be affected too.
    EXPECT_FALSE(main().Chooser()->RemotePreset);
  }
  // Releasing the button closes the port while the device still exists; the device is destroyed at
  // the end of this scope.
  remote->click();
}

TEST_P(NewMeasurement, ACoupledSeriesFromTheButtonAsksForItsProtocolFirst) {
  config_.PlateFamily = PlateFamilyCode::Posture;
  // The posture plate is reached through the fixture's peer device. The path is stored before
  // ExamOf(), and the assertion on AcquisitionsEnabled confirms that the plate replied.
  libraryIni().writeString("PlatePosturo", "PortDevice", peer().devicePath().string());
  add("Type", {{"CODE", "ROMBERG"}, {"DUREE", "1"}, {"FREQ", int64_t{10}}, {"NB_MESURES", int64_t{1}},
               {"MES_1", "0000000"}, {"PRESSIONS", false}});
  ExamOf(QDate::currentDate(), {{"POINTURE", "40"}, {"TAILLE", "170"}});
  ASSERT_TRUE(config_.AcquisitionsEnabled) << "the posture plate answered";
  auto* parameters = LongLived<TfmParamCou>();
  ASSERT_NE(parameters, nullptr) << "made with the main window for the posture plates";
  // The window outlives single recordings, so its protocol list is filled again to include the
  // ROMBERG row added above.
  parameters->FillProtocols();

  // The parameters are cancelled: nothing is recorded.
  QString proposed;
  Steps();
  ClickChooser("B_Posturo");
  StepWhen([parameters] { return parameters->isVisible(); },
           [parameters, &proposed] {
             // The proposed protocol is copied before Cancel closes the window, and compared once
             // Run() has returned.
             proposed = parameters->control<QComboBox>("cbTypeAcq")->currentText();
             parameters->control<QPushButton>("B_Cancel")->click();
           });
  Run([this] { ctl<QAbstractButton>("B_Mes_New")->click(); });
  EXPECT_EQ(proposed, "ROMBERG");
  EXPECT_FALSE(parameters->isVisible());
  EXPECT_EQ(count("Mesure"), 0);
  EXPECT_EQ(count("Data"), 0);
  EXPECT_NE(data().tMes.state(), platform::db::Table::State::Insert);
}

TEST_P(NewMeasurement, ACoupledSeriesStartedRemotelyKeepsTheStoredSituationAndNoEmptyRow) {
  config_.PlateFamily = PlateFamilyCode::Posture;
  libraryIni().writeString("PlatePosturo", "PortDevice", peer().devicePath().string());
  option(&Settings::DureeMsg, "0");
  const int64_t stimulation = add("Stimulation", {{"Nom1", "Aucune"}});
  // Three situations with a different norm each, 11, 12 and 13, so that the norm found in the
  // stored row tells which situation it came from.
  add("Type", {{"CODE", "ROMBERG"},
               {"DUREE", "1"},
               {"FREQ", int64_t{10}},
               {"NB_MESURES", int64_t{3}},
               {"MES_1", "0000000"},
               {"MES_2", "1000000"},
               {"MES_3", "0000000"},
               {"FK_NORM_1", int64_t{11}},
               {"FK_NORM_2", int64_t{12}},
               {"FK_NORM_3", int64_t{13}},
               {"PRESSIONS", false}});
  const int64_t exam = ExamOf(QDate::currentDate(), {{"POINTURE", "40"}, {"TAILLE", "170"}});
  ASSERT_OK(data().tType.refresh());
  // The remote start asks for neither protocol nor stimulation, so the rows meant for the series
  // are made current here: the first type and the last stimulation.
  ASSERT_OK(data().tType.first());
  ASSERT_OK(data().tStimu.refresh());
  ASSERT_OK(data().tStimu.last());
  ASSERT_TRUE(config_.AcquisitionsEnabled) << "the posture plate answered";

  // The remote device validates the first situation and cancels the second.
  const auto series = [&] {
    Steps();
    // The step queues itself again after each command, as the number of prompts is not known
    // beforehand. It is held by a shared pointer so that the function still exists when a queued
    // copy runs after this lambda's own locals are gone.
    auto press = std::make_shared<std::function<void()>>();
    *press = [this, press] {
      // Slot 1 decides the answer. While its QueuedMeasureKey is 0 nothing is stored and 32564
      // validates; once the first situation has set the key, 32565 cancels. Of three situations
      // exactly one is therefore kept.
      const bool firstStored = main().Mesures()->Slot(1).QueuedMeasureKey != 0;
      main().ExecuteRemoteCommand(firstStored ? 32565 : 32564, 0);
      StepWhen([] { return true; }, *press);
    };
    StepWhen([] { return true; }, *press);
    Run([this] { main().ExecuteRemoteCommand(32563, 0); });
  };
  const std::filesystem::path kelmo = home_ / "_kelmo.log";
  {
    SCOPED_TRACE("without the log");
    std::filesystem::remove(kelmo);  // the library writes its own line, and the log, again
    series();
    ASSERT_EQ(count("Mesure"), 1) << "one row, and no empty one";
    EXPECT_EQ(texts("SELECT \"TYPE\" FROM \"Mesure\"")[0], "C");
    EXPECT_EQ(texts("SELECT \"FK_EXA\" FROM \"Mesure\"")[0], std::to_string(exam));
    // The posture record is reached in two hops: FK_DAT of the measure names the Data row, and VP
    // of that row is the ID_Acq to look for in Posturo.
    const std::string key = texts("SELECT \"FK_DAT\" FROM \"Mesure\"")[0];
    const std::string posture =
        texts("SELECT \"VP\" FROM \"Data\" WHERE \"ID_Acq\" = ?", {int64_t{std::stoi(key)}})[0];
    const auto norm = texts("SELECT \"FK_Norm\" FROM \"Posturo\" WHERE \"ID_Acq\" = ?",
                            {int64_t{std::stoi(posture)}});
    ASSERT_EQ(norm.size(), 1u);
    // 11 is FK_NORM_1, the norm of the first situation, the only one validated.
    EXPECT_EQ(norm[0], "11");
    EXPECT_EQ(texts("SELECT \"FK_STIMU\" FROM \"Posturo\" WHERE \"ID_Acq\" = ?",
                    {int64_t{std::stoi(posture)}})[0],
              std::to_string(stimulation));
    // Slots are numbered from 1 to kSlotCount inclusive, and an AcqKey of 0 means an empty slot.
    for (int slot = 1; slot <= kSlotCount; ++slot)
      EXPECT_EQ(main().Mesures()->Slot(slot).AcqKey, 0) << "nothing loaded, slot " << slot;
    EXPECT_NE(data().tMes.state(), platform::db::Table::State::Insert);
  }
  {
    SCOPED_TRACE("with the log");
    // Left over from the first series, this key would make the step send the cancel at once, and
    // the second series would store nothing.
    main().Mesures()->Slot(1).QueuedMeasureKey = 0;
    write("_kelmo.log", "0\r\n0\r\n0\r\n0\r\n0\r\nDate1\r\nDate2\r\nEntete\r\n");
    series();
    // The total over both series, one row from each.
    ASSERT_EQ(count("Mesure"), 2);
    const std::string measure = texts("SELECT MAX(\"PK_MES\") FROM \"Mesure\"")[0];
    const std::string log = read("_kelmo.log");
    // Cuts out the last line with its line end. The search starts at size - 3 to pass over the
    // final line end at size - 2. For "A\r\nB\r\n", six characters, it starts at 3, finds the pair
    // at 1, and the text from 3 on is "B\r\n".
    const std::string last = log.substr(log.rfind("\r\n", log.size() - 3) + 2);
    // The semicolons on both sides make the key match as a whole field, so that measure 2 is not
    // found inside 12.
    EXPECT_NE(last.find(";" + measure + ";MARTIN;"), std::string::npos) << last;
    EXPECT_EQ(last.substr(last.size() - 2), "\r\n");
  }
}

TEST(Straightening, AFootWhoseCentreMovesToSmallerXIsTurnedRight) {
  struct Case {
    float firstX, lastX;
    uint8_t turn;
  };
  // This form looks at x alone: 12.5 to 4.0 is a move to smaller x and turns right, the reverse
  // turns left. An unchanged x counts as right.
  const Case cases[] = {{12.5f, 4.0f, kTurnRight}, {4.0f, 12.5f, kTurnLeft}, {7.0f, 7.0f, kTurnRight}};
  for (const Case& c : cases) EXPECT_EQ(StraighteningTurn(c.firstX, c.lastX), c.turn) << c.firstX;
}

TEST(Straightening, AFootThatWalkedAlongTheLinesKeepsItsRecordedOrientation) {
  struct Case {
    const char* walk;
    float firstX, firstY, lastX, lastY;
    uint8_t turn;
  };
  // Centres in millimetres, y growing towards the top of the plate.
  const Case cases[] = {{"upwards", 1.9f, -74.5f, -0.6f, 51.4f, kTurnNone},
                        {"downwards", -5.8f, 87.3f, 1.8f, -74.6f, kTurnNone},
                        {"to the left", 60.0f, 5.0f, -40.0f, 12.0f, kTurnRight},
                        {"to the right", -40.0f, 12.0f, 60.0f, -5.0f, kTurnLeft},
                        {"nowhere", 7.0f, 3.0f, 7.0f, 3.0f, kTurnNone},
                        {"a standing sway", 4.0f, 1.0f, -20.0f, 9.0f, kTurnNone},
                        {"a short roll to the left", 16.0f, 2.0f, -16.0f, 0.0f, kTurnRight}};
  // With both coordinates the main direction decides. "upwards" moves -2.5 in x against 125.9 in y
  // and is left alone; "to the left" moves -100 against 7 and turns right. Sideways dominance is
  // not sufficient: the sway of -24 against 8 stays unturned, while the roll of -32 against -2
  // turns. No movement gives no turn, unlike the form with x alone.
  for (const Case& c : cases)
    EXPECT_EQ(StraighteningTurn(c.firstX, c.firstY, c.lastX, c.lastY), c.turn) << c.walk;
}

// Kind 10 off the walkway families: the multi-step window, started, validated and
// cancelled from the remote; its steps alternate between the feet.
TEST_P(NewMeasurement, TheRemoteStartsStepsAndValidatesThePairOrCancelsWithoutAQuestion) {
  // The simulated scene is described before ExamOf(), with alternating feet, since a scene with
  // one foot only could never complete the pair the step waits for.
  write("Vardbox.ini",
        "[PLATE]\nInterface=USB\nNAME=LOVRA\nTransport=simulated\nSimulatedScene=step\n"
        "SimulatedFoot=alternate\n");
  const int64_t exam = ExamOf(QDate::currentDate());
  VDSetParamAcq(1, 1, 10);
  // A named object, so it lasts until the end of the test; an unnamed temporary would be gone
  // after this statement.
  const StepClock clock;  // a step's second passes in a few hundred images
  struct Case {
    const char* what;
    uint32_t command;
    int64_t rows;
  };
  // The last number is the running total of rows, not the rows added by the case: the cancel also
  // expects 1, the pair stored just before it.
  const Case cases[] = {{"validate: the pair stored", 32564, 1}, {"cancel: nothing stored", 32565, 1}};
  int32_t validated = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages();
    Steps();
    // The window is fetched anew at each poll and may still be null, as it exists only during the
    // recording. One step of each foot must be in before the command goes out, because the
    // validation stores a pair.
    StepWhen(
        [this] {
          const TfmXAcqDyn* w = main().MultiStepWindow();
          return w != nullptr && w->isVisible() && w->LeftCount() >= 1 && w->RightCount() >= 1;
        },
        [this, &c] { main().ExecuteRemoteCommand(c.command, 0); });
    Run([this] { main().ExecuteRemoteCommand(32566, 0); });
    EXPECT_EQ(main().MultiStepWindow(), nullptr);
    EXPECT_EQ(count("Mesure"), c.rows);
    EXPECT_TRUE(messages().empty()) << "no dialog, no question";
    // Read only after the validation, and kept for the type check after the loop.
    if (c.command == 32564) validated = std::stoi(texts("SELECT \"FK_DAT\" FROM \"Mesure\"")[0]);
  }
  // Comparing the whole list also proves that there is a single row.
  EXPECT_EQ(texts("SELECT \"TYPE\" FROM \"Mesure\""), std::vector<std::string>{"D"});
  EXPECT_EQ(texts("SELECT \"FK_EXA\" FROM \"Mesure\"")[0], std::to_string(exam));
  EXPECT_EQ(VDType(validated), 1) << "the pair as one two-feet acquisition";
}

TEST(ChosenMeasureKind, ByKindAndPlateFamily) {
  EXPECT_EQ(ChosenMeasureKind(kKindStatic, PlateFamilyCode::Standard), MeasureKind::Static);
  EXPECT_EQ(ChosenMeasureKind(kKindDynamic, PlateFamilyCode::Standard), MeasureKind::Dynamic);
  // The plate family can override the button: a dynamic on a walkway is stored as a walkway
  // measure, and so is the multi kind on a short walkway.
  EXPECT_EQ(ChosenMeasureKind(kKindDynamic, PlateFamilyCode::Walkway), MeasureKind::Walkway);
  EXPECT_EQ(ChosenMeasureKind(kKindMulti, PlateFamilyCode::ShortWalkway), MeasureKind::Walkway);
  EXPECT_EQ(ChosenMeasureKind(kKindPosture, PlateFamilyCode::Posture), MeasureKind::Posture);
  EXPECT_EQ(ChosenMeasureKind(kKindCoupled, PlateFamilyCode::Posture), MeasureKind::Coupled);
  EXPECT_EQ(ChosenMeasureKind(kKindWalkway, PlateFamilyCode::Walkway), MeasureKind::None)
      << "no letter: the column stays empty";
}

// The TEST_P cases above run only through this instantiation, which supplies their parameter. The
// Straightening and ChosenMeasureKind tests are plain TEST cases that need neither window nor
// database.
INSTANTIATE_PROGRAM_DB_TEST(NewMeasurement);

}  // namespace
}  // namespace vard99::testing
