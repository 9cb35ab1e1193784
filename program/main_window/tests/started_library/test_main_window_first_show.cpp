// The main window's first show beside the settings window: the posture plate's port asked
// for once, the unit captions of the patient and examination pages, and the coupling
// files an outside program left before the start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "records/tfm_examen.h"
#include "platform/text.h"
#include "exchange/coupling_files.h"
#include "shell/tests/modal_steps.h"
#include "main_window/tests/started_library/main_window_fixture.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"

namespace vard99::testing {
namespace {

class MainWindowFirstShow : public MainWindowTest {
 protected:
  // Each show is a first one: the window is made anew.
  TfmVardMain& shownMain() { return newMain(); }
  static TfmOptions* ShownSettings() {
    return qobject_cast<TfmOptions*>(QApplication::activeModalWidget());
  }
};

// The posture plate family without acquisitions: a plate never given a port opens the
// settings on "Communication" once; a port already set opens nothing.
TEST_P(MainWindowFirstShow, APosturePlateWithoutPortOpensTheCommunicationSettingsOnce) {
  struct Case {
    const char* what;
    const char* portLine;
    bool opens;
  };
  const Case cases[] = {{"no port", "", true}, {"port 3", "PortComm=3\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    config_.PlateFamily = PlateFamilyCode::Posture;
    write("Vardbox.ini", std::string("[PLATE]\nInterface=USB\nNAME=LOVRA\nTransport=simulated\n"
                                     "[PlatePosturo]\nPortDevice=/nonexistent\n") +
                             c.portLine);
    int openedOn = -1;
    ModalSteps steps([] { return ShownSettings() != nullptr; },
                     [] {
                       if (TfmOptions* o = ShownSettings()) o->reject();
                     });
    if (c.opens) {
      steps.add([&openedOn] {
        TfmOptions* o = ShownSettings();
        openedOn = o->Page();
        o->reject();
      });
    }
    steps.start();
    TfmVardMain& w = shownMain();
    steps.stop();
    EXPECT_FALSE(config_.AcquisitionsEnabled) << "the posture plate is missing";
    EXPECT_EQ(openedOn, c.opens ? kOptionsCommunication : -1);
    EXPECT_TRUE(steps.empty());

    // Shown again, the window asks nothing more.
    w.hide();
    w.show();
    EXPECT_EQ(ShownSettings(), nullptr);
    main_.reset();
    VDExit();
  }
}

TEST_P(MainWindowFirstShow, TheUnitCaptionsOfThePatientAndExaminationPagesAreSet) {
  auto exam = std::make_unique<TfmExamen>(config_, data());
  QWidget* examWindow = exam.get();
  app_->AdoptWindow("TfmExamen", std::move(exam));
  TfmVardMain& w = shownMain();
  ASSERT_FALSE(config_.Units.Weight.isEmpty());
  ASSERT_FALSE(config_.Units.Height.isEmpty());
  EXPECT_EQ(w.control<QLabel>("lPatKG")->text(), config_.Units.Weight);
  EXPECT_EQ(w.control<QLabel>("lPatm")->text(), config_.Units.Height);
  EXPECT_EQ(examWindow->findChild<QLabel*>("lblExamPoidsUnit")->text(), config_.Units.Weight);
  EXPECT_EQ(examWindow->findChild<QLabel*>("lblExamTailleUnit")->text(), config_.Units.Height);
}

// A patient an outside program sent while the program was closed is added at the show
// when the link is on, and becomes the current patient.
TEST_P(MainWindowFirstShow, TheCouplingFilesLeftBeforeTheStartAreReadAtTheShow) {
  config_.LinkFolder = home_ / "link";
  config_.ShortDateFormat = "dd/mm/yyyy";
  config_.SavedShortDateFormat = "dd/mm/yyyy";
  std::filesystem::create_directories(config_.LinkFolder);
  const std::vector<std::string> record = {
      "A",     "TESTC", "Prenom", "15/03/1970",    "2",    "60", "170", "40", "1 rue", "Lyon",
      "69001", "0102",  "0607",   "a@example.org", "Note", "0",  "#"};
  const auto writeRecord = [&] {
    std::ofstream(config_.LinkFolder / kExchangeFile, std::ios::binary)
        << platform::utf8ToCp1252(platform::joinCrlf(record));
  };
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "link on" : "link off");
    writeRecord();
    options_->Edit([link](Settings& s) { s.Link = link; }, TfmOptions::Reaction::Quiet);
    shownMain();
    EXPECT_EQ(std::filesystem::exists(config_.LinkFolder / kExchangeFile), !link);
    const auto names = texts("SELECT \"NOM\" FROM \"Patient\" WHERE \"NOM\" = 'TESTC'");
    EXPECT_EQ(names.size(), link ? 1u : 0u);
    if (link) {
      EXPECT_EQ(data().tPat.field("NOM").asString(), "TESTC");
    }
    main_.reset();
    VDExit();
  }
}

INSTANTIATE_PROGRAM_DB_TEST(MainWindowFirstShow);

}  // namespace
}  // namespace vard99::testing
