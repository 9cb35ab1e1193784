// The settings window's page "Communication": the posture plate's status, port scan,
// calibration reading and empty-plate test on the plate peer, the crosstalk table and
// the service key.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "settings/posture_port_scan.h"
#include "shell/tests/started_library/options_fixture.h"

namespace vard99::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Drives the page's controls by object name and compares label and edit texts, the messages shown
// and the keys stored in the library's and the program's settings files. Most tests prepare the
// plate peer, a file or the plate family first and show the window afterwards, because the window
// settles its panels and loads its values while it is created. messages() hands over what has
// gathered since its last call and empties the list, so a call before a click drops older messages
// and the next one holds that click's alone.
constexpr const char* kRestart =
    "Les modifications ne seront prises en compte qu'au prochain démarrage de l'application.";
constexpr const char* kStepOff =
    "Faire descendre le patient de la plate-forme et relancer l'application pour accéder aux "
    "acquisitions !";

using CommunicationPage = OptionsTest;

// With the bad offsets set before the start, startLibrary returns 2, where the tests with an
// unloaded plate get 1. The status is then the port line, a line break and the step-off text, so
// split gives 2 parts.
TEST_P(CommunicationPage, PlateFoundLoadedGivesTwoStatusLines) {
  peer().SetBadOffsets(true);
  ASSERT_EQ(startLibrary(kPostureFlags), 2);
  window();
  const QString status = child<QLabel>("LStatus")->text();
  EXPECT_TRUE(status.startsWith("Plate-forme détectée sur le port ")) << status.toStdString();
  EXPECT_EQ(status.split('\n').size(), 2);
  EXPECT_TRUE(status.endsWith(kStepOff));
  EXPECT_FALSE(child<QPushButton>("btScan")->isEnabled());
  EXPECT_TRUE(child<QPushButton>("B_Test")->isEnabled());
  EXPECT_TRUE(child<QPushButton>("B_LectCoeff")->isEnabled());
  EXPECT_EQ(libraryIni().readString("PlatePosturo", "Lecture Coeff"), "0");
}

// The family has to be set before window() creates the dialog, since its constructor decides there
// what to hide. isHidden is asked because isVisible would be false for every control of a window
// not yet shown.
TEST_P(CommunicationPage, WithoutThePostureFamilyItsControlsStayHidden) {
  config_.PlateFamily = PlateFamilyCode::Walkway;
  window();
  EXPECT_TRUE(child<QWidget>("gbPosturo")->isHidden());
  EXPECT_TRUE(child<QLineEdit>("DureeMsg")->isHidden());
  EXPECT_FALSE(child<QTabWidget>("PC")->isTabVisible(kOptionsPosturo));
}

// A folder of serial devices: two that are no terminals, then the plate, then another.
class ScanPorts : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that method, so it is asked for
    // here; without the test, the links would be built on a fixture that is not ready.
    if (IsSkipped() || HasFatalFailure()) return;
    devices_ = home_ / "dev";
    std::filesystem::create_directories(devices_);
    write("not-a-terminal", "");
    std::filesystem::create_symlink(home_ / "not-a-terminal", devices_ / "ttyS0");
    std::filesystem::create_symlink(home_ / "missing", devices_ / "ttyS1");
    std::filesystem::create_symlink(peer().devicePath(), devices_ / "ttyS4");
    std::filesystem::create_symlink(home_ / "missing", devices_ / "ttyUSB0");
    // Both the file and the family must be in place before a test creates the window, whose
    // constructor reads them. The file must also exist because the window's write rules refuse to
    // write to a missing one.
    write(kMainSettingsFile, "[Options]\n");
    config_.PlateFamily = PlateFamilyCode::Posture;
  }
  std::filesystem::path devices_;
};

TEST_P(ScanPorts, ThePlateOnTheThirdDeviceIsStoredAfterOk) {
  TfmOptions& w = shown(kOptionsCommunication);
  w.setSerialDeviceFolder(devices_);
  // The answer is laid ready before the click, because the question is asked inside click(), which
  // returns only after the whole scan has run.
  responder_.answer(platform::Answer::Ok);
  messages();
  child<QPushButton>("btScan")->click();
  const std::string plate = (devices_ / "ttyS4").string();
  EXPECT_EQ(child<QLabel>("LStatus")->text().toStdString(),
            "Plate-forme détectée sur le port " + plate);
  EXPECT_THAT(messages(), ElementsAre("Voulez-vous enregistrer cette configuration ?", kRestart));
  EXPECT_EQ(libraryIni().readString("PlatePosturo", "PortDevice"), plate);
  EXPECT_EQ(libraryIni().readInteger("PlatePosturo", "PortComm", 0), 5);  // ttyS4 is COM5
  EXPECT_FALSE(libraryIni().valueExists("PlatePosturo", "hComm"));
  EXPECT_FALSE(w.isVisible());
}

TEST_P(ScanPorts, CancelStoresNothingAndNoAnswerSaysSo) {
  TfmOptions& w = shown(kOptionsCommunication);
  w.setSerialDeviceFolder(devices_);
  // Both files are kept as whole texts, so a write to any key, not just the port's, makes the
  // later comparisons fail.
  const std::string library = read("Vardbox.ini");
  const std::string program = read(kMainSettingsFile);
  responder_.answer(platform::Answer::Cancel);
  child<QPushButton>("btScan")->click();
  EXPECT_EQ(read("Vardbox.ini"), library);
  EXPECT_TRUE(w.isVisible());

  // The plate's device is still in the folder, but nothing replies on it now, so the second scan
  // ends with the absent-plate text and asks for no storing.
  peer().SetSilent(true);
  child<QPushButton>("btScan")->click();
  EXPECT_EQ(child<QLabel>("LStatus")->text(), "Plate-forme posturo absente ou défectueuse !");
  EXPECT_EQ(read("Vardbox.ini"), library);
  EXPECT_EQ(read(kMainSettingsFile), program);
}

// A ttyS number gives the port one higher, ttyS11 being 12. A name without such a number falls
// back on the second argument: ttyUSB0 gives 3 and ttySX gives 2.
TEST(PosturePortScan, PortNumbers) {
  EXPECT_EQ(PosturePortNumber("/dev/ttyS0", 3), 1);
  EXPECT_EQ(PosturePortNumber("/dev/ttyS11", 1), 12);
  EXPECT_EQ(PosturePortNumber("/dev/ttyUSB0", 3), 3);
  EXPECT_EQ(PosturePortNumber("/dev/ttySX", 2), 2);
  EXPECT_EQ(PostureBaud(1), 19200);
  EXPECT_EQ(PostureBaud(2), 57600);
}

TEST_P(CommunicationPage, EmptyPlateTestWithALoadOnThePlate) {
  ASSERT_EQ(startLibrary(kPostureFlags), 1);
  write(kMainSettingsFile, "[Options]\n");
  shown(kOptionsCommunication);
  // The load comes after the start, which therefore still returns 1. From here the box AcqPossible
  // alone decides: checked, the loaded plate is recalibrated; unchecked, the patient is asked to
  // step off.
  peer().SetBadOffsets(true);
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    child<QCheckBox>("AcqPossible")->setChecked(allowed);
    messages();
    child<QPushButton>("B_Test")->click();
    EXPECT_THAT(messages(), ElementsAre(allowed ? "Plate-forme recalibrée." : kStepOff));
  }
}

TEST_P(CommunicationPage, CoefficientReading) {
  ASSERT_EQ(startLibrary(kPostureFlags), 1);
  shown(kOptionsCommunication);
  messages();
  child<QPushButton>("B_LectCoeff")->click();
  EXPECT_THAT(messages(), ElementsAre(kRestart));
  EXPECT_EQ(child<QLineEdit>("eCoefG")->text(), "20");  // raw units per kilogram

  peer().SetSilent(true);  // no reply: -5
  child<QPushButton>("B_LectCoeff")->click();
  EXPECT_THAT(messages(), ElementsAre("Erreur Réponse"));
  // The first reading filled eCoefG with 20, so empty edits prove that a failed reading clears the
  // old coefficients instead of leaving them on show.
  for (const char* edit : {"eCoefG", "eCoefC", "eCoefD"})
    EXPECT_TRUE(child<QLineEdit>(edit)->text().isEmpty()) << edit;
}

TEST_P(CommunicationPage, CrosstalkTableOnlyForItsPlates) {
  ASSERT_EQ(startLibrary(), 1);
  shown(kOptionsCommunication);
  child<QPushButton>("btGhostList")->click();  // no measurement held: no plate model
  EXPECT_EQ(child<QPlainTextEdit>("mResult")->toPlainText(), "Result : n/a");
}

TEST_P(CommunicationPage, CrosstalkBoxWritesOnlyAnExistingLibraryFile) {
  shown(kOptionsCommunication);
  child<QCheckBox>("cbFiltreGhost")->click();
  EXPECT_EQ(libraryIni().readString("VESKA", "fGhost"), "1");
  // With the file gone, the second click must not bring it back: the box writes to an existing
  // file only.
  std::filesystem::remove(home_ / "Vardbox.ini");
  child<QCheckBox>("cbFiltreGhost")->click();
  EXPECT_FALSE(std::filesystem::exists(home_ / "Vardbox.ini"));
}

TEST_P(CommunicationPage, ThresholdGoesToTheLibrary) {
  ASSERT_EQ(startLibrary(), 1);
  // The value enters the file after the library has started, yet the library reports 9 once the
  // window has been shown.
  libraryIni().writeInteger("PLATE", "UsbFilter", 9);
  shown(kOptionsCommunication);
  EXPECT_EQ(child<QSpinBox>("USBFilter")->value(), 9);
  EXPECT_EQ(VDGetConfiguration(40), 9);
  child<QSpinBox>("USBFilter")->setValue(12);
  EXPECT_EQ(VDGetConfiguration(40), 12);
}

TEST_P(CommunicationPage, ServiceKeyShowsThenHidesTheLoadCellOption) {
  write(kMainSettingsFile, "[Options]\nAcqPossible=0\n");
  config_.PlateFamily = PlateFamilyCode::Posture;
  shown(kOptionsCommunication);
  auto* option = child<QCheckBox>("AcqPossible");
  ASSERT_TRUE(option->isHidden());
  QWidget* port = child<QLineEdit>("Port");
  port->setFocus();
  // The program file holds no ServiceKey, so the window uses the default key. The first press
  // shows the option; the second hides it, unchecks it and stores 0 again.
  QTest::keyClicks(port, QString::fromUtf8(kDefaultServiceKey));
  EXPECT_FALSE(option->isHidden());
  EXPECT_EQ(child<QLineEdit>("Port")->text(), "0");  // the key itself is not typed
  option->click();
  EXPECT_EQ(programIni().readString("Options", "AcqPossible"), "1");
  QTest::keyClicks(port, QString::fromUtf8(kDefaultServiceKey));
  EXPECT_TRUE(option->isHidden());
  EXPECT_FALSE(option->isChecked());
  EXPECT_EQ(programIni().readString("Options", "AcqPossible"), "0");
}

INSTANTIATE_PROGRAM_DB_TEST(CommunicationPage);
INSTANTIATE_PROGRAM_DB_TEST(ScanPorts);

}  // namespace
}  // namespace vard99::testing
